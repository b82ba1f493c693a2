// qmx5ctl decode over the shipped transcripts: every format name a decoder
// can give, with the Carry, Frames and Result cells the table would hold.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ctl/decode_command.h"

namespace qmx5::ctl {
namespace {

// Decodes the shipped format transcripts one by one and compares the complete output with the
// expected cells. Each entry of kCases gives a file, the options it needs and the text to expect;
// the single parameterised test appends the path to the options, runs RunDecodeTo and also
// requires status 0 and no error text. The instantiation at the end turns each entry into a test
// named after its file, so a new format needs only a transcript and an entry.
struct TranscriptCase {
    const char* file;
    std::vector<std::string> options;
    const char* output;  // one line per capture: Carry, Frames, Result
};

std::string Transcript(const char* name)
{
    return std::string(QMX5_SOURCE_DIR) + "/data/transcripts/formats/" + name + ".txt";
}

// Holds no state of its own; it only ties the test body to the type of its parameter.
class DecodedTranscript : public testing::TestWithParam<TranscriptCase> {};

TEST_P(DecodedTranscript, GivesTheTableCells)
{
    const TranscriptCase& c = GetParam();
    // A copy, because the entry is constant and the path still has to be added after the options.
    Args args = c.options;
    args.push_back(Transcript(c.file));
    std::ostringstream out, err;
    // EXPECT rather than ASSERT, so a failed run still shows its output next to the expected text.
    EXPECT_EQ(RunDecodeTo(args, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), c.output);
    EXPECT_EQ(err.str(), "");
}

// The text is compared exactly, spaces included. In the "Tm:" results the name is padded to eleven
// characters: SONY12 is followed by five spaces, KANON-ALL by two. Only one file is decoded at a
// time, so no line begins with a file name. The last entries need a mode option, and the Philips
// one also sets its sampling values.
const TranscriptCase kCases[] = {
    {"sony12", {}, "40.0kHz\t1\tTm:SONY12     d:01 15\n"},
    {"sony15", {}, "40.0kHz\t1\tTm:SONY15     d:5A 1F\n"},
    {"sony20", {}, "40.0kHz\t1\tTm:SONY20     d:5A0E 39\n"},
    {"kaseikyo", {}, "36.7kHz\t1\tTm:KASEIKYO   d:0220 E004 0D3D\n"},
    {"matu22", {}, "38.0kHz\t1\tTm:MATU22     d:1516\n"},
    {"matu24", {}, "38.0kHz\t1\tTm:MATU24     d:3326\n"},
    {"mitu16", {}, "38.0kHz\t1\tTm:MITU16     d:E24B\n"},
    {"jvc-h16", {}, "38.0kHz\t1\tTm:JVC-H16    d:0317\n"},
    {"jvc-m16", {}, "38.0kHz\t1\tTm:JVC-M16    d:0317\n"},
    {"sharp", {}, "38.0kHz\t1\tTm:SHARP      d:0116\n"},
    {"nec-32r", {}, "38.0kHz\t3\tTm:NEC-32R    d:10EF 08F7\n"},
    {"hitachi", {}, "38.0kHz\t3\tTm:HITACHI    d:50AF 17E8\n"},
    {"toshiba", {}, "38.0kHz\t3\tTm:TOSHIBA    d:40BF 12ED\n"},
    {"sanyo", {}, "38.0kHz\t3\tTm:SANYO      d:30CF 12ED\n"},
    {"pioneer", {}, "38.0kHz\t3\tTm:PIONEER    d:AA55 1CE3\n"},
    // Three whole frames; one frame alone; two frames that differ.
    {"nec-32a", {},
     "38.0kHz\t1\tTm:NEC-32A    d:10EF 08F7\n"
     "38.0kHz\t1\tTm:NEC-32A    d:10EF 08F7\n"
     "38.0kHz\t1\tTm:NEC-32A    d:10EF 08F7 10EF 0AF5\n"},
    {"korvex", {}, "38.0kHz\t1\tTm:KORVEX     d:8341 05FA\n"},
    {"kenwood", {}, "38.0kHz\t3\tTm:KENWOOD    d:B800 2AD5\n"},
    {"fujitsu", {}, "38.0kHz\t3\tTm:FUJITSU    d:15EA 40BF\n"},
    {"tsb32", {}, "38.0kHz\t1\tTm:TSB32      d:4EB1 20DF\n"},
    {"zqm-id", {}, "38.0kHz\t1\tTm:zqm-ID     d:5A01 2345 6789\n"},
    {"nec-42r", {}, "38.0kHz\t3\tTm:NEC-42R    d:261D 5002 3C01\n"},
    {"nec-42a", {}, "38.0kHz\t1\tTm:NEC-42A    d:261D 5002 3C01\n"},
    {"daikin", {}, "38.0kHz\t1\tTm:DAIKIN     d:11DA 2700 C510 0711 DA27 0042 4932 80A0 0806 6004 C11F\n"},
    {"tsb12", {}, "38.0kHz\t1\tTm:TSB12      d:0503 36\n"},
    {"b-kara", {}, "38.0kHz\t3\tTm:B-KARA     d:2ED1 02FD\n"},
    {"u-kara", {}, "38.0kHz\t3\tTm:U-KARA     d:9867 11EE\n"},
    {"robo-k1", {}, "38.0kHz\t1\tTm:ROBO-K1    d:A502 130C\n"},
    {"kanon-all", {}, "38.0kHz\t1\tTm:KANON-ALL  d:00FF 1CE3\n"},
    {"kanon-rep", {}, "38.0kHz\t3\tTm:KANON-Rep  d:00FF 1CE3\n"},
    {"samsung-a", {}, "38.0kHz\t1\tTm:SAMSUNG-A  d:38C7 0CF3\n"},
    {"samsung-r", {}, "38.0kHz\t3\tTm:SAMSUNG-R  d:04FB 08F7\n"},
    {"samsung-d", {}, "38.0kHz\t1\tTm:SAMSUNG-D  d:E0E0 40BF\n"},
    {"nec-40r", {}, "38.0kHz\t3\tTm:NEC-40R    d:261D 5002 3C\n"},
    {"nec-40a", {}, "38.0kHz\t1\tTm:NEC-40A    d:261D 5002 3C\n"},
    {"nec-48r", {}, "38.0kHz\t3\tTm:NEC-48R    d:261D 5002 3C6E\n"},
    {"nec-48a", {}, "38.0kHz\t1\tTm:NEC-48A    d:261D 5002 3C6E\n"},
    {"benex144", {}, "38.0kHz\t1\tTm:BENEX144   d:261D 5002 3C6E 0180 4421 0009 32C1 075A A53E\n"},
    {"sharp12", {}, "38.0kHz\t1\tTm:SHARP12    d:055301\n"},
    {"daewoo16", {}, "38.0kHz\t1\tTm:DAEWOO16   d:1446\n"},
    {"cv-6000", {}, "38.0kHz\t1\tTm:CV-6000    d:629D\n"},
    {"msw7430", {}, "38.0kHz\t1\tTm:MSW7430    d:35CA 35CA\n"},
    {"svct-1", {}, "38.0kHz\t1\tTm:SVCT-1     d:004D\n"},
    {"philips", {"--philips", "--ts", "450", "--tw", "889", "--bits", "32"}, "36.0kHz\t1\tPhilips d:AD AA D2 02\n"},
    {"eiritsu-kb", {"--eiritsu"}, "38.0kHz\t1\tIndexKB  m:35 b:36\n"},
    {"eiritsu-ms", {"--eiritsu"}, "38.0kHz\t1\tIndexMS  m:0A02 0682 b:0A04 0682\n"},
    {"serial", {"--serial"}, "38.0kHz\t1\tSerial(3bit) d:53 71 65 43 27 15 63 75 51\n"},
};

// GoogleTest accepts only letters, digits and underscores in these names and needs each to be
// unique. The hyphens are therefore replaced: "nec-32a" runs as
// Formats/DecodedTranscript.GivesTheTableCells/nec_32a. Two files that differ only in a hyphen and
// an underscore would clash.
INSTANTIATE_TEST_SUITE_P(Formats, DecodedTranscript, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TranscriptCase>& info) {
                             std::string name = info.param.file;
                             for (char& c : name) {
                                 if (c == '-')
                                     c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace qmx5::ctl

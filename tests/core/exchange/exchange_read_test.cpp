// Reading Pronto Hex, Flipper IR files and lircd.conf: the captures the
// codes become, checked against timings worked out here from the formats'
// and protocols' definitions.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/exchange_format.h"
#include "exchange/ir_signal.h"

namespace qmx5 {
namespace {

// Half up, as the capture rounds.
std::int32_t HalfUp(double value)
{
    // Adding 0.5 and taking the floor sends a half upwards, so 2.5 becomes 3. The result must fit
    // 32 bits, which the durations used here do.
    return static_cast<std::int32_t>(std::floor(value + 0.5));
}

// Alternating mark and space durations into (mark, period) pulses.
std::vector<Pulse> Pulses(const std::vector<int>& markSpace)
{
    // A pulse holds its mark and its whole period, not its space: 9000, 4500 becomes {9000,
    // 13500}. A last mark without a space is dropped, so callers append the closing gap before
    // they call this.
    std::vector<Pulse> pulses;
    for (std::size_t i = 0; i + 1 < markSpace.size(); i += 2)
        pulses.push_back({markSpace[i], markSpace[i] + markSpace[i + 1]});
    return pulses;
}

// The capture's pulses read back from its wave-data lines.
std::vector<Pulse> CapturedPulses(const TranscriptCapture& capture)
{
    // Relies on the fixed columns of a line such as "[000],08993,013490": the mark is the five
    // digits from column 6, the period the six digits from column 12. std::stoi reads them as
    // decimal in spite of the leading zeros.
    std::vector<Pulse> pulses;
    for (const std::string& line : capture.Lines) {
        // The carrier line at the end of a capture has no bracket and is passed over.
        if (line.starts_with("["))
            pulses.push_back({std::stoi(line.substr(6, 5)), std::stoi(line.substr(12, 6))});
    }
    return pulses;
}

// For inputs that must give exactly one code and no error. If none was read, an empty code is
// returned after the failure is recorded, so front() is not called on an empty list and the
// caller's own checks still run.
ImportedCode Single(const std::string& text, ExchangeFormat format)
{
    const ImportedCodes read = ReadCodes(text, format);
    EXPECT_TRUE(read.Errors.empty()) << (read.Errors.empty() ? "" : read.Errors.front().Message);
    EXPECT_EQ(read.Codes.size(), 1u);
    return read.Codes.empty() ? ImportedCode{} : read.Codes.front();
}

// One Pronto burst pair at frequency word f, from the definition: a unit is
// f * 10^6 / 4145146 microseconds.
Pulse ProntoPulse(int f, int a, int b)
{
    // For f = 0x6D, which is 109, a unit is about 26.296 microseconds.
    const double unit = f * 1e6 / 4145146.0;
    // The period is rounded from the sum of both parts, not added up from two rounded values, so a
    // rounding error in the mark does not carry over into it.
    return {HalfUp(a * unit), HalfUp((a + b) * unit)};
}

TEST(ProntoRead, OncePartThenRepeatsUntilOneSecondIsHeld)
{
    // The third and fourth words count the burst pairs: two sent once, then one that repeats. They
    // are followed by three pairs, so the last pair, 0015 0E47, is the repeat.
    const ImportedCode code =
        Single("Power\t0000 006D 0002 0001 0156 00AB 0015 0041 0015 0E47\n", ExchangeFormat::Pronto);
    EXPECT_EQ(code.Name, "Power");
    EXPECT_EQ(code.Line, 1);
    const TranscriptCapture capture = CaptureOf(code.Signal);
    const std::vector<Pulse> pulses = CapturedPulses(capture);
    const Pulse repeat = ProntoPulse(0x6D, 0x15, 0xE47);
    std::vector<Pulse> expected{ProntoPulse(0x6D, 0x156, 0xAB), ProntoPulse(0x6D, 0x15, 0x41)};
    std::int64_t held = expected[0].Width + expected[1].Width;
    // The length is tested before a repeat is added, so the one that crosses the second is kept
    // whole. The once part lasts 15751 microseconds and a repeat 96663, which takes 11 repeats and
    // makes 13 pulses in all.
    while (held < 1'000'000) {
        expected.push_back(repeat);
        held += repeat.Width;
    }
    ASSERT_EQ(pulses.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(pulses[i].High, expected[i].High) << i;
        EXPECT_EQ(pulses[i].Width, expected[i].Width) << i;
    }
    // 4145146 / 109 Hz = 38028.9 Hz.
    EXPECT_EQ(capture.Lines.back(), "Ave. Carry:38.0kHz");
    // 0x156 is 342 units, or 8993 microseconds, and with the 171 units of 0xAB the period is 513
    // units, or 13490. This pins the text of the line itself, which CapturedPulses takes for
    // granted.
    EXPECT_EQ(capture.Lines.front(), "[000],08993,013490");
}

TEST(ProntoRead, RepeatPartAloneIsCutAt512Pulses)
{
    // A name before a colon; a repeat pair of 0x20 + 0x20 units is 1.68 ms,
    // so a second of it would be far more than 512 pulses.
    const ImportedCode code = Single("# a comment\nshort: 0000 006D 0000 0001 0020 0020\n", ExchangeFormat::Pronto);
    EXPECT_EQ(code.Name, "short");
    // Comment lines count towards the line number, though they give no code.
    EXPECT_EQ(code.Line, 2);
    const std::vector<Pulse> pulses = CapturedPulses(CaptureOf(code.Signal));
    // A pair lasts 1683 microseconds, so 595 of them would be needed to reach one second. The
    // limit of 512 pulses is met first, and the capture ends at about 0.86 s.
    ASSERT_EQ(pulses.size(), 512u);
    const Pulse pair = ProntoPulse(0x6D, 0x20, 0x20);
    EXPECT_EQ(pulses.front().High, pair.High);
    EXPECT_EQ(pulses.back().Width, pair.Width);
}

TEST(ProntoRead, OncePartAloneIsTheWholeCapture)
{
    // The fourth word is 0, so there is nothing to repeat. The one pair lasts about 57 ms and is
    // not stretched to a second: the capture is one pulse line and the carrier line.
    const ImportedCode code = Single("0000 0073 0001 0000 0010 0800", ExchangeFormat::Pronto);
    const TranscriptCapture capture = CaptureOf(code.Signal);
    ASSERT_EQ(capture.Lines.size(), 2u);
    // 4145146 / 115 = 36044.7 Hz.
    EXPECT_EQ(capture.Lines.back(), "Ave. Carry:36.0kHz");
}

// One text that a reader must refuse, with the place and the words its first error has to give.
struct BadInput {
    // Becomes part of the test's name, so it has to be unique in the list and made of letters and
    // digits.
    const char* name;
    ExchangeFormat format;
    std::string text;
    int line;
    // A part of the message, so the rest of the wording may change without breaking the case.
    const char* says;
};

class RefusedInput : public testing::TestWithParam<BadInput> {};

TEST_P(RefusedInput, NamesTheLineAndTheReason)
{
    // Looks at the first error alone; a text may give further ones.
    const BadInput& bad = GetParam();
    const ImportedCodes read = ReadCodes(bad.text, bad.format);
    ASSERT_FALSE(read.Errors.empty());
    EXPECT_EQ(read.Errors.front().Line, bad.line);
    EXPECT_NE(read.Errors.front().Message.find(bad.says), std::string::npos) << read.Errors.front().Message;
}

// Several cases rest on sums. ProntoTruncated announces one pair in each part, so 4 + 2 * 2 = 8
// words, but has five. In LircConstLengthShorterThanFrame the code 0x1 is three zeros and a one, 3
// * 1120 + 2250, and with the trailing mark of 560 the frame takes 6170 microseconds, more than
// its gap of 5000. The lambda at the end names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Readers, RefusedInput,
    testing::Values(
        BadInput{"ProntoTruncated", ExchangeFormat::Pronto, "0000 006D 0000 0001 0020 0020\n0000 006D 0001 0001 0010",
                 2, "call for 8 words"},
        BadInput{"ProntoOtherForm", ExchangeFormat::Pronto, "# x\n\n0100 006D 0000 0001 0020 0020", 3, "0100"},
        BadInput{"ProntoNotHex", ExchangeFormat::Pronto, "0000 006D 0000 0001 00G0 0020", 1, "00G0"},
        BadInput{"ProntoFrequencyZero", ExchangeFormat::Pronto, "0000 0000 0000 0001 0020 0020", 1, "frequency"},
        BadInput{"FlipperWithoutData", ExchangeFormat::Flipper,
                 "Filetype: IR signals file\nVersion: 1\n#\nname: A\ntype: raw\nfrequency: 38000\n"
                 "duty_cycle: 0.33\n",
                 4, "no data"},
        BadInput{"FlipperNotANumber", ExchangeFormat::Flipper,
                 "Filetype: IR signals file\nVersion: 1\n#\nname: A\ntype: raw\nfrequency: 38000\n"
                 "data: 900 4x0 560\n",
                 7, "4x0"},
        BadInput{"FlipperFrequencyZero", ExchangeFormat::Flipper,
                 "Filetype: IR signals file\nVersion: 1\n#\nname: A\ntype: raw\nfrequency: 0\ndata: 900 450\n", 6,
                 "frequency"},
        BadInput{"FlipperUnknownProtocol", ExchangeFormat::Flipper,
                 "Filetype: IR signals file\nVersion: 1\n#\nname: B\ntype: parsed\nprotocol: Zenith\n"
                 "address: 01 00 00 00\ncommand: 02 00 00 00\n",
                 6, "Zenith"},
        BadInput{"LircNoCodes", ExchangeFormat::Lirc,
                 "begin remote\n  name empty\n  bits 8\n  one 560 1690\n  zero 560 560\n  begin codes\n  end codes\n"
                 "end remote\n",
                 1, "\"empty\""},
        BadInput{"LircUnknownFlagIsNamed", ExchangeFormat::Lirc,
                 "begin remote\n  name tv\n  bits 13\n  flags GOLDSTAR|CONST_LENGTH\n  one 889 889\n  zero 889 889\n"
                 "  begin codes\n    KEY_1 0x1001\n  end codes\nend remote\n",
                 8, "GOLDSTAR"},
        // Values with no physical meaning, refused where they stand.
        BadInput{"ProntoWord0001", ExchangeFormat::Pronto, "# x\nA\t0000 0001 0000 0001 0020 0020\n", 2,
                 "4145146 Hz is outside 10 kHz to 500 kHz"},
        BadInput{"ProntoZeroMark", ExchangeFormat::Pronto, "0000 006D 0000 0002 0020 0020 0000 0020\n", 1,
                 "no length"},
        BadInput{"ProntoUnmodulated", ExchangeFormat::Pronto, "0100 006D 0000 0001 0020 0020\n", 1, "unmodulated"},
        BadInput{"FlipperGigahertz", ExchangeFormat::Flipper,
                 "Filetype: IR signals file\nVersion: 1\n#\nname: A\ntype: raw\nfrequency: 1000000000\n"
                 "data: 900 450\n",
                 6, "outside 10 kHz to 500 kHz"},
        BadInput{"FlipperZeroSpace", ExchangeFormat::Flipper,
                 "Filetype: IR signals file\nVersion: 1\n#\nname: A\ntype: raw\nfrequency: 38000\n"
                 "data: 900 450 560 0 560\n",
                 7, "no length"},
        BadInput{"FlipperElevenSeconds", ExchangeFormat::Flipper,
                 "Filetype: IR signals file\nVersion: 1\n#\nname: A\ntype: raw\nfrequency: 38000\n"
                 "data: 900 450\ndata: 560 11000000 560\n",
                 8, "longer than 10 s"},
        BadInput{"FlipperLongerThanARow", ExchangeFormat::Flipper,
                 "Filetype: IR signals file\nVersion: 1\n#\nname: A\ntype: raw\nfrequency: 38000\ndata:"
                     + [] {
                           std::string data;
                           // 1030 durations make 515 pulses, three over the limit. They last about
                           // 0.58 s together, well below ten seconds, so it is the count that has
                           // this text refused.
                           for (int i = 0; i < 1030; ++i)
                               data += " 560";
                           return data;
                       }()
                     + "\n",
                 7, "515 pulses are more than the 512"},
        BadInput{"LircGrundigLircCannotSend", ExchangeFormat::Lirc,
                 "begin remote\n  name g\n  bits 8\n  flags GRUNDIG\n  one 528 528\n  zero 528 1056\n"
                 "  begin codes\n    KEY_1 0x10\n  end codes\nend remote\n",
                 8, "GRUNDIG"},
        BadInput{"LircCarrierOfOneGigahertz", ExchangeFormat::Lirc,
                 "begin remote\n  name c\n  bits 8\n  frequency 1000000000\n  one 560 1690\n  zero 560 560\n"
                 "  gap 40000\n  begin codes\n    KEY_1 0x10\n  end codes\nend remote\n",
                 9, "line 4"},
        BadInput{"LircCarrierBelow10kHz", ExchangeFormat::Lirc,
                 "begin remote\n  name c\n  bits 8\n  frequency 9999\n  one 560 1690\n  zero 560 560\n"
                 "  gap 40000\n  begin codes\n    KEY_1 0x10\n  end codes\nend remote\n",
                 9, "9999 Hz"},
        BadInput{"LircWithoutCarrier", ExchangeFormat::Lirc,
                 "begin remote\n  name c\n  bits 8\n  frequency 0\n  one 560 1690\n  zero 560 560\n"
                 "  gap 40000\n  begin codes\n    KEY_1 0x10\n  end codes\nend remote\n",
                 9, "without a carrier"},
        BadInput{"LircRawZeroSpace", ExchangeFormat::Lirc,
                 "begin remote\n  name raw\n  flags RAW_CODES\n  gap 30000\n  begin raw_codes\n    name A\n"
                 "      900 0 560\n  end raw_codes\nend remote\n",
                 6, "space of 0 us"},
        BadInput{"LircMarkOverTenSeconds", ExchangeFormat::Lirc,
                 "begin remote\n  name long\n  bits 4\n  header 10000001 4500\n  one 560 1690\n  zero 560 560\n"
                 "  gap 40000\n  begin codes\n    KEY_1 0x1\n  end codes\nend remote\n",
                 9, "line 4"},
        BadInput{"LircNoGap", ExchangeFormat::Lirc,
                 "begin remote\n  name nogap\n  bits 4\n  one 560 1690\n  zero 560 560\n  ptrail 560\n"
                 "  begin codes\n    KEY_1 0x1\n  end codes\nend remote\n",
                 8, "no \"gap\""},
        BadInput{"LircConstLengthShorterThanFrame", ExchangeFormat::Lirc,
                 "begin remote\n  name short\n  bits 4\n  flags SPACE_ENC|CONST_LENGTH\n  one 560 1690\n"
                 "  zero 560 560\n  ptrail 560\n  gap 5000\n  begin codes\n    KEY_1 0x1\n  end codes\nend remote\n",
                 10, "CONST_LENGTH"},
        BadInput{"LircRawEvenCount", ExchangeFormat::Lirc,
                 "begin remote\n  name raw\n  flags RAW_CODES\n  gap 30000\n  begin raw_codes\n    name A\n"
                 "      900 450 560 560\n  end raw_codes\nend remote\n",
                 6, "ends with a mark"},
        BadInput{"LircBadDuration", ExchangeFormat::Lirc,
                 "begin remote\n  name raw\n  flags RAW_CODES\n  gap 30000\n  begin raw_codes\n    name A\n"
                 "      900 45o 560\n  end raw_codes\nend remote\n",
                 7, "45o"}),
    [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

// The window lists refused codes in Japanese: a code of a lircd.conf is
// refused with a Japanese reason that names the remote, the code and what
// is wrong with it.
TEST(LircRead, RefusedCodesGiveTheWindowAJapaneseReason)
{
    // The codes field holds the end of a file, from the first code on; it is joined to one of the
    // two beginnings below, which stop inside an open block of codes.
    struct Case {
        const char* codes;
        const char* name;
        const char* says;
    };
    // Complete and valid up to the codes, so the one error expected can come only from the code
    // line of the case.
    const std::string head = "begin remote\n  name tv\n  bits 8\n  flags SPACE_ENC\n  one 560 1690\n"
                             "  zero 560 560\n  header 9000 4500\n  gap 108000\n  begin codes\n";
    const std::string rawHead = "begin remote\n  name tv\n  flags RAW_CODES\n  gap 30000\n  begin raw_codes\n";
    for (const Case& c : {
             // The first two cases are a value that is not a number and a name without a value.
             // The other two are raw codes: a duration with a letter in it, and four durations
             // where an odd count is needed to end on a mark.
             Case{"    KEY_1 0xZZ\n  end codes\nend remote\n", "KEY_1", "「0xZZ」は数値ではありません"},
             Case{"    KEY_2\n  end codes\nend remote\n", "KEY_2", "値がありません"},
             Case{"    name A\n      900 45o 560\n  end raw_codes\nend remote\n", "A", "「45o」"},
             Case{"    name B\n      900 450 560 560\n  end raw_codes\nend remote\n", "B", "4 個"},
         }) {
        // A raw case is known by the "end raw_codes" in its own text. A new case must close its
        // block with the right words, or it is joined to the wrong beginning.
        const std::string text = (std::string(c.codes).find("raw") != std::string::npos ? rawHead : head) + c.codes;
        const ImportedCodes read = ReadCodes(text, ExchangeFormat::Lirc);
        ASSERT_EQ(read.Errors.size(), 1u) << c.codes;
        const std::string& japanese = read.Errors.front().Japanese;
        EXPECT_NE(japanese.find("リモコン「tv」"), std::string::npos) << japanese;
        EXPECT_NE(japanese.find(std::string("「") + c.name + "」"), std::string::npos) << japanese;
        EXPECT_NE(japanese.find(c.says), std::string::npos) << japanese;
        // These words belong to the English message and must not slip into the Japanese one.
        EXPECT_EQ(japanese.find(" of remote "), std::string::npos) << japanese;
    }
}

constexpr const char* kFlipperHeader = "Filetype: IR signals file\nVersion: 1\n";

TEST(FlipperRead, OddRawDataGivesTheLastMarkAGapOf100ms)
{
    // Five durations make two full pulses and a lone mark of 560, which is given a space of 100000
    // so that it can be stored as a pulse.
    const ImportedCode code = Single(std::string(kFlipperHeader)
                                         + "# \nname: Vol_up\ntype: raw\nfrequency: 38000\nduty_cycle: 0.330000\n"
                                           "data: 9024 4512 579 1692 560\n",
                                     ExchangeFormat::Flipper);
    EXPECT_EQ(code.Name, "Vol_up");
    const std::vector<Pulse> pulses = CapturedPulses(CaptureOf(code.Signal));
    // The three pulses last about 116 ms, far less than a second, yet none is added: a raw signal
    // is captured once and not repeated.
    ASSERT_EQ(pulses.size(), 3u);
    EXPECT_EQ(pulses[0].High, 9024);
    EXPECT_EQ(pulses[0].Width, 9024 + 4512);
    EXPECT_EQ(pulses[1].Width, 579 + 1692);
    EXPECT_EQ(pulses[2].High, 560);
    EXPECT_EQ(pulses[2].Width, 560 + 100000);
    EXPECT_EQ(CaptureOf(code.Signal).Lines.back(), "Ave. Carry:38.0kHz");
}

// What the Flipper's firmware sends for NEC (lib/infrared, nec encoder):
// leader 9 ms + 4.5 ms, 32 bits lowest first (address, its inverse, command,
// its inverse), 560 us marks with 560 or 1690 us spaces, a stop mark, frames
// 110 ms apart; while held, 9 ms + 2.25 ms + a stop mark every 110 ms.
std::vector<Pulse> NecHeld(std::uint8_t address, std::uint8_t command)
{
    std::vector<int> frame{9000, 4500};
    // The ~ operator yields an int, so the casts bring the inverse back to eight bits: for address
    // 0x04 it is 0xFB. Without them the braces would refuse the narrowing.
    const std::uint8_t bytes[] = {address, static_cast<std::uint8_t>(~address), command,
                                  static_cast<std::uint8_t>(~command)};
    for (std::uint8_t byte : bytes) {
        for (int bit = 0; bit < 8; ++bit) {
            frame.push_back(560);
            frame.push_back((byte >> bit) & 1 ? 1690 : 560);
        }
    }
    // Summed before the stop mark is added, because the closing space below subtracts that mark
    // separately.
    int used = 0;
    for (int t : frame)
        used += t;
    frame.push_back(560);
    // A byte and its inverse hold eight ones and eight zeros together, so the leader and the bits
    // take 13500 + 53920 = 67420 microseconds for any address and command. This leaves a space of
    // 42020 after the stop mark.
    frame.push_back(110000 - used - 560);
    std::vector<Pulse> held = Pulses(frame);
    const std::vector<Pulse> repeat = Pulses({9000, 2250, 560, 110000 - 9000 - 2250 - 560});
    // The full frame has already used the first 110 ms. Nine repeats follow, up to 1.1 s, and give
    // 34 + 18 = 52 pulses.
    std::int64_t time = 110000;
    while (time < 1'000'000) {
        held.insert(held.end(), repeat.begin(), repeat.end());
        time += 110000;
    }
    return held;
}

// What the Flipper's firmware sends for RC5 (lib/infrared, rc5 encoder): 14
// bi-phase bits of 888 us halves, highest first (start 1, field 1, toggle 0,
// 5 address bits, 6 command bits), a 1 a space then a mark; a last space
// half is left out, and 27 ms of silence and the first half of the next
// start bit follow every frame.
std::vector<Pulse> Rc5Held(int address, int command)
{
    // The fields are not masked: an address above 31 or a command above 63 would spill into the
    // bits above it. The toggle, bit 11, stays 0 because nothing sets it.
    const int bits = (1 << 13) | (1 << 12) | (address << 6) | command;
    std::vector<bool> level;  // one entry a half bit, true for a mark
    for (int i = 13; i >= 0; --i) {
        const bool one = (bits >> i) & 1;
        // A one goes in as space then mark, a zero as mark then space, which makes 28 halves for
        // the 14 bits.
        level.push_back(!one);
        level.push_back(one);
    }
    // Times count from the first mark; the space before it is no pulse.
    std::vector<int> markSpace;
    bool last = false;
    // The start bit is a one, so its first half is a space and the walk begins at index 1, on a
    // mark.
    for (std::size_t i = level[0] ? 0 : 1; i < level.size(); ++i) {
        // Neighbouring halves of the same level run together into one duration. A one followed by
        // a zero, for instance, gives a mark of two halves, 1776 microseconds.
        if (markSpace.empty() || level[i] != last)
            markSpace.push_back(0);
        markSpace.back() += 888;
        last = level[i];
    }
    // A frame whose last bit is a one ends on a mark and needs a space added. After a zero the
    // last entry is a space of a single half, which is replaced rather than lengthened.
    if (last)
        markSpace.push_back(27000 + 888);
    else
        markSpace.back() = 27000 + 888;
    int period = 0;
    for (int t : markSpace)
        period += t;
    // The list starts on a mark and, after the step above, ends on a space, so its length is even
    // and Pulses drops nothing.
    const std::vector<Pulse> frame = Pulses(markSpace);
    std::vector<Pulse> held;
    // Whole frames are added as long as less than a second has passed. A frame lasts 50976 or
    // 51864 microseconds, depending on its last bit, so both kinds need 20 of them.
    for (std::int64_t time = 0; time < 1'000'000; time += period)
        held.insert(held.end(), frame.begin(), frame.end());
    return held;
}

// The address and command are the text of the file, and held is the whole expected train, worked
// out by the two functions above and not by the reader under test.
struct ParsedCase {
    const char* protocol;
    const char* address;
    const char* command;
    std::vector<Pulse> held;
    const char* carrier;
};

class ParsedSignal : public testing::TestWithParam<ParsedCase> {};

TEST_P(ParsedSignal, IsTheHeldPulseTrainOfItsProtocol)
{
    // The bytes of the address and the command are written lowest first, so "0C 00 00 00" is
    // command 12.
    const ParsedCase& c = GetParam();
    const ImportedCode code = Single(std::string(kFlipperHeader) + "# \nname: Power\ntype: parsed\nprotocol: "
                                         + c.protocol + "\naddress: " + c.address + "\ncommand: " + c.command + "\n",
                                     ExchangeFormat::Flipper);
    const TranscriptCapture capture = CaptureOf(code.Signal);
    const std::vector<Pulse> pulses = CapturedPulses(capture);
    // Must stop the test on a difference in length, because the loop indexes both lists by the
    // same i.
    ASSERT_EQ(pulses.size(), c.held.size());
    for (std::size_t i = 0; i < pulses.size(); ++i) {
        EXPECT_EQ(pulses[i].High, c.held[i].High) << i;
        EXPECT_EQ(pulses[i].Width, c.held[i].Width) << i;
    }
    EXPECT_EQ(capture.Lines.back(), c.carrier);
}

// The two RC5 cases take different ways out of Rc5Held: command 12 ends in a zero bit and 0x35 in
// a one, so both forms of the closing space are compared.
INSTANTIATE_TEST_SUITE_P(Flipper, ParsedSignal,
                         testing::Values(ParsedCase{"NEC", "04 00 00 00", "08 00 00 00", NecHeld(0x04, 0x08),
                                                    "Ave. Carry:38.0kHz"},
                                         ParsedCase{"RC5", "00 00 00 00", "0C 00 00 00", Rc5Held(0, 12),
                                                    "Ave. Carry:36.0kHz"},
                                         ParsedCase{"RC5", "05 00 00 00", "35 00 00 00", Rc5Held(5, 0x35),
                                                    "Ave. Carry:36.0kHz"}));

TEST(FlipperRead, EveryListedProtocolIsEncoded)
{
    // For these names no exact timings are compared. It is enough that one code is read, that its
    // first part has more than ten pulses and that the held train fills a second.
    for (const char* protocol : {"NEC", "NECext", "NEC42", "Samsung32", "SIRC", "SIRC15", "SIRC20", "Kaseikyo", "RC5",
                                 "RC5X", "RC6", "RCA", "Pioneer"}) {
        const ImportedCodes read = ReadCodes(std::string(kFlipperHeader) + "#\nname: x\ntype: parsed\nprotocol: "
                                                 + protocol + "\naddress: 01 00 00 00\ncommand: 02 00 00 00\n",
                                             ExchangeFormat::Flipper);
        ASSERT_EQ(read.Codes.size(), 1u) << protocol;
        // Uses the pulses themselves instead of the capture's text lines, so neither the columns
        // nor the rounding of the text play a part here.
        const std::vector<Pulse> held = HeldPulses(read.Codes[0].Signal);
        std::int64_t time = 0;
        for (const Pulse& pulse : held)
            time += pulse.Width;
        EXPECT_GE(time, 1'000'000) << protocol;
        EXPECT_GT(read.Codes[0].Signal.Once.size(), 10u) << protocol;
    }
}

TEST(LircRead, SpaceEncodedRemoteWithPreDataExpandsHeaderBitsTrailerAndRepeats)
{
    const ImportedCode code = Single(
        "# a comment\n"
        "begin remote\n"
        "  name  LG_TV\n"
        "  bits           16\n"
        "  flags SPACE_ENC\n"
        "  eps 30\n  aeps 100\n"
        "  header       9000  4500\n"
        "  one           560  1690\n"
        "  zero          560   560\n"
        "  ptrail        560\n"
        "  repeat       9000  2250\n"
        "  pre_data_bits   16\n"
        "  pre_data       0x20DF\n"
        "  gap          40000\n"
        "  frequency    38000\n"
        "  begin codes\n"
        "    KEY_POWER   0x10EF   # power\n"
        "  end codes\n"
        "end remote\n",
        ExchangeFormat::Lirc);
    EXPECT_EQ(code.Name, "KEY_POWER");
    EXPECT_EQ(code.Line, 18);
    // pre_data then the code, highest bit first, then the trailing mark and
    // the gap; while held the repeat pair, the trailing mark and the gap.
    std::vector<int> frame{9000, 4500};
    // The 16 bits of pre_data and the 16 bits of the code follow each other without a header or a
    // gap between them, as one frame of 32 bits.
    for (std::uint32_t value : {0x20DFu, 0x10EFu}) {
        for (int bit = 15; bit >= 0; --bit) {
            frame.push_back(560);
            frame.push_back((value >> bit) & 1 ? 1690 : 560);
        }
    }
    frame.push_back(560);
    frame.push_back(40000);
    std::vector<Pulse> expected = Pulses(frame);
    std::int64_t time = 0;
    for (const Pulse& pulse : expected)
        time += pulse.Width;
    // Without CONST_LENGTH the gap is a plain silence of 40000 after the last mark and does not
    // shrink with the frame. The first frame lasts 107980 microseconds and a repeat 51810, so 18
    // repeats follow and the total is 34 + 36 = 70 pulses.
    for (; time < 1'000'000; time += 9000 + 2250 + 560 + 40000) {
        expected.push_back({9000, 9000 + 2250});
        expected.push_back({560, 560 + 40000});
    }
    const std::vector<Pulse> pulses = CapturedPulses(CaptureOf(code.Signal));
    ASSERT_EQ(pulses.size(), expected.size());
    for (std::size_t i = 0; i < pulses.size(); ++i) {
        EXPECT_EQ(pulses[i].High, expected[i].High) << i;
        EXPECT_EQ(pulses[i].Width, expected[i].Width) << i;
    }
}

TEST(LircRead, ConstLengthReverseAndNoHeadRepShapeTheRepeatedFrames)
{
    // No repeat pair: the whole frame again, without its header; bits
    // lowest first; with CONST_LENGTH every frame lasts the gap, counted
    // (as LIRC counts it) from after the header, and up to the last mark:
    // the last bit's space gives way to the gap.
    const ImportedCode code = Single("begin remote\n name sony\n bits 4\n flags SPACE_ENC|CONST_LENGTH|NO_HEAD_REP|REVERSE\n"
                                     " header 2400 600\n one 1200 600\n zero 600 600\n gap 45000\n frequency 40000\n"
                                     " begin codes\n  KEY_A 0x1\n end codes\nend remote\n",
                                     ExchangeFormat::Lirc);
    // With REVERSE the code 0x1 is sent as 1, 0, 0, 0. That is one mark of 1200, three marks of
    // 600 and the three spaces between them: 4800 microseconds, without the header and without the
    // space of the last bit.
    const int counted = 1200 + 600 + 600 + 600 + 600 + 600 + 600;
    // The closing space is 45000 - 4800 = 40200. As the header is not counted, the first frame
    // lasts 48000 in all and a repeated one exactly 45000.
    const std::vector<Pulse> first = Pulses({2400, 600, 1200, 600, 600, 600, 600, 600, 600, 45000 - counted});
    const std::vector<Pulse> again = Pulses({1200, 600, 600, 600, 600, 600, 600, 45000 - counted});
    // The two parts are checked on the signal itself; in a capture they would run together, and
    // the edge between the first frame and the repeated one could not be seen.
    ASSERT_EQ(code.Signal.Once.size(), first.size());
    ASSERT_EQ(code.Signal.Repeat.size(), again.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(code.Signal.Once[i].High, first[i].High) << i;
        EXPECT_EQ(code.Signal.Once[i].Width, first[i].Width) << i;
    }
    for (std::size_t i = 0; i < again.size(); ++i) {
        EXPECT_EQ(code.Signal.Repeat[i].High, again[i].High) << i;
        EXPECT_EQ(code.Signal.Repeat[i].Width, again[i].Width) << i;
    }
    EXPECT_EQ(CaptureOf(code.Signal).Lines.back(), "Ave. Carry:40.0kHz");
}

TEST(LircRead, RawCodesTakeTheGapAfterTheirLastMarkAndRepeatWhileHeld)
{
    // No format is passed, so the reader has to recognise it from the text. The durations of ONE
    // stand on two lines and still make one code, which ends where the next name begins.
    const ImportedCodes read = ReadCodes("begin remote\n name r\n flags RAW_CODES\n gap 30000\n frequency 36000\n"
                                         " begin raw_codes\n  name ONE\n   900 450\n   560\n  name TWO\n   700 300 700\n"
                                         " end raw_codes\nend remote\n");
    ASSERT_TRUE(read.Errors.empty());
    ASSERT_EQ(read.Codes.size(), 2u);
    EXPECT_EQ(read.Codes[1].Name, "TWO");
    const IrSignal& one = read.Codes[0].Signal;
    ASSERT_EQ(one.Once.size(), 2u);
    EXPECT_EQ(one.Once[0].High, 900);
    EXPECT_EQ(one.Once[0].Width, 900 + 450);
    EXPECT_EQ(one.Once[1].Width, 560 + 30000);
    // Held, LIRC sends the code again after each gap.
    ASSERT_EQ(one.Repeat.size(), one.Once.size());
    for (std::size_t i = 0; i < one.Once.size(); ++i) {
        EXPECT_EQ(one.Repeat[i].High, one.Once[i].High);
        EXPECT_EQ(one.Repeat[i].Width, one.Once[i].Width);
    }
    EXPECT_EQ(CaptureOf(one).Lines.back(), "Ave. Carry:36.0kHz");
}

TEST(LircRead, RawCodesWithARepeatPairSendItWhileHeld)
{
    // Two different gaps tell the parts apart: the code itself is closed by gap, 108000, and the
    // repeat by repeat_gap, 96000.
    const ImportedCode code = Single("begin remote\n name r\n flags RAW_CODES\n repeat 9000 2250\n ptrail 560\n"
                                     " gap 108000\n repeat_gap 96000\n begin raw_codes\n  name A\n   9000 4500 560\n"
                                     " end raw_codes\nend remote\n",
                                     ExchangeFormat::Lirc);
    // The ptrail mark belongs to the repeat alone. Were it added to the raw code too, that code
    // would have more than the two pulses of 9000, 4500, 560 and the gap.
    ASSERT_EQ(code.Signal.Once.size(), 2u);
    EXPECT_EQ(code.Signal.Once[1].Width, 560 + 108000);
    ASSERT_EQ(code.Signal.Repeat.size(), 2u);
    EXPECT_EQ(code.Signal.Repeat[0].High, 9000);
    EXPECT_EQ(code.Signal.Repeat[0].Width, 9000 + 2250);
    EXPECT_EQ(code.Signal.Repeat[1].High, 560);
    EXPECT_EQ(code.Signal.Repeat[1].Width, 560 + 96000);
}

// lircd skips what lies outside a remote and takes only a line that starts
// with "#" as a comment; a name may hold a "#".
TEST(LircRead, SkipsTextOutsideRemotesAndKeepsAHashInsideAName)
{
    // The line of "#2" begins with spaces, so its # is not the first character and the line counts
    // as a code. The words after the value of CD_DISK#1 are ignored.
    const ImportedCodes read = ReadCodes("s config file was automatically generated\n# comment\nbegin remote\n"
                                         " name r\n bits 8\n one 560 1690\n zero 560 560\n ptrail 560\n gap 40000\n"
                                         " begin codes\n  CD_DISK#1 0x31 # a comment\n  #2 0x32\n end codes\nend remote\n"
                                         "trailing words here\n",
                                         ExchangeFormat::Lirc);
    ASSERT_TRUE(read.Errors.empty()) << read.Errors.front().Message;
    ASSERT_EQ(read.Codes.size(), 2u);
    EXPECT_EQ(read.Codes[0].Name, "CD_DISK#1");
    EXPECT_EQ(read.Codes[1].Name, "#2");
    // Lines are counted from the top of the text, with the skipped line before the remote
    // included.
    EXPECT_EQ(read.Codes[1].Line, 12);
}

// The Flipper reads its files with a byte order mark and its universal
// remote libraries alike.
TEST(FlipperRead, ByteOrderMarkAndLibraryFilesAreRead)
{
    // Four durations, so the last mark has a space of its own and no gap of 100 ms is added to it.
    const std::string signal = "#\nname: Power\ntype: raw\nfrequency: 38000\nduty_cycle: 0.33\ndata: 900 450 560 9000\n";
    // The same signal twice in a row, as a library may hold several codes for one button, and then
    // a parsed one after the raw ones.
    const std::string library = "Filetype: IR library file\nVersion: 1\n" + signal + signal
                                + "#\nname: Vol_up\ntype: parsed\nprotocol: NEC\naddress: 04 00 00 00\n"
                                  "command: 02 00 00 00\n";
    for (const std::string& text : {"\xEF\xBB\xBF" + std::string(kFlipperHeader) + signal, library,
                                    "\xEF\xBB\xBF" + library}) {
        SCOPED_TRACE(text.substr(0, 30));
        const ImportedCodes read = ReadCodes(text);  // the format recognised past the mark
        ASSERT_TRUE(read.Errors.empty()) << read.Errors.front().Message;
        ASSERT_FALSE(read.Codes.empty());
        EXPECT_EQ(read.Codes[0].Name, "Power");
        EXPECT_EQ(read.Codes[0].Signal.Once.size(), 2u);
        EXPECT_EQ(read.Codes[0].Signal.Once[1].Width, 560 + 9000);
    }
    const ImportedCodes read = ReadCodes(library);
    ASSERT_EQ(read.Codes.size(), 3u);
    EXPECT_EQ(read.Codes[1].Name, "Power");
    EXPECT_EQ(read.Codes[1].Line, 10);
    EXPECT_EQ(read.Codes[2].Name, "Vol_up");
}

TEST(ExchangeFormats, AreRecognisedFromTheContent)
{
    // Comments and empty lines before the first telling line do not decide the format, and neither
    // does the stray line of words before "begin remote".
    EXPECT_EQ(DetectFormat("# codes\nPower: 0000 006D 0000 0001 0020 0020\n"), ExchangeFormat::Pronto);
    EXPECT_EQ(DetectFormat(std::string(kFlipperHeader)), ExchangeFormat::Flipper);
    EXPECT_EQ(DetectFormat("#\n# lircd.conf\n\nbegin remote\n"), ExchangeFormat::Lirc);
    EXPECT_EQ(DetectFormat("s config file was automatically generated\n#\nbegin remote\n"), ExchangeFormat::Lirc);
    // The lines of a capture are none of the three formats. Reading text of no known format must
    // give an error, since an empty result alone would look like a file without codes.
    EXPECT_EQ(DetectFormat("[000],00560,001120\n"), std::nullopt);
    EXPECT_FALSE(ReadCodes("hello\n").Errors.empty());
}

// A fuzzer's find: raw codes of an unended RAW_CODES remote finished inside a
// following remote of unknown flags divided by zero. Now the code is refused.
TEST(LircRead, RawCodesLeftInARemoteOfAnotherEncodingAreRefused)
{
    // QMX5_SOURCE_DIR has to be a string literal, as it is joined to the path when the code is
    // compiled. Binary mode keeps the bytes of the input as they are.
    std::ifstream in(QMX5_SOURCE_DIR "/tests/fuzz/corpus/fuzz_lirc/raw_codes_in_a_remote_of_unknown_flags",
                     std::ios::binary);
    // A missing input must fail here: an empty text would say nothing about raw codes in a remote
    // of another encoding.
    ASSERT_TRUE(in);
    std::ostringstream text;
    text << in.rdbuf();
    const ImportedCodes read = ReadCodes(text.str(), ExchangeFormat::Lirc);
    // The text may give other errors too, in any order, so all of them are searched for the one
    // that names the encoding.
    bool named = false;
    for (const ImportError& error : read.Errors)
        named = named || error.Message.find("not RAW_CODES") != std::string::npos;
    EXPECT_TRUE(named);
}

}  // namespace
}  // namespace qmx5

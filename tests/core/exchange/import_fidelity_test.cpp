// An imported code is stored as its file says or refused: after the import,
// the first frame the row sends (its symbols through its patterns) has every
// mark and space within max(60 us, 10 %) of the source's, the lead-out
// within 10 %. The sources are built here from their definitions; what the
// row sends is worked out here from the record, as the board sends it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/code_export.h"
#include "tool/code_import.h"
#include "exchange/exchange_format.h"
#include "protocol/protocol_analysis.h"

namespace qmx5 {
namespace {

// The first DataSize pulses of the row: what the board sends first.
std::vector<Pulse> FirstSent(const CodeRecord& record)
{
    std::vector<Pulse> pulses;
    for (int k = 0; k < record.DataSize; ++k)
        pulses.push_back({record.PatternHigh[record.Data[k]], record.PatternWidth[record.Data[k]]});
    return pulses;
}

// The source's pulses as a held button sends them: once part, then repeats.
std::vector<Pulse> SourceHeld(const IrSignal& signal, std::size_t count)
{
    std::vector<Pulse> pulses(signal.Once);
    while (pulses.size() < count && !signal.Repeat.empty())
        pulses.insert(pulses.end(), signal.Repeat.begin(), signal.Repeat.end());
    pulses.resize(std::min(pulses.size(), count));
    return pulses;
}

bool Within(std::int64_t source, std::int64_t sent, bool leadOut)
{
    const double allowed = leadOut ? 0.1 * source : std::max(60.0, 0.1 * source);
    return std::abs(sent - source) <= allowed;
}

// Empty when the row's first frame is the source's; else what differs.
std::string Mismatch(const IrSignal& source, const CodeRecord& record)
{
    const std::size_t frame = source.Once.empty() ? source.Repeat.size() : source.Once.size();
    const std::vector<Pulse> sent = FirstSent(record);
    if (sent.size() < frame)
        return "the row holds " + std::to_string(sent.size()) + " pulses of a frame of " + std::to_string(frame);
    const std::vector<Pulse> want = SourceHeld(source, sent.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const std::int64_t mark = want[i].High, space = want[i].Width - want[i].High;
        const std::int64_t sentMark = sent[i].High, sentSpace = sent[i].Width - sent[i].High;
        if (!Within(mark, sentMark, false) || !Within(space, sentSpace, i + 1 == frame))
            return "pulse " + std::to_string(i) + " is " + std::to_string(sentMark) + "/" + std::to_string(sentSpace)
                   + ", the source's " + std::to_string(mark) + "/" + std::to_string(space);
    }
    return {};
}

// Learns one code; the row, or the reason it was refused.
struct Outcome {
    std::optional<LearnedCode> Learned;
    std::string Refusal;
};

Outcome Import(const IrSignal& signal)
{
    ExchangeReport report;
    std::vector<LearnedCode> learned = LearnCodes({ImportedCode{"code", 1, signal}}, &report);
    if (learned.empty())
        return {std::nullopt, report.Refused().empty() ? "refused without a reason" : report.Refused()[0].Reason};
    EXPECT_TRUE(report.Whole());
    return {learned[0], {}};
}

std::vector<Pulse> MarksAndSpaces(const std::vector<int>& markSpace)
{
    std::vector<Pulse> pulses;
    for (std::size_t i = 0; i + 1 < markSpace.size(); i += 2)
        pulses.push_back({markSpace[i], markSpace[i] + markSpace[i + 1]});
    return pulses;
}

// A 32-bit space-coded frame after a header, then a trailer mark and the gap
// that makes the frame last `period`.
std::vector<Pulse> SpaceCodedFrame(int headerMark, int headerSpace, std::uint32_t bits, int period)
{
    std::vector<int> ms{headerMark, headerSpace};
    for (int bit = 0; bit < 32; ++bit) {
        ms.push_back(560);
        ms.push_back((bits >> bit) & 1 ? 1690 : 560);
    }
    int used = 0;
    for (int t : ms)
        used += t;
    ms.push_back(560);
    ms.push_back(period - used - 560);
    return MarksAndSpaces(ms);
}

TEST(ImportFidelity, HeaderAndRepeatSpacesStayApart)
{
    // The repeat's 8960/2240 is within the board's own windows of the
    // header's 8960/4200 (their periods are 15 % apart): grouped as a
    // capture, the first frame would start 8960/2247.
    IrSignal signal;
    signal.CarrierTenths = 380;
    signal.Once = SpaceCodedFrame(8960, 4200, 0x5AA5F00F, 108000);
    signal.Repeat = MarksAndSpaces({8960, 2240, 560, 108000 - 8960 - 2240 - 560});
    const Outcome out = Import(signal);
    ASSERT_TRUE(out.Learned) << out.Refusal;
    EXPECT_EQ(Mismatch(signal, out.Learned->Record), "");
    EXPECT_EQ(out.Learned->Record.PatternHigh[0], 8960);
    EXPECT_EQ(out.Learned->Record.PatternWidth[0], 8960 + 4200);
    EXPECT_EQ(out.Learned->Frames, "3");
}

// The Pronto words of a fixture line as pulses: a unit of frequency word f
// is f * 10^6 / 4145146 microseconds.
IrSignal ProntoSignal(const std::string& words)
{
    std::istringstream in(words);
    std::vector<int> w;
    std::string word;
    while (in >> word)
        w.push_back(std::stoi(word, nullptr, 16));
    const double unit = w[1] * 1e6 / 4145146.0;
    IrSignal signal;
    signal.CarrierTenths = static_cast<std::int32_t>(std::lround(4145146.0 / w[1] / 100));
    for (int i = 0; i < w[2] + w[3]; ++i) {
        const Pulse pulse{static_cast<std::int32_t>(std::lround(w[4 + 2 * i] * unit)),
                          static_cast<std::int32_t>(std::lround((w[4 + 2 * i] + w[5 + 2 * i]) * unit))};
        (i < w[2] ? signal.Once : signal.Repeat).push_back(pulse);
    }
    return signal;
}

TEST(ImportFidelity, XmpCodesOfTheLircDatabaseStayXmp)
{
    std::ifstream file(std::string(QMX5_SOURCE_DIR) + "/tests/core/exchange/data/xmp_lirc_db.txt");
    ASSERT_TRUE(file);
    std::stringstream text;
    text << file.rdbuf();
    const ImportedCodes read = ReadCodes(text.str());
    ASSERT_TRUE(read.Errors.empty());
    ASSERT_EQ(read.Codes.size(), 6u);
    ExchangeReport report;
    const std::vector<LearnedCode> learned = LearnCodes(read.Codes, &report);
    ASSERT_EQ(learned.size(), 6u) << report.Lines().front();

    std::istringstream lines(text.str());
    std::string line;
    std::size_t i = 0;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        SCOPED_TRACE(line.substr(0, line.find('\t')));
        const IrSignal source = ProntoSignal(line.substr(line.find('\t') + 1));
        const CodeRecord& record = learned[i++].Record;
        EXPECT_EQ(Mismatch(source, record), "");
        const std::vector<Pulse> sent = FirstSent(record);
        const auto fromSource = AnalyzeProtocol(source.Once, 38000);
        const auto fromRow = AnalyzeProtocol(sent, 38000);
        ASSERT_TRUE(fromSource && fromRow);
        EXPECT_NE(fromSource->Name.find("XMP"), std::string::npos) << ProtocolText(fromSource);
        EXPECT_EQ(ProtocolText(fromRow), ProtocolText(fromSource));
    }
}

// Marks of one and two carrier cycles (26 and 52 us), as a real code has
// them: the learning's windows must widen to keep such patterns apart. The
// code is STB_8 of sony/RM-AV3000.xml in the public LIRC remotes database
// (github.com/probonopd/lirc-remotes, commit e4a75804), its <ccf> element.
TEST(ImportFidelity, MarksOfACarrierCycleOrTwoStayApart)
{
    const std::string words = "0000 006D 0012 0000 0064 000D 0031 0013 0031 0016 0030 0011 001E 0011 001B 0011 "
                              "001C 0014 001E 000F 0032 0004 0002 0004 0001 0007 0030 0016 002E 0014 001E 0011 "
                              "002F 0014 0032 0014 001B 0011 0033 11A7";
    const IrSignal source = ProntoSignal(words);
    const ImportedCodes read = ReadCodes("STB_8\t" + words + "\n");
    ASSERT_EQ(read.Codes.size(), 1u);
    ExchangeReport report;
    const std::vector<LearnedCode> learned = LearnCodes(read.Codes, &report);
    ASSERT_EQ(learned.size(), 1u) << report.Lines().front();
    EXPECT_EQ(Mismatch(source, learned[0].Record), "");
}

// A code of `count` distinct pulse pairs, the last its lead-out, the others
// in a non-repeating order; with `twins`, the last ones before the lead-out
// are copies of the first ones with 7 % more space: within what the row may
// differ by, but more than a recording's noise.
IrSignal DistinctPairs(int count, int twins)
{
    const int shapes = count - 1;
    std::vector<Pulse> pairs;
    for (int i = 0; i < shapes - twins; ++i) {
        const int mark = 400 + 150 * (i % 4);
        const int space = static_cast<int>(500 * std::pow(1.3, i));
        pairs.push_back({mark, mark + space});
    }
    for (int i = 0; i < twins; ++i) {
        const Pulse base = pairs[i];
        const int space = (base.Width - base.High) * 107 / 100;
        pairs.push_back({base.High, base.High + space});
    }
    IrSignal signal;
    signal.CarrierTenths = 400;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < shapes; ++i)
            signal.Once.push_back(pairs[(i * 7 + round * 3) % shapes]);
    }
    signal.Once.push_back({560, 560 + 60000});
    return signal;
}

struct PairCase {
    const char* name;
    int pairs, twins;
    bool stored;
};

class DistinctPulsePairs : public testing::TestWithParam<PairCase> {};

TEST_P(DistinctPulsePairs, AreStoredWithinTheirToleranceOrRefused)
{
    const PairCase& c = GetParam();
    const IrSignal signal = DistinctPairs(c.pairs, c.twins);
    const Outcome out = Import(signal);
    ASSERT_EQ(out.Learned.has_value(), c.stored) << out.Refusal;
    if (out.Learned) {
        EXPECT_EQ(Mismatch(signal, out.Learned->Record), "");
        for (int k = 0; k < out.Learned->Record.DataSize; ++k)
            EXPECT_LT(out.Learned->Record.Data[k], 16);
    } else {
        EXPECT_NE(out.Refusal.find("16"), std::string::npos) << out.Refusal;
    }
}

INSTANTIATE_TEST_SUITE_P(Import, DistinctPulsePairs,
                         testing::Values(PairCase{"SeventeenApart", 17, 0, false},
                                         PairCase{"EighteenApart", 18, 0, false},
                                         PairCase{"SeventeenWithATwin", 17, 1, true},
                                         PairCase{"EighteenWithTwoTwins", 18, 2, true},
                                         PairCase{"SixteenApart", 16, 0, true}),
                         [](const testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

// A code no decoder knows, with two pulses 6 % apart in their marks and 15 %
// in their spaces (5440/780 and 5770/900), through the table and each
// format and back: the row it comes back as sends the source.
TEST(ImportFidelity, CodeOfNoStandardFormatSurvivesEveryFormat)
{
    IrSignal signal;
    signal.CarrierTenths = 380;
    const std::vector<Pulse> shapes = MarksAndSpaces({5440, 780, 5770, 900, 700, 700, 700, 2100, 1400, 700});
    for (int i = 0; i < 24; ++i)
        signal.Once.push_back(shapes[(i * i + i / 3) % shapes.size()]);
    signal.Once.back().Width = signal.Once.back().High + 40000;
    const Outcome first = Import(signal);
    ASSERT_TRUE(first.Learned) << first.Refusal;
    ASSERT_EQ(Mismatch(signal, first.Learned->Record), "");

    LearnTable table;
    PutLearnedCodes(table, 1, {*first.Learned});
    for (ExchangeFormat format : {ExchangeFormat::Pronto, ExchangeFormat::Flipper, ExchangeFormat::Lirc}) {
        SCOPED_TRACE(FormatName(format));
        const ExportOutcome out = ExportRows(table, {1}, format);
        ASSERT_EQ(out.Written, 1);
        const ImportedCodes read = ReadCodes(out.Text);
        ASSERT_EQ(read.Codes.size(), 1u);
        ExchangeReport report;
        const std::vector<LearnedCode> again = LearnCodes(read.Codes, &report);
        ASSERT_EQ(again.size(), 1u) << report.Lines().front();
        EXPECT_EQ(Mismatch(signal, again[0].Record), "");
    }
}

struct RefusalCase {
    const char* name;
    IrSignal signal;
    const char* says;
};

IrSignal Repeated(Pulse pulse, int count, std::int32_t carrier = 380)
{
    IrSignal signal;
    signal.CarrierTenths = carrier;
    signal.Once.assign(count, pulse);
    signal.Once.back().Width = pulse.High + 50000;
    return signal;
}

class RefusedCodes : public testing::TestWithParam<RefusalCase> {};

TEST_P(RefusedCodes, SayWhy)
{
    const Outcome out = Import(GetParam().signal);
    ASSERT_FALSE(out.Learned);
    EXPECT_NE(out.Refusal.find(GetParam().says), std::string::npos) << out.Refusal;
}

INSTANTIATE_TEST_SUITE_P(
    Import, RefusedCodes,
    testing::Values(RefusalCase{"FirstFrameOver512Pulses", Repeated({560, 1120}, 513), "512"},
                    RefusalCase{"MarkLongerThanTheBoardCaptures", Repeated({150'000, 300'000}, 3), "longer than the board"},
                    RefusalCase{"CarrierOutsideTheBounds", Repeated({560, 1120}, 8, 6000), "500 kHz"},
                    RefusalCase{"ZeroLengthSpace", Repeated({560, 560}, 8), "no length"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qmx5

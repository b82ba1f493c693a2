// Learned codes exported to each format and imported again come back with
// the same pulse trains (within rounding), Frames and Result; and what
// import writes into a table and export leaves out.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/code_builder.h"
#include "exchange/code_export.h"
#include "tool/code_import.h"
#include "exchange/exchange_format.h"
#include "tool/capture_learner.h"
#include "learning/transcript.h"

namespace qmx5 {
namespace {

// Every shipped transcript learned as qmx5ctl decode learns it, the codes in
// rows 1 to n.
LearnTable LearnedShippedTranscripts()
{
    LearnTable table;
    int next = 1;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(QMX5_SOURCE_DIR) + "/data/transcripts/formats"))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const Transcript transcript = LoadTranscript(file.string());
        CaptureLearner learner;
        for (const TranscriptCapture& capture : transcript.Captures) {
            const int row = learner.Learn(capture);
            for (int col = ColCarry; col <= ColResult; ++col)
                table.SetCell(col, next, learner.Table().Cell(col, row));
            table.SetCell(ColComments, next, file.stem().string() + "." + std::to_string(row));
            table.SetRecord(next, learner.Table().Record(row));
            ++next;
        }
    }
    return table;
}

// The row's code as pulses: its symbols through its patterns.
std::vector<Pulse> PulseTrain(const CodeRecord& record)
{
    std::vector<Pulse> pulses;
    for (int k = 0; k < record.DataSize; ++k)
        pulses.push_back({record.PatternHigh[record.Data[k]], record.PatternWidth[record.Data[k]]});
    return pulses;
}

// Within what the formats' rounding and the grouping (patterns kept in tens
// of microseconds, close pulses blended) can move a time.
bool Near(std::int32_t a, std::int32_t b)
{
    return std::abs(a - b) <= std::max(40, std::max(a, b) / 12);
}

class RoundTrip : public ::testing::TestWithParam<ExchangeFormat> {};

TEST_P(RoundTrip, GivesBackEveryLearnedCode)
{
    const LearnTable learned = LearnedShippedTranscripts();
    const ExportOutcome exported = ExportRows(learned, AllRows(), GetParam());
    EXPECT_TRUE(exported.Report.Whole());
    const ImportedCodes read = ReadCodes(exported.Text);  // the format recognised from the text
    ASSERT_TRUE(read.Errors.empty()) << read.Errors.front().Line << ": " << read.Errors.front().Message;
    ASSERT_EQ(static_cast<int>(read.Codes.size()), exported.Written);
    const std::vector<LearnedCode> again = LearnCodes(read.Codes);

    // A lircd.conf remote has one carrier and one gap, so its codes may
    // come back in another order: each is found by its name.
    std::map<std::string, const LearnedCode*> byName;
    for (const LearnedCode& code : again)
        byName[code.Name] = &code;
    int rows = 0;
    for (int row = 1; !learned.IsEmptyRow(row); ++row, ++rows) {
        SCOPED_TRACE(learned.Cell(ColComments, row));
        if (GetParam() != ExchangeFormat::Lirc) {
            EXPECT_EQ(again[row - 1].Name, learned.Cell(ColComments, row));
        }
        ASSERT_EQ(byName.count(learned.Cell(ColComments, row)), 1u);
        const LearnedCode& code = *byName[learned.Cell(ColComments, row)];
        const CodeRecord& before = learned.Record(row);
        EXPECT_EQ(code.Name, learned.Cell(ColComments, row));
        if (learned.Cell(ColResult, row).starts_with("Tm:"))
            EXPECT_EQ(code.Result, learned.Cell(ColResult, row));
        // Pronto carries the carrier as a whole divisor of its clock.
        EXPECT_LE(std::abs(code.Record.Carrier - before.Carrier), GetParam() == ExchangeFormat::Pronto ? 1 : 0);
        const std::vector<Pulse> was = PulseTrain(before);
        const std::vector<Pulse> is = PulseTrain(code.Record);
        // LIRC sends a raw code again while its button is held, so a code
        // sent once in under the held second comes back repeating, the same
        // pulses its repeated part.
        if (GetParam() == ExchangeFormat::Lirc && code.Frames != learned.Cell(ColFrames, row)) {
            EXPECT_EQ(learned.Cell(ColFrames, row), "1");
            EXPECT_EQ(code.Frames, "3");
        } else {
            EXPECT_EQ(code.Frames, learned.Cell(ColFrames, row));
            EXPECT_EQ(code.Record.Repeat, before.Repeat);
        }
        ASSERT_EQ(is.size(), was.size());
        for (std::size_t i = 0; i < was.size(); ++i) {
            EXPECT_TRUE(Near(is[i].High, was[i].High) && Near(is[i].Width, was[i].Width))
                << "pulse " << i << ": " << is[i].High << "/" << is[i].Width << " was " << was[i].High << "/"
                << was[i].Width;
        }
    }
    EXPECT_EQ(rows, exported.Written);
    EXPECT_GT(rows, 40);
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip,
                         ::testing::Values(ExchangeFormat::Pronto, ExchangeFormat::Flipper, ExchangeFormat::Lirc),
                         [](const ::testing::TestParamInfo<ExchangeFormat>& info) {
                             return std::string(FormatName(info.param));
                         });

// A row whose record no board could send is refused by every format with
// its reason, never written with made-up values.
TEST(Export, RefusesRowsOutsideThePhysicalBounds)
{
    struct Case {
        const char* name;
        void (*spoil)(CodeRecord&);
        const char* says;
    };
    const Case cases[] = {
        {"GigahertzCarrier", [](CodeRecord& r) { r.Carrier = 10'000'000; }, "outside 10 kHz to 500 kHz"},
        {"ZeroSpace", [](CodeRecord& r) { r.PatternWidth[1] = r.PatternHigh[1]; }, "pattern 1: a mark or space of no length"},
        {"SymbolPastThePatterns", [](CodeRecord& r) { r.Data[2] = 16; }, "symbol 2 names no pattern"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LearnTable table;
        CodeRecord record =
            testing::CodeBuilder().Carrier(380).Pattern(0, 9000, 13500).Pattern(1, 560, 1120).Symbols({0, 1, 1});
        c.spoil(record);
        testing::PutLearnedRow(table, 4, record);
        for (ExchangeFormat format : {ExchangeFormat::Pronto, ExchangeFormat::Flipper, ExchangeFormat::Lirc}) {
            const ExportOutcome out = ExportRows(table, {4}, format);
            EXPECT_EQ(out.Written, 0);
            ASSERT_EQ(out.Report.Refused().size(), 1u);
            EXPECT_EQ(out.Report.Refused()[0].Row, 4);
            EXPECT_NE(out.Report.Refused()[0].Reason.find(c.says), std::string::npos) << out.Report.Refused()[0].Reason;
        }
    }
}

TEST(ProntoExport, FramesThreeSplitsOnceAndRepeatAtTheRepeatSymbol)
{
    LearnTable table;
    testing::PutLearnedRow(
        table, 3,
        testing::CodeBuilder().Carrier(380).Repeat(1).Pattern(0, 9000, 13500).Pattern(1, 560, 1120).Symbols({0, 1, 1}),
        "38.0kHz", "3");
    // 4145146 / 38000 = 109.08: word 006D; a unit is 26.30 us, so 9000 us
    // is 342 units (0156), the 4500 us space 171 (00AB), 560 us 21 (0015)
    // and 1120 us 43 units, 22 (0016) of them space.
    const ExportOutcome out = ExportRows(table, {3}, ExchangeFormat::Pronto);
    EXPECT_EQ(out.Text, "No.003\t0000 006D 0001 0002 0156 00AB 0015 0016 0015 0016\n");
    table.SetCell(ColFrames, 3, "1");
    EXPECT_EQ(ExportRows(table, {3}, ExchangeFormat::Pronto).Text,
              "No.003\t0000 006D 0003 0000 0156 00AB 0015 0016 0015 0016\n");
    // A name is never read back as a comment line.
    table.SetCell(ColComments, 3, "#3, power");
    const ImportedCodes back = ReadCodes(ExportRows(table, {3}, ExchangeFormat::Pronto).Text);
    ASSERT_EQ(back.Codes.size(), 1u);
    EXPECT_EQ(back.Codes[0].Name, "_3  power");
}

TEST(CodeImport, FillsRowsFromTheFirstOnAndStopsAtTheTableEnd)
{
    ImportedCodes read = ReadCodes("a,b\t0000 006D 0000 0001 0020 0040\nc\t0000 006D 0000 0001 0040 0040\n"
                                   "d\t0000 006D 0000 0001 0020 0020\n");
    ASSERT_EQ(read.Codes.size(), 3u);
    const std::vector<LearnedCode> learned = LearnCodes(read.Codes);
    LearnTable table;
    table.SetCell(ColCarry, 249, "40.0kHz");
    EXPECT_EQ(NonEmptyRows(table, 248, 3), 1);
    EXPECT_EQ(PutLearnedCodes(table, 248, learned), 3);
    EXPECT_EQ(table.Cell(ColComments, 248), "a b");
    EXPECT_EQ(table.Cell(ColCarry, 249), "38.0kHz");
    EXPECT_EQ(table.Cell(ColComments, 250), "d");
    EXPECT_EQ(PutLearnedCodes(table, 249, learned), 2);
    EXPECT_EQ(table.Cell(ColComments, 250), "c");
}

}  // namespace
}  // namespace qmx5

namespace qmx5 {
namespace {

// A code in a protocol the Flipper sends the same way goes out as its parsed
// signal; one it would send otherwise (a single frame it would repeat) raw.
TEST(FlipperExport, KnownProtocolsGoAsParsedSignals)
{
    const LearnTable learned = LearnedShippedTranscripts();
    const std::string text = ExportRows(learned, AllRows(), ExchangeFormat::Flipper).Text;
    const auto block = [&text](const std::string& name) {
        const std::size_t at = text.find("name: " + name + "\n");
        return at == std::string::npos ? std::string() : text.substr(at, text.find("# ", at) - at);
    };
    // The NEC-32R capture repeats by ditto, as the Flipper's NEC does.
    EXPECT_NE(block("nec-32r.1").find("type: parsed\nprotocol: NEC\n"), std::string::npos) << block("nec-32r.1");
    // Philips is one RC5 frame, which the Flipper would send held.
    EXPECT_NE(block("philips.1").find("type: raw\n"), std::string::npos) << block("philips.1");
}

}  // namespace
}  // namespace qmx5

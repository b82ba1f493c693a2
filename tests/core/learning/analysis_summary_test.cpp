// The analysis summary: completing a learning and storing it in the table.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/learning/fake_learning_host.h"
#include "core/learning/nec_capture.h"
#include "learning/code_text.h"

namespace qmx5::testing {
namespace {

// GoogleTest builds a new fixture for each test, so state carries over only between the passes of
// a loop inside one test.
class AnalysisSummaryTest : public ::testing::Test, public LearningFixture {
protected:
    // A learning on row `row` whose judgement has not decided yet.
    void Capture(int row, const std::vector<Pulse>& pulses)
    {
        // 100 s is longer than any signal fed here, so no judgement falls while the pulses arrive
        // and the summary line finds the capture still open.
        controls.edtLtime = "100000";
        // A completed summary can leave the indicator on. Turning it off first gives each pass of
        // a loop the same start.
        controls.LearnOn = false;
        table.SetRow(row);
        control.pnlAnalyzeClick();
        // Set once more so that the capture belongs to `row`, whatever the click did to the
        // selection.
        table.SetRow(row);
        Feed(pulses);
        // Drops what the start and the pulses caused, so later checks see only the effects of the
        // summary. Captions, messages and log lines are kept; a test that loops must allow for
        // them.
        host.events.clear();
        host.sounds.clear();
    }
    bool Happened(const std::string& event) const
    {
        return std::find(host.events.begin(), host.events.end(), event) != host.events.end();
    }
};

// The carrier is kept in tenths of a kHz and extra decimals are cut, not rounded: 56.87 becomes
// 568. The cell keeps the text as it was written, including a space before the unit.
TEST_F(AnalysisSummaryTest, TheCarrierIsReadUpToKhz)
{
    struct Case {
        const char* line;
        const char* carry;
        int carrier;
    };
    const Case cases[] = {
        {"Ave.  Freq:38.0kHz", "38.0kHz", 380},
        {"Ave.  Freq:38.0 kHz", "38.0 kHz", 380},
        {"Ave.  Freq:56.87kHz", "56.87kHz", 568},
        {"Ave.  Freq:40.0", "40.0kHz", 400},  // no "kHz": four characters from position 12
    };
    for (const Case& c : cases) {
        Capture(3, {{560, 1120}, {560, 2250}});
        control.AnalyzeSummaryLine(c.line);
        EXPECT_EQ(controls.LastCarrier, c.carrier) << c.line;
        EXPECT_EQ(table.Cell(ColCarry, 3), c.carry) << c.line;
        EXPECT_EQ(table.Record(3).Carrier, c.carrier) << c.line;
    }
}

// With no repetition found, all five pulses become the code. They form four patterns, numbered in
// order of first appearance: 9000/13500 is 0, 560/1120 is 1, 560/2250 is 2 and 560/40000 is 3,
// which gives the symbols 0 1 2 1 3.
TEST_F(AnalysisSummaryTest, AnUndecidedCaptureIsStoredWhole)
{
    Capture(3, {{9000, 13500}, {560, 1120}, {560, 2250}, {560, 1120}, {560, 40000}});
    // An unusual value, so that overwriting the flag along with the rest of the record would show.
    table.SetEntryFlag(3, 999);
    control.AnalyzeSummaryLine("Ave.  Freq:38.0kHz");

    EXPECT_EQ(host.sounds, (std::vector<Sound>{Sound::Chimes}));
    EXPECT_EQ(table.Cell(ColFrames, 3), "1");
    // The selection moves to the comment cell of the row just learned.
    EXPECT_EQ(table.Col(), ColComments);
    EXPECT_EQ(table.Row(), 3);
    const CodeRecord& record = table.Record(3);
    EXPECT_EQ(record.EntryFlag, 999);  // not touched
    EXPECT_EQ(record.Carrier, 380);
    EXPECT_EQ(record.DataSize, 5);
    EXPECT_EQ(record.Repeat, 0);
    const std::int32_t highs[] = {9000, 560, 560, 560};
    const std::int32_t widths[] = {13500, 1120, 2250, 40000};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(record.PatternHigh[i], highs[i]);
        EXPECT_EQ(record.PatternWidth[i], widths[i]);
    }
    // Only four patterns exist, so the fifth place must stay zero; likewise the sixth data entry
    // below, one past DataSize.
    EXPECT_EQ(record.PatternHigh[4], 0);
    EXPECT_EQ((std::vector<int>(record.Data.begin(), record.Data.begin() + 6)),
              (std::vector<int>{0, 1, 2, 1, 3, 0}));
    EXPECT_EQ(table.Cell(ColResult, 3), "Code: 01213");
    EXPECT_EQ(wave.Slots[0].SlotRow, 3);
    EXPECT_TRUE(document.Modified());
    EXPECT_FALSE(host.progressVisible);
    EXPECT_TRUE(controls.LearnOn);
    EXPECT_TRUE(host.captions.empty());  // the fallback writes no lane caption
}

// The cell takes only the values 1 and 3, and the cases sit on both sides of the step: two
// repetitions still give 1, three give 3.
TEST_F(AnalysisSummaryTest, FramesShowsThreeForThreeOrMoreRepetitions)
{
    for (const auto& [count, frames] : {std::pair{0, "1"}, {2, "1"}, {3, "3"}, {7, "3"}}) {
        Capture(4, {{560, 1120}, {560, 2250}, {560, 1120}, {560, 2250}});
        // Writes the result of a judgement by hand. DataEnd other than 0 marks the capture as
        // decided, so the summary takes these values over and stores two symbols, not all four
        // pulses.
        wave.RepeatStart = 0;
        wave.DataEnd = 2;
        wave.RepeatCount = count;
        control.AnalyzeSummaryLine("Ave.  Freq:38.0kHz");
        EXPECT_EQ(table.Cell(ColFrames, 4), frames) << count;
        EXPECT_EQ(table.Record(4).DataSize, 2);
        EXPECT_TRUE(host.sounds.empty());  // judged already: no chime from the summary
    }
}

// The stored row replaced what the row held: a change the file does not have.
TEST_F(AnalysisSummaryTest, MoreThanSixteenPatternsAreStoredAndMarkedModified)
{
    Capture(5, DistinctPulses(18));
    control.AnalyzeSummaryLine("Ave.  Freq:38.0kHz");
    EXPECT_EQ(table.Record(5).DataSize, 18);
    // Patterns 0 to 15 use up the table. The 17th and 18th pulse both get the symbol 16, which
    // prints as the two characters "10", hence the "1010" at the end of the text.
    EXPECT_EQ(table.Record(5).Data[16], 16);
    EXPECT_EQ(table.Record(5).Data[17], 16);
    EXPECT_EQ(table.Cell(ColResult, 5), "Code: 0123456789ABCDEF1010");
    EXPECT_TRUE(document.Modified());
}

TEST_F(AnalysisSummaryTest, WithLearningMessagesTheIndicatorStaysOff)
{
    controls.ckLearningMsg = true;
    Capture(6, {{560, 1120}});
    // Cleared after Capture, whose click switches learning on. Only then can the checks below show
    // that the summary did not switch it on again.
    controls.LearnOn = false;
    control.AnalyzeSummaryLine("Ave.  Freq:38.0kHz");
    EXPECT_FALSE(controls.LearnOn);
    EXPECT_FALSE(Happened("learn on"));
}

// In this mode the row is the reference and must survive unchanged: cells, record and the
// document's modified state are all checked after each comparison.
TEST_F(AnalysisSummaryTest, CodeCheckStoresNothingAndCompares)
{
    table.SetCell(ColCarry, 2, "40.0kHz");
    table.SetCell(ColFrames, 2, "3");
    table.SetCell(ColResult, 2, "Code: 01");
    CodeRecord stored;
    stored.Carrier = 400;
    stored.DataSize = 2;
    stored.Data[1] = 1;
    table.SetRecord(2, stored);
    // Filling the row by hand may count as a change. Saving clears that, so a modified document
    // afterwards could only come from the summary.
    document.Saved("remote.csv");
    controls.ckCodeCheck = true;

    struct Case {
        std::vector<Pulse> pulses;
        Sound sound;
        bool retry;
    };
    const Case cases[] = {
        {{{560, 1120}, {560, 2250}}, Sound::Tada, false},  // matches the last learned row
        {{{560, 1120}, {560, 1120}}, Sound::Chord, true},
    };
    for (const Case& c : cases) {
        // Reset so that the value checked below was set by this pass.
        controls.CodeCheckRetry = false;
        Capture(2, c.pulses);
        control.AnalyzeSummaryLine("Ave.  Freq:38.0kHz");
        // The chime closes the undecided capture; the verdict of the comparison sounds after it.
        EXPECT_EQ(host.sounds, (std::vector<Sound>{Sound::Chimes, c.sound}));
        EXPECT_EQ(controls.CodeCheckRetry, c.retry);
        EXPECT_EQ(table.Cell(ColCarry, 2), "40.0kHz");
        EXPECT_EQ(table.Cell(ColFrames, 2), "3");
        EXPECT_EQ(table.Cell(ColResult, 2), "Code: 01");
        EXPECT_EQ(table.Record(2), stored);
        EXPECT_FALSE(document.Modified());
        EXPECT_FALSE(host.progressVisible);
        EXPECT_TRUE(controls.LearnOn);
        ASSERT_FALSE(host.captions.empty());
        // Captions pile up over the passes, so the last one counts. It shows the code just
        // captured, not the stored one.
        EXPECT_EQ(host.captions.back(), "No.2: 38.0kHz " + std::string(c.retry ? "Code: 00" : "Code: 01"));
    }
}

TEST_F(AnalysisSummaryTest, TheLaneCaptionNamesRowCarrierAndComment)
{
    wave.Slots[1].SlotRow = 12;
    table.SetCell(ColComments, 12, "TV 電源");
    // The slot's own carrier, not the last summary's.
    wave.Slots[1].Carrier = 56;
    // A different value on purpose: had the caption used it, it would read 38.0kHz. The slot's 56
    // gives 5.6, padded to four characters, which explains the two spaces after "No.12:".
    controls.LastCarrier = 380;
    control.ShowDecodeResult(1, "Tm:SONY12     d:01 15");
    EXPECT_EQ(table.Cell(ColResult, 12), "Tm:SONY12     d:01 15");
    EXPECT_EQ(host.captions, (std::vector<std::string>{"No.12:  5.6kHz TV 電源 Tm:SONY12     d:01 15"}));
    EXPECT_EQ(host.events, (std::vector<std::string>{"caption 1"}));
}

TEST_F(AnalysisSummaryTest, ADecodeResultForASlotWithoutRowDoesNothing)
{
    // Row 0 means that the slot belongs to no row. The second call below names slot 2, beyond
    // slots 0 and 1.
    wave.Slots[0].SlotRow = 0;
    controls.ckCodeCheck = true;
    control.ShowDecodeResult(0, "Tm:SONY12     d:01 15");
    control.ShowDecodeResult(2, "Tm:SONY12     d:01 15");
    EXPECT_TRUE(host.events.empty());
    EXPECT_FALSE(controls.CodeCheckRetry);
}

// The line is logged, but no row is filled, no capture is closed and the document stays
// unmodified.
TEST_F(AnalysisSummaryTest, ASummaryWithoutACaptureIsOnlyLogged)
{
    control.AnalyzeSummaryLine("Ave.  Freq:38.0kHz");
    EXPECT_EQ(host.log, (std::vector<std::string>{"Ave.  Freq:38.0kHz"}));
    EXPECT_TRUE(table.IsEmptyRow(1));
    EXPECT_EQ(table.Record(1), CodeRecord{});
    EXPECT_EQ(wave.DataEnd, 0);
    EXPECT_FALSE(document.Modified());
}

// The carrier is read before anything is changed, so a line with dashes, no digits, no value at
// all or a negative number must leave row, record, sounds and the last carrier alone.
TEST_F(AnalysisSummaryTest, ACarrierThatIsNoNumberLeavesTheCaptureOpen)
{
    for (const char* line : {"Ave.  Freq:--.-kHz", "Ave.  Freq:kHz", "Ave.", "Ave.  Freq:-38.0kHz"}) {
        Capture(3, {{560, 1120}, {560, 2250}});
        controls.LastCarrier = 380;
        // Passes share one log, so it is emptied for the comparison with exactly one line.
        log.Clear();
        control.AnalyzeSummaryLine(line);
        EXPECT_EQ(host.log, std::vector<std::string>{line});
        EXPECT_EQ(controls.LastCarrier, 380) << line;
        EXPECT_EQ(wave.DataEnd, 0) << line;
        EXPECT_TRUE(table.IsEmptyRow(3)) << line;
        EXPECT_EQ(table.Record(3), CodeRecord{}) << line;
        EXPECT_TRUE(host.sounds.empty()) << line;
        // The capture goes on and a proper summary still completes it.
        Feed({{560, 1120}}, 2);
        control.AnalyzeSummaryLine("Ave.  Freq:38.0kHz");
        // Two pulses from Capture and one fed after the bad line make three: the bad line neither
        // closed nor restarted the capture.
        EXPECT_EQ(table.Record(3).DataSize, 3) << line;
        // Row 3 was just filled. It is emptied for the next pass, which expects an empty row and a
        // default record.
        table.SetCell(ColCarry, 3, "");
        table.ClearCodeRecord(3);
    }
}

TEST_F(AnalysisSummaryTest, ASamplingModeDrawsItsGridAfterDecoding)
{
    // PCode stays on from the fixture; the sampling mode must win over it, as the last check
    // shows.
    decoders.Philips = true;
    Capture(3, {{560, 1120}, {560, 2250}});
    control.AnalyzeSummaryLine("Ave.  Freq:38.0kHz");
    EXPECT_TRUE(Happened("sample grid 0"));
    // A search from the back limited to position 0 is a prefix test: the result must not begin
    // with "Code: ".
    EXPECT_NE(table.Cell(ColResult, 3).rfind("Code: ", 0), 0u);  // no fallback text
}

TEST_F(AnalysisSummaryTest, ExpertModeDumpsTheStoredCode)
{
    controls.ExpertMode = true;
    Capture(3, NecWithRepeats(4));
    control.AnalyzeSummaryLine("Ave.  Freq:38.0kHz");
    // One header, 16 patterns, one line of symbols, the code text, the dashes and the protocol: 21
    // lines. Four repeat codes are too few to be judged a repetition, so Repeat is 0 and the 42
    // symbols (34 + 4 * 2) are not cut.
    ASSERT_EQ(host.log.size(), 1u + 16 + 1 + 1 + 1 + 1);
    EXPECT_EQ(host.log[0], "Carry:38.0kHz, DataSize:42, Repeat:0, Frames:0");
    EXPECT_EQ(host.log[1], "W0: 9000  13500");
    EXPECT_EQ(host.log[host.log.size() - 2], "-----");
    // Then the standard protocol of the capture, one line per learning.
    EXPECT_EQ(host.log.back().rfind("Protocol: ", 0), 0u);

    log.Clear();
    controls.ExpertMode = false;
    Capture(4, NecWithRepeats(4));
    control.AnalyzeSummaryLine("Ave.  Freq:38.0kHz");
    EXPECT_TRUE(host.log.empty());
}

TEST(ExpertDumpTest, SymbolsAreCutIntoTheCodeAndItsRepetitions)
{
    WaveSlot slot;
    slot.LastIndex = 41;
    // Symbols 0 to 33 stand for the code and 34 to 41 for four pairs 4 5. Index 33 is then set to
    // 3, so the code ends in a symbol of its own.
    for (int i = 0; i <= 41; ++i)
        slot.Symbols[i] = i < 34 ? i % 3 : 4 + i % 2;
    slot.Symbols[33] = 3;
    CodeRecord record;
    record.Carrier = 56;
    record.DataSize = 36;
    record.Repeat = 34;
    record.PatternHigh[0] = 9000;
    record.PatternWidth[0] = 13500;
    record.PatternHigh[15] = 12;
    record.PatternWidth[15] = 123456;
    for (int k = 0; k < 36; ++k)
        record.Data[k] = static_cast<std::uint8_t>(slot.Symbols[k]);

    const std::vector<std::string> lines = ExpertDump(record, 4, slot);
    ASSERT_EQ(lines.size(), 1u + 16 + 4 + 1 + 1);
    EXPECT_EQ(lines[0], "Carry: 5.6kHz, DataSize:36, Repeat:34, Frames:4");
    EXPECT_EQ(lines[1], "W0: 9000  13500");
    EXPECT_EQ(lines[2], "W1:    0      0");
    EXPECT_EQ(lines[16], "WF:   12 123456");
    const std::string code = "012012012012012012012012012012012345";
    // The number after the colon is the index at which the next piece starts. The first piece
    // covers DataSize symbols, 0 to 35, and so includes the first pair; the others advance by
    // DataSize - Repeat = 2. The last piece, 40 and 41, has no cut behind it and no number.
    EXPECT_EQ(lines[17], code + ":36");
    EXPECT_EQ(lines[18], "45:38");
    EXPECT_EQ(lines[19], "45:40");
    EXPECT_EQ(lines[20], "45");
    EXPECT_EQ(lines[21], "Code: " + code);
    EXPECT_EQ(lines[22], "-----");
}

TEST(ExpertDumpTest, AWholeCaptureCodeIsOneLineWithoutCut)
{
    WaveSlot slot;
    slot.LastIndex = 4;
    slot.Symbols = {0, 1, 2, 16, 1};
    CodeRecord record;
    record.DataSize = 5;
    const std::vector<std::string> lines = ExpertDump(record, 1, slot);
    EXPECT_EQ(lines[17], "012101");  // a symbol 16 shows as 10
    // The record's data was left at zero while the slot has other symbols: the code text comes
    // from the record, the line above it from the slot.
    EXPECT_EQ(lines[18], "Code: 00000");
}

TEST(FormatCodeTextTest, OneHexDigitPerSymbolOfTheCode)
{
    WaveSlot slot;
    slot.Symbols = {0, 10, 15, 16, 3, 7};
    // Five symbols give six characters because 16 takes two; the sixth symbol, 7, lies past the
    // count and is left out.
    EXPECT_EQ(FormatCodeText(slot, 5), "Code: 0AF103");
    EXPECT_EQ(FormatCodeText(slot, 0), "Code: ");
}

}  // namespace
}  // namespace qmx5::testing

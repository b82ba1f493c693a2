// The learn switch, the move from row to row, code check, RF-ID and New.
#include <gtest/gtest.h>

#include "core/learning/fake_learning_host.h"

namespace qmx5::testing {
namespace {

// LearningFixture supplies the objects the tests drive and read, such as host, controls, table,
// wave and control. GoogleTest builds the fixture anew for each test, so only a test that loops
// over cases has to reset what the previous case left.
class LearningControlTest : public ::testing::Test, public LearningFixture {
protected:
    // Makes a row look learned by filling Carry, Frames and Result. An empty result stands for the
    // default, so Learned(4) stores "Code: 4" and the rows get different texts; no CodeRecord is
    // set here.
    void Learned(int row, const std::string& frames = "1", const std::string& result = "")
    {
        table.SetCell(ColCarry, row, "38.0kHz");
        table.SetCell(ColFrames, row, frames);
        table.SetCell(ColResult, row, result.empty() ? "Code: " + std::to_string(row) : result);
    }
};

TEST_F(LearningControlTest, ALearnClickWithThePortClosedOnlyWarns)
{
    link.PortOpen = false;
    control.pnlAnalyzeClick();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "通信ポートを設定して下さい");
    EXPECT_EQ(host.messages[0].caption, "確認");
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Warning);
    EXPECT_EQ(host.messages[0].buttons, MsgButtons::Ok);
    // A start leaves three events (learn on, send A, clear lanes), so a single one shows that the
    // click stopped at the warning.
    EXPECT_EQ(host.events.size(), 1u);
    EXPECT_FALSE(controls.LearnOn);
}

TEST_F(LearningControlTest, StartingWithCursorAutoClearsBothLanesAndGoesToTheNextEmptyRow)
{
    Learned(1);
    Learned(2);
    log.Append("old");
    // Leftovers of an earlier capture, nonzero so that the zeros checked below prove a reset.
    wave.DataEnd = 36;
    wave.RepeatStart = 34;
    wave.RepeatCount = 6;
    control.pnlAnalyzeClick();
    EXPECT_EQ(host.events, (std::vector<std::string>{"learn on", "send A", "clear lanes 2"}));
    EXPECT_TRUE(controls.LearnOn);
    EXPECT_TRUE(host.log.empty());
    // The slot is switched when a capture begins, not when learning starts: waiting in slot 1 is
    // what brings the first capture to slot 0.
    EXPECT_EQ(wave.CurrentSlot, 1);
    EXPECT_EQ(table.Row(), 3);
    EXPECT_EQ(wave.DataEnd, 0);
    EXPECT_EQ(wave.RepeatStart, 0);
    EXPECT_EQ(wave.RepeatCount, 0);
    // The first capture then lands in slot 0 and in row 3.
    Feed({{560, 1120}});
    EXPECT_EQ(wave.CurrentSlot, 0);
}

TEST_F(LearningControlTest, StartingWithoutCursorAutoClearsTheCurrentLaneOnly)
{
    controls.ckCursor = false;
    // The number in "clear lanes" is the current slot; 2 stands for both lanes together.
    for (const int slot : {0, 1, 2}) {
        wave.CurrentSlot = slot;
        // The click is a toggle, so without this the second pass would stop learning instead of
        // starting it.
        controls.LearnOn = false;
        host.events.clear();
        table.SetRow(7);
        control.pnlAnalyzeClick();
        EXPECT_EQ(host.events.back(), "clear lanes " + std::to_string(slot));
        EXPECT_EQ(wave.CurrentSlot, slot);
        EXPECT_EQ(table.Row(), 7);
    }
}

TEST_F(LearningControlTest, ASecondClickStopsLearning)
{
    control.pnlAnalyzeClick();
    host.events.clear();
    control.pnlAnalyzeClick();
    EXPECT_EQ(host.events, (std::vector<std::string>{"learn off", "send T"}));
    EXPECT_FALSE(controls.LearnOn);
}

TEST_F(LearningControlTest, TransModeAdvancesOnlyWithIndicatorCursorAutoAndAWave)
{
    struct Case {
        bool learnOn, cursorAuto, waveReceived, advances;
    };
    // The first case meets all three conditions; the others each lack one. With cursor auto off,
    // for example, row 5 stays current, nothing is sent and an indicator that was on goes out.
    const Case cases[] = {
        {true, true, true, true},    {false, true, true, false},
        {true, false, true, false},  {true, true, false, false},
    };
    for (const Case& c : cases) {
        table.SetRow(5);
        controls.LearnOn = c.learnOn;
        controls.ckCursor = c.cursorAuto;
        controls.WaveReceived = c.waveReceived;
        host.sent.clear();
        control.OnTransMode();
        EXPECT_EQ(table.Row(), c.advances ? 6 : 5);
        EXPECT_EQ(controls.LearnOn, c.advances);
        EXPECT_EQ(host.sent, c.advances ? std::vector<std::string>{"A"} : std::vector<std::string>{});
    }
}

TEST_F(LearningControlTest, AnalyzeModeShowsLearningOnAndForgetsTheWave)
{
    Feed({{560, 1120}});
    ASSERT_TRUE(controls.WaveReceived);
    control.OnAnalyzeMode();
    EXPECT_TRUE(controls.LearnOn);
    EXPECT_FALSE(controls.WaveReceived);
}

TEST_F(LearningControlTest, AdvanceReopensTheIntakeOnTheNextRow)
{
    wave.DataEnd = 36;
    wave.RepeatStart = 34;
    wave.RepeatCount = 6;
    // Row 249 is the last one with a row after it, so the move to 250 must still go through
    // without the end notice.
    table.SetRow(249);
    control.AdvanceAfterLearn();
    EXPECT_EQ(host.sent, (std::vector<std::string>{"A"}));
    EXPECT_EQ(wave.DataEnd, 0);
    EXPECT_EQ(wave.RepeatStart, 0);
    EXPECT_EQ(wave.RepeatCount, 0);
    EXPECT_EQ(table.Row(), 250);
    EXPECT_TRUE(controls.LearnOn);
    EXPECT_TRUE(host.messages.empty());
}

// After row 250 every further press would replace it: learning ends there.
TEST_F(LearningControlTest, LearningEndsWithANoticeAfterTheLastRow)
{
    controls.LearnOn = true;
    table.SetRow(250);
    control.AdvanceAfterLearn();
    EXPECT_TRUE(host.sent.empty());
    EXPECT_FALSE(controls.LearnOn);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("250"), std::string::npos);
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Information);
    EXPECT_EQ(table.Row(), 250);
}

// A run from a row with a code onward: asked once; Yes clears the Comments
// of each row that gets a new code, No keeps them, Cancel learns nothing.
TEST_F(LearningControlTest, LearningOverCodesAsksOnceAndClearsTheirCommentsUnlessKept)
{
    struct Case {
        MsgAnswer answer;
        std::string comments;  // of the rows learned over
    };
    for (const Case& c : {Case{MsgAnswer::Yes, ""}, Case{MsgAnswer::No, "PIC-MODE"}}) {
        SCOPED_TRACE(c.comments);
        // With every row filled there is no empty row to jump to, so learning starts at the
        // cursor's row 248. The refill also restores the Comments that the Yes pass cleared.
        for (int row = 1; row <= kTableRows; ++row) {
            Learned(row, "1", "KASEIKYO");
            table.SetCell(ColComments, row, "PIC-MODE");
        }
        host.messages.clear();
        host.sent.clear();
        controls.LearnOn = false;
        table.SetRow(248);
        host.answer = c.answer;
        control.pnlAnalyzeClick();
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(host.sent, (std::vector<std::string>{"A"}));
        for (const int row : {248, 249, 250}) {
            EXPECT_EQ(table.Row(), row);
            Feed({{9000, 13500}, {560, 1120}, {560, 2250}, {560, 40000}});
            control.AnalyzeSummaryLine("Ave.  Freq:40.0kHz");
            EXPECT_EQ(table.Cell(ColCarry, row), "40.0kHz");
            EXPECT_EQ(table.Cell(ColComments, row), c.comments);
            // The row before: 247 lies outside the run and keeps its Comments whatever the answer,
            // while 248 and 249 were learned in an earlier pass of this loop.
            EXPECT_EQ(table.Cell(ColComments, row - 1), row == 248 ? "PIC-MODE" : c.comments);
            // Moves from 248 to 249 and from 249 to 250; on 250 it ends learning with the notice.
            control.OnTransMode();
        }
        EXPECT_EQ(host.messages.size(), 2u);  // the question and the end at row 250
        EXPECT_FALSE(controls.LearnOn);
    }
    host.messages.clear();
    host.sent.clear();
    table.SetRow(248);
    host.answer = MsgAnswer::Cancel;
    control.pnlAnalyzeClick();
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_TRUE(host.sent.empty());
    EXPECT_FALSE(controls.LearnOn);
}

// Empty rows ahead: nothing to ask, and Comments typed before learning stay.
TEST_F(LearningControlTest, LearningIntoEmptyRowsAsksNothing)
{
    Learned(1);
    // Text in Comments alone does not make a row learned: row 2 still counts as empty, so the
    // start goes there and asks nothing.
    table.SetCell(ColComments, 2, "POWER");
    control.pnlAnalyzeClick();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(table.Row(), 2);
    Feed({{9000, 13500}, {560, 1120}, {560, 2250}, {560, 40000}});
    control.AnalyzeSummaryLine("Ave.  Freq:40.0kHz");
    EXPECT_EQ(table.Cell(ColComments, 2), "POWER");
}

TEST_F(LearningControlTest, CodeCheckWalksTheLearnedRowsSkippingDashes)
{
    // Row 3 gets a dash in Frames, which leaves it out of the check. From 1 the cursor goes to 2,
    // then past 3 to 4 and 5; row 6 is not learned, so the walk returns to 1.
    for (int row = 1; row <= 5; ++row)
        Learned(row, row == 3 ? " - " : "1");
    controls.ckCodeCheck = true;
    table.SetRow(1);
    std::vector<int> rows{table.Row()};
    for (int i = 0; i < 4; ++i) {
        control.AdvanceAfterLearn();
        rows.push_back(table.Row());
    }
    EXPECT_EQ(rows, (std::vector<int>{1, 2, 4, 5, 1}));
}

TEST_F(LearningControlTest, CodeCheckStaysOnTheLastRow)
{
    Learned(249);
    table.SetCell(ColFrames, 250, "");
    controls.ckCodeCheck = true;
    // From 250 there is no next row to look at, so the cursor stays there instead of going back to
    // the top, even though the row's Frames cell is empty.
    table.SetRow(250);
    control.AdvanceAfterLearn();
    EXPECT_EQ(table.Row(), 250);
    table.SetRow(249);
    control.AdvanceAfterLearn();
    EXPECT_EQ(table.Row(), 1);  // row 250 is not learned: back to the top

    table.SetCell(ColFrames, 250, "-");  // left out, but there is no row after it
    table.SetRow(249);
    control.AdvanceAfterLearn();
    EXPECT_EQ(table.Row(), 250);
}

TEST_F(LearningControlTest, ACodeCheckMismatchKeepsTheRowForAnotherTry)
{
    for (int row = 1; row <= 5; ++row)
        Learned(row);
    controls.ckCodeCheck = true;
    table.SetRow(4);
    // The capture sits in slot 0 and belongs to row 4, whose stored text is "Code: 4". "Code: 99"
    // differs from it, which gives the chord and sets the retry flag.
    wave.CurrentSlot = 0;
    wave.Slots[0].SlotRow = 4;
    control.ShowDecodeResult(0, "Code: 99");
    EXPECT_TRUE(controls.CodeCheckRetry);
    EXPECT_EQ(host.sounds, (std::vector<Sound>{Sound::Chord}));

    // The first advance only uses up the retry flag and keeps row 4 for another press; the second
    // finds the flag cleared and goes on to row 5.
    control.AdvanceAfterLearn();
    EXPECT_EQ(table.Row(), 4);
    EXPECT_FALSE(controls.CodeCheckRetry);
    control.AdvanceAfterLearn();
    EXPECT_EQ(table.Row(), 5);
}

TEST_F(LearningControlTest, CheckingCodeCheckOnAnEmptyRowGoesToTheTop)
{
    Learned(1);
    table.SetCursor(ColResult, 9);
    controls.ckCodeCheck = true;
    control.ckCodeCheckClick();
    EXPECT_EQ(table.Row(), 1);
    EXPECT_EQ(table.Col(), ColCarry);

    table.SetCursor(ColResult, 1);  // a learned row stays
    control.ckCodeCheckClick();
    EXPECT_EQ(table.Row(), 1);
    EXPECT_EQ(table.Col(), ColResult);

    table.SetCursor(ColResult, 9);  // clearing the box does nothing
    controls.ckCodeCheck = false;
    control.ckCodeCheckClick();
    EXPECT_EQ(table.Row(), 9);
}

TEST_F(LearningControlTest, AnRfIdReplyIsStoredAndTheCursorMovesDown)
{
    const std::string reply = "Tm:KORVEX-RF d:1234";
    // Row 12 stands for the rows with one below them; at 250 the reply is stored just the same but
    // the cursor has nowhere to go.
    for (const int row : {12, 250}) {
        table.SetRow(row);
        control.StoreRfIdResult(reply);
        EXPECT_EQ(table.Cell(ColResult, row), reply);
        EXPECT_EQ(table.Row(), row == 250 ? 250 : row + 1);
    }
    EXPECT_EQ(host.sounds, (std::vector<Sound>{Sound::Chimes, Sound::Chimes}));
    EXPECT_TRUE(document.Modified());  // the Result cell is the table's like any other
    EXPECT_EQ(table.Record(12), CodeRecord{});
}

TEST_F(LearningControlTest, AnRfIdReplyInCodeCheckIsCompared)
{
    const std::string reply = "Tm:KORVEX-RF d:1234";
    // Rows 1 and 2 hold the same expected reply and row 3 is not learned, which makes row 2 the
    // end of the walk: a match there sounds Tada and returns to row 1.
    Learned(1, "1", reply);
    Learned(2, "1", reply);
    controls.ckCodeCheck = true;
    struct Case {
        int row;
        std::string line;
        Sound sound;
        int rowAfter;
    };
    const Case cases[] = {
        {1, "Tm:KORVEX-RF d:9999", Sound::Chord, 1},  // mismatch: stay
        {1, reply, Sound::Chimes, 2},
        {2, reply, Sound::Tada, 1},                   // the last learned row
    };
    for (const Case& c : cases) {
        table.SetRow(c.row);
        host.sounds.clear();
        control.StoreRfIdResult(c.line);
        EXPECT_EQ(host.sounds, std::vector<Sound>{c.sound}) << c.line;
        EXPECT_EQ(table.Row(), c.rowAfter) << c.line;
        // In code check the reply is compared and not stored: after the 9999 mismatch row 1 still
        // holds 1234.
        EXPECT_EQ(table.Cell(ColResult, c.row), reply);
    }
}

TEST_F(LearningControlTest, AnRfIdReplyInCodeCheckOnRow250ComparesRow250Again)
{
    const std::string reply = "Tm:KORVEX-RF d:1234";
    Learned(250, "1", reply);
    controls.ckCodeCheck = true;
    table.SetRow(250);
    control.StoreRfIdResult(reply);
    // In the test above Tada came with the return to row 1. Here the cursor stays on 250, and the
    // match sounds Chimes although no row follows.
    EXPECT_EQ(host.sounds, (std::vector<Sound>{Sound::Chimes}));
    EXPECT_EQ(table.Row(), 250);
}

TEST_F(LearningControlTest, TheRfIdBoxSwitchesReadingOnAndOff)
{
    // The handler sends whatever state the box already has, so the box is set before each call.
    controls.ckRF_ID = true;
    control.ckRF_IDClick();
    controls.ckRF_ID = false;
    control.ckRF_IDClick();
    EXPECT_EQ(host.sent, (std::vector<std::string>{"Ri:on", "Ri:off"}));
}

TEST_F(LearningControlTest, NewEmptiesTheTableAndTheWaveState)
{
    Learned(1);
    Learned(250);
    // A record that differs from the default, so that the comparison with CodeRecord{} below fails
    // if New clears only the cells.
    CodeRecord record = table.Record(250);
    record.DataSize = 5;
    table.SetRecord(250, record);
    table.SetCursor(ColResult, 40);
    table.CopyRow();
    // Has to follow the table edits: it clears the modified mark, and with the mark set New would
    // ask before discarding.
    document.Saved("/tmp/remote.csv");
    host.panels[3] = "/tmp/remote.csv";
    log.Append("line");
    wave.CurrentSlot = 1;
    wave.Slots[0].LastIndex = 30;
    wave.Slots[1].LastIndex = 40;
    wave.DataEnd = 36;
    wave.RepeatStart = 34;
    wave.RepeatCount = 6;

    control.New();
    EXPECT_TRUE(host.messages.empty());  // nothing to lose: no question
    for (const int row : {1, 250}) {
        EXPECT_TRUE(table.Cell(ColCarry, row).empty());
        EXPECT_TRUE(table.Cell(ColResult, row).empty());
        EXPECT_EQ(table.Record(row), CodeRecord{});
    }
    EXPECT_EQ(table.Row(), 1);
    EXPECT_EQ(table.Col(), ColCarry);
    EXPECT_TRUE(host.log.empty());
    EXPECT_NE(std::find(host.events.begin(), host.events.end(), "clear lanes 2"), host.events.end());
    EXPECT_EQ(wave.Slots[0].LastIndex, 0);
    EXPECT_EQ(wave.Slots[1].LastIndex, 0);
    EXPECT_EQ(wave.CurrentSlot, 2);
    EXPECT_EQ(wave.DataEnd, 0);
    EXPECT_EQ(wave.RepeatStart, 0);
    EXPECT_EQ(wave.RepeatCount, 0);
    EXPECT_EQ(table.CopySourceRow(), 0);
    EXPECT_EQ(host.copyCaption, "コピー (&Copy)");
    EXPECT_TRUE(host.panels[3].empty());
    EXPECT_TRUE(document.FileName().empty());
    EXPECT_FALSE(document.Modified());
}

TEST_F(LearningControlTest, NewOnAModifiedTableAsksFirst)
{
    // No comes first: it must leave row 1 and the modified mark as they were, and the Yes pass
    // then discards both.
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        Learned(1);
        ASSERT_TRUE(document.Modified());
        host.answer = answer;
        host.messages.clear();
        control.New();
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, "学習情報を新規作成します。画面の学習情報を破棄してよろしいですか？");
        EXPECT_EQ(host.messages[0].caption, "警告");
        EXPECT_EQ(host.messages[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(table.IsEmptyRow(1), answer == MsgAnswer::Yes);
        EXPECT_EQ(document.Modified(), answer == MsgAnswer::No);
    }
}

TEST_F(LearningControlTest, DeleteAsksAndOnlyYesDeletes)
{
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        // Both rows are written again in each pass, so the outcome depends on the answer alone.
        // Yes removes row 1 and moves row 2 up, which puts "second" in row 1.
        Learned(1, "1", "first");
        Learned(2, "1", "second");
        table.SetRow(1);
        host.answer = answer;
        host.messages.clear();
        control.ppDeleteClick();
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, "現在の行を削除して前詰めにします。\nよろしいですか？");
        EXPECT_EQ(host.messages[0].caption, "削除確認");
        EXPECT_EQ(host.messages[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(table.Cell(ColResult, 1), answer == MsgAnswer::Yes ? "second" : "first");
    }
}

}  // namespace
}  // namespace qmx5::testing

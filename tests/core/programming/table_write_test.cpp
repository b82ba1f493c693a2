/*
 * Plays the board's side of a table write by hand: Start, OnAck, OnTimer and OnLinkLost each hand
 * back a TableWriteStep, and the tests check its lines, status, wake time and end. No real port or
 * timer is involved, because time moves only when a test advances the fake clock. The fixture's
 * Run loops over the steps until one carries an end, while Take collects what each step would have
 * sent. Tests that call the writer directly must call Take themselves if they want to look at the
 * sent lines. The last test checks the closing message on its own, without a writer.
 */
#include <gtest/gtest.h>

#include "core/fakes.h"
#include "programming/table_write.h"
#include "support/code_builder.h"

namespace qmx5 {
namespace {

using testing::FakeClock;

// The lines one store of a row takes: 21 code-writing lines and the store.
constexpr std::size_t kLinesPerRow = 22;

// The table, clock and writer are shared by the helpers and the test bodies, and GoogleTest builds
// a new fixture for each test, so no run leaks into the next.
class TableWriterTest : public ::testing::Test {
protected:
    // The carrier depends on the row (row 2 gets 302), so a sent line can be traced to its row.
    // The entry flag starts at 5, so a later 0 in the table shows that the write changed it.
    void Fill(int first, int last)
    {
        for (int row = first; row <= last; ++row)
            testing::PutLearnedRow(table, row, testing::CodeBuilder().Carrier(300 + row).EntryFlag(5), "38.0kHz", "");
    }

    // Plays a board that acknowledges every store (except slot `silentSlot`,
    // whose acknowledgement never comes) until the run ends.
    TableWriteEnd Run(TableWriteStep step, int silentSlot = 0)
    {
        // Slots count from 1, so the default silentSlot of 0 matches none and every store is
        // acknowledged.
        while (!step.end) {
            Take(step);
            if (writer.Slot() == silentSlot) {
                // Sleeping for exactly the requested time makes a single OnTimer call enough to
                // end the run. Reading wakeInMs relies on a waiting step carrying one.
                clock.Advance(*step.wakeInMs);
                step = writer.OnTimer();
            } else {
                clock.Advance(20);
                step = writer.OnAck();
                // The step returned by OnAck names the slot just confirmed, not the next one, so
                // the last slot is recorded too, even though its step already has an end.
                acknowledged.push_back(*step.acknowledged);
            }
        }
        // The loop leaves before taking the step that ends the run, so it is taken here. Without
        // this, lines sent along with the end would go unnoticed.
        Take(step);
        return *step.end;
    }

    void Take(const TableWriteStep& step)
    {
        sent.insert(sent.end(), step.lines.begin(), step.lines.end());
        if (!step.status.empty())
            statuses.push_back(step.status);
    }

    std::vector<std::string> Stores() const
    {
        std::vector<std::string> stores;
        for (const auto& line : sent)
            if (line.rfind("Tws:", 0) == 0)
                stores.push_back(line);
        return stores;
    }

    LearnTable table;
    FakeClock clock;
    // Built from the two members above, so it stays below them: members are initialised in the
    // order of declaration.
    TableWriter writer{table, clock};
    std::vector<std::string> sent;
    std::vector<std::string> statuses;
    // Filled only by Run, one slot number per acknowledgement.
    std::vector<int> acknowledged;
};

TEST_F(TableWriterTest, AllRowsFilledStoresEverySlotInOrderAndReturnsToRowOne)
{
    Fill(1, 250);
    // A cursor far from the start shows that writing all rows begins at row 1 wherever the cursor
    // stands.
    table.SetCursor(ColResult, 77);

    EXPECT_EQ(Run(writer.Start({WriteRange::AllRows, BlankRows::Skip})), TableWriteEnd::Completed);

    ASSERT_EQ(sent.size(), 250 * kLinesPerRow);
    const auto stores = Stores();
    ASSERT_EQ(stores.size(), 250u);
    EXPECT_EQ(stores.front(), "Tws:001");
    EXPECT_EQ(stores[99], "Tws:100");
    EXPECT_EQ(stores.back(), "Tws:250");
    // The status shown for each row is the text of its store line, once per row.
    EXPECT_EQ(statuses, stores);
    // Each row's code comes right before its store.
    EXPECT_EQ(sent[kLinesPerRow], "Twf:000");
    // Index 22 is the first line of row 2 and index 23 its carrier line: 300 + 2 = 302.
    EXPECT_EQ(sent[kLinesPerRow + 1], "Twc:302");
    EXPECT_EQ(table.Row(), 1);
    EXPECT_EQ(table.Col(), ColCarry);
    // Fill set this flag to 5; writing a filled row leaves 0 in the table.
    EXPECT_EQ(table.Record(250).EntryFlag, 0);
    EXPECT_EQ(acknowledged.size(), 250u);
    EXPECT_FALSE(writer.Running());
}

TEST_F(TableWriterTest, SkippingBlankRowsStoresOnlyTheFilledOnes)
{
    Fill(1, 3);
    Fill(9, 9);

    EXPECT_EQ(Run(writer.Start({WriteRange::AllRows, BlankRows::Skip})), TableWriteEnd::Completed);

    // Rows keep their own slot numbers: row 9 goes to slot 9 and does not move up to slot 4.
    EXPECT_EQ(Stores(), (std::vector<std::string>{"Tws:001", "Tws:002", "Tws:003", "Tws:009"}));
    EXPECT_EQ(table.Record(5).EntryFlag, 0);  // untouched blank row
}

TEST_F(TableWriterTest, DeletingBlankRowsWritesThemWithTheDeleteFlag)
{
    Fill(1, 3);

    EXPECT_EQ(Run(writer.Start({WriteRange::AllRows, BlankRows::Delete})), TableWriteEnd::Completed);

    ASSERT_EQ(Stores().size(), 250u);
    // The first line of row n is at (n - 1) * 22, so 44 is row 3, the last filled one, 66 is row
    // 4, the first blank one, and 5478 is row 250.
    EXPECT_EQ(sent[2 * kLinesPerRow], "Twf:000");
    EXPECT_EQ(sent[3 * kLinesPerRow], "Twf:999");
    EXPECT_EQ(sent[249 * kLinesPerRow], "Twf:999");
    EXPECT_EQ(sent.back(), "Tws:250");
    EXPECT_EQ(table.Record(3).EntryFlag, 0);
    // The delete flag ends up in the table as well as on the line to the board.
    EXPECT_EQ(table.Record(4).EntryFlag, 999);
    EXPECT_EQ(table.Record(250).EntryFlag, 999);
}

TEST_F(TableWriterTest, OneRowFromABlankCursorRowWritesTheNextFilledRowAndStops)
{
    Fill(8, 12);
    table.SetCursor(ColComments, 5);

    EXPECT_EQ(Run(writer.Start({WriteRange::CursorRow, BlankRows::Skip})), TableWriteEnd::Completed);

    // Rows 5 to 7 are blank, so the search moves on to row 8. Rows 9 to 12 are filled too, but one
    // row is all this range writes.
    EXPECT_EQ(Stores(), std::vector<std::string>{"Tws:008"});
    EXPECT_EQ(sent.size(), kLinesPerRow);
    EXPECT_EQ(table.Row(), 8);  // one row: the cursor stays on it
    EXPECT_EQ(table.Col(), ColCarry);
}

TEST_F(TableWriterTest, OneRowFromABlankCursorRowWithDeleteWritesThatRow)
{
    Fill(8, 12);
    table.SetCursor(ColCarry, 5);

    EXPECT_EQ(Run(writer.Start({WriteRange::CursorRow, BlankRows::Delete})), TableWriteEnd::Completed);

    // With Delete a blank row is itself something to write, so there is no search forward to row
    // 8.
    EXPECT_EQ(Stores(), std::vector<std::string>{"Tws:005"});
    EXPECT_EQ(sent.front(), "Twf:999");
}

TEST_F(TableWriterTest, OneRowOnABlankLastRowSendsNothingAndCompletes)
{
    table.SetCursor(ColCarry, 250);
    const TableWriteStep step = writer.Start({WriteRange::CursorRow, BlankRows::Skip});
    // With nothing to send there is no acknowledgement to wait for, so Start itself has to report
    // the end. A caller must check the first step as well.
    ASSERT_TRUE(step.end);
    EXPECT_EQ(*step.end, TableWriteEnd::Completed);
    EXPECT_TRUE(step.lines.empty());
    EXPECT_FALSE(writer.Running());
}

TEST_F(TableWriterTest, MissingAcknowledgementEndsTheRunAfterOneSecondAtThatSlot)
{
    Fill(1, 5);
    // This is 512 ms before the 32-bit counter returns to 0. After 1000 ms it reads 488, so the
    // elapsed time comes out right only as an unsigned difference.
    clock.now = 0xFFFFFE00u;  // the wait spans a wrap of the millisecond counter

    TableWriteStep step = writer.Start({WriteRange::AllRows, BlankRows::Skip});
    step = writer.OnAck();
    ASSERT_EQ(writer.Slot(), 2);
    ASSERT_TRUE(step.wakeInMs);

    clock.Advance(1000);
    step = writer.OnTimer();
    EXPECT_FALSE(step.end);  // a full second may pass
    ASSERT_TRUE(step.wakeInMs);
    // The run ends only once more than 1000 ms have passed, so at exactly 1000 ms one more is
    // asked for.
    EXPECT_EQ(*step.wakeInMs, 1u);

    clock.Advance(1);
    step = writer.OnTimer();
    ASSERT_TRUE(step.end);
    EXPECT_EQ(*step.end, TableWriteEnd::NotAcknowledged);
    EXPECT_TRUE(step.lines.empty());
    EXPECT_EQ(writer.Slot(), 2);
    EXPECT_EQ(table.Row(), 2);  // not back to row 1: the cursor shows where it stopped

    EXPECT_TRUE(writer.OnAck().lines.empty());  // a late "ACK" sends nothing more
}

TEST_F(TableWriterTest, EarlyTimerKeepsWaitingForTheRestOfTheSecond)
{
    Fill(1, 1);
    writer.Start({WriteRange::AllRows, BlankRows::Skip});
    clock.Advance(300);
    const TableWriteStep step = writer.OnTimer();
    EXPECT_FALSE(step.end);
    ASSERT_TRUE(step.wakeInMs);
    // The whole wait is 1001 ms, and 1001 - 300 = 701 remain. An early timer shortens the next
    // wake and does not restart the wait.
    EXPECT_EQ(*step.wakeInMs, 701u);
}

TEST_F(TableWriterTest, MissingAcknowledgementInTheMiddleStopsThereWithNothingAfter)
{
    Fill(1, 10);
    // Slots 1 to 3 are acknowledged and slot 4 stays silent. Its store has been sent by then, so
    // it is the last in the list but missing from the acknowledged ones.
    EXPECT_EQ(Run(writer.Start({WriteRange::AllRows, BlankRows::Skip}), 4), TableWriteEnd::NotAcknowledged);
    EXPECT_EQ(Stores().back(), "Tws:004");
    EXPECT_EQ(acknowledged, (std::vector<int>{1, 2, 3}));
}

TEST_F(TableWriterTest, ALostLinkEndsTheRunAtOnceAtTheAwaitedSlot)
{
    Fill(1, 10);
    Take(writer.Start({WriteRange::AllRows, BlankRows::Skip}));
    Take(writer.OnAck());
    // The clock has not moved since the last store, so this end cannot come from the timeout.
    const TableWriteStep step = writer.OnLinkLost();
    ASSERT_TRUE(step.end);
    EXPECT_EQ(*step.end, TableWriteEnd::NotAcknowledged);
    EXPECT_TRUE(step.lines.empty());
    EXPECT_FALSE(writer.Running());
    EXPECT_EQ(writer.Slot(), 2);
    // Nothing more comes of the run, neither from a late timer nor a second loss.
    clock.Advance(2000);
    // The end is reported once; later events on a finished run return a step without one.
    EXPECT_FALSE(writer.OnTimer().end);
    EXPECT_FALSE(writer.OnLinkLost().end);
}

TEST_F(TableWriterTest, CancelDuringAWaitCompletesThatRowAndSendsNoFurtherRow)
{
    Fill(1, 20);
    TableWriteStep step = writer.Start({WriteRange::AllRows, BlankRows::Skip});
    // Acknowledges rows 1 to 9, which leaves the store of row 10 waiting.
    while (writer.Slot() < 10)
        step = writer.OnAck();
    sent.clear();

    // A stop is only noted here. The board may already be storing row 10, so the run ends when
    // that row is acknowledged or its wait runs out.
    writer.RequestStop();
    clock.Advance(900);
    step = writer.OnTimer();
    EXPECT_FALSE(step.end);  // the wait of row 10 runs on
    step = writer.OnAck();

    ASSERT_TRUE(step.end);
    EXPECT_EQ(*step.end, TableWriteEnd::Stopped);
    EXPECT_EQ(*step.acknowledged, 10);
    EXPECT_TRUE(step.lines.empty());
    // The cursor stays on the last row written; only a completed run over all rows takes it back
    // to row 1.
    EXPECT_EQ(table.Row(), 10);
}

// Only the cursor row is written; a Cancel before its ACK still ends the
// run as stopped, as it does for all rows.
TEST_F(TableWriterTest, CancelBeforeTheAckOfTheOneRowReportsTheStop)
{
    Fill(1, 20);
    table.SetCursor(ColCarry, 5);
    Take(writer.Start({WriteRange::CursorRow, BlankRows::Skip}));
    writer.RequestStop();
    const TableWriteStep step = writer.OnAck();
    ASSERT_TRUE(step.end);
    EXPECT_EQ(*step.end, TableWriteEnd::Stopped);
    EXPECT_EQ(*step.acknowledged, 5);
    EXPECT_EQ(Stores(), std::vector<std::string>{"Tws:005"});
}

TEST_F(TableWriterTest, CancelThenNoAcknowledgementReportsTheUnstoredSlot)
{
    Fill(1, 20);
    writer.Start({WriteRange::AllRows, BlankRows::Skip});
    writer.RequestStop();
    clock.Advance(1001);
    // A timeout outranks a requested stop, because the user has to learn that the slot was not
    // confirmed.
    EXPECT_EQ(*writer.OnTimer().end, TableWriteEnd::NotAcknowledged);
}

TEST_F(TableWriterTest, ANewRunStartsWithoutTheOldStopRequest)
{
    Fill(1, 3);
    writer.Start({WriteRange::AllRows, BlankRows::Skip});
    writer.RequestStop();
    // This acknowledgement ends the first run as stopped. Its steps never pass through Take, so
    // the three stores counted below belong to the second run alone.
    writer.OnAck();
    EXPECT_EQ(Run(writer.Start({WriteRange::AllRows, BlankRows::Skip})), TableWriteEnd::Completed);
    EXPECT_EQ(Stores().size(), 3u);
}

TEST(TableWriteEndNotice, ClosingMessagesKeepTheirTextsAndNameAnUnacknowledgedSlot)
{
    // The two trailing spaces are part of the expected text.
    EXPECT_EQ(TableWriteEndNotice(TableWriteEnd::Completed, 3).text, "登録完了しました。  ");
    EXPECT_EQ(TableWriteEndNotice(TableWriteEnd::Completed, 3).caption, "確認");
    EXPECT_EQ(TableWriteEndNotice(TableWriteEnd::Stopped, 3).text, "登録を中止しました。  ");
    EXPECT_EQ(TableWriteEndNotice(TableWriteEnd::Stopped, 3).caption, "確認");
    // Good news carries the information icon; a stop or a silent board, the warning.
    EXPECT_EQ(TableWriteEndNotice(TableWriteEnd::Completed, 3).icon, MsgIcon::Information);
    EXPECT_EQ(TableWriteEndNotice(TableWriteEnd::Stopped, 3).icon, MsgIcon::Warning);
    EXPECT_EQ(TableWriteEndNotice(TableWriteEnd::NotAcknowledged, 7).icon, MsgIcon::Warning);
    const auto missing = TableWriteEndNotice(TableWriteEnd::NotAcknowledged, 7);
    // The slot appears with three digits, as in the store line, and the text must not contain the
    // words of the success message.
    EXPECT_NE(missing.text.find("007"), std::string::npos);
    EXPECT_EQ(missing.text.find("登録完了"), std::string::npos);
}

}  // namespace
}  // namespace qmx5

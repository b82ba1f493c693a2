// The learning table's row operations and its cursor.
#include <gtest/gtest.h>

#include <set>

#include "table/learn_table.h"
#include "support/code_builder.h"

namespace qmx5 {
namespace {

// Fills entry `row` so that every cell and record field says which entry it was.
void FillEntry(LearnTable& table, int row, int tag)
{
    CodeRecord record = testing::CodeBuilder().EntryFlag(tag).Carrier(tag * 10).DataSize(2).Repeat(1);
    record.PatternHigh[15] = tag;
    record.PatternWidth[0] = tag;
    record.Data[511] = static_cast<std::uint8_t>(tag);
    testing::PutLearnedRow(table, row, record, std::to_string(tag) + ".0kHz");
    table.SetCell(ColComments, row, "button " + std::to_string(tag));
    table.SetCell(ColResult, row, "Code: " + std::to_string(tag));
}

// The tag of the entry on `row`, checked in every cell and field; 0 for an
// empty entry, -1 when cells and record disagree.
int TagOf(const LearnTable& table, int row)
{
    const CodeRecord& record = table.Record(row);
    if (table.Cell(ColCarry, row).empty())
        return table.Cell(ColResult, row).empty() && record == CodeRecord{} ? 0 : -1;
    const int tag = std::stoi(table.Cell(ColCarry, row));
    const bool same = table.Cell(ColComments, row) == "button " + std::to_string(tag)
        && table.Cell(ColResult, row) == "Code: " + std::to_string(tag) && record.EntryFlag == tag
        && record.Carrier == tag * 10 && record.PatternHigh[15] == tag && record.PatternWidth[0] == tag
        && record.Data[511] == static_cast<std::uint8_t>(tag);
    return same ? tag : -1;
}

class LearnTableTest : public ::testing::Test {
protected:
    // Entry n carries tag n on every row.
    void FillAll()
    {
        for (int row = 1; row <= kTableRows; ++row)
            FillEntry(table, row, row);
    }
    LearnTable table;
};

TEST_F(LearnTableTest, StartsOnRow1Column1WithNumberedEmptyEntries)
{
    EXPECT_EQ(table.Row(), 1);
    EXPECT_EQ(table.Col(), ColCarry);
    EXPECT_EQ(table.Cell(ColNo, 1), "001");
    EXPECT_EQ(table.Cell(ColNo, 250), "250");
    EXPECT_EQ(table.CopySourceRow(), 0);
}

TEST_F(LearnTableTest, DeleteMovesTheEntriesBelowUp)
{
    for (const int row : {1, 100, 250}) {
        FillAll();
        table.SetRow(row);
        table.DeleteRow();
        for (int r = 1; r < kTableRows; ++r)
            ASSERT_EQ(TagOf(table, r), r < row ? r : r + 1) << "delete " << row << ", row " << r;
        EXPECT_EQ(TagOf(table, kTableRows), 0);
        EXPECT_EQ(table.Row(), row);
        EXPECT_EQ(table.Cell(ColNo, 100), "100");  // the numbers never move
    }
}

TEST_F(LearnTableTest, InsertMovesTheEntriesDownAndLosesTheLast)
{
    for (const int row : {1, 100, 250}) {
        FillAll();
        table.SetRow(row);
        table.InsertRow();
        for (int r = 1; r <= kTableRows; ++r)
            ASSERT_EQ(TagOf(table, r), r < row ? r : r == row ? 0 : r - 1) << "insert " << row << ", row " << r;
        EXPECT_EQ(table.Row(), row);
    }
}

TEST_F(LearnTableTest, PasteCopiesTheSourceAsItIsWhenPasting)
{
    FillEntry(table, 5, 5);
    table.SetRow(9);
    table.PasteRow();  // nothing copied yet
    EXPECT_EQ(TagOf(table, 9), 0);

    table.SetRow(5);
    table.CopyRow();
    EXPECT_EQ(table.CopySourceRow(), 5);
    table.PasteRow();  // onto itself: nothing
    EXPECT_EQ(TagOf(table, 5), 5);

    FillEntry(table, 5, 55);  // changed after the copy
    table.SetRow(9);
    table.PasteRow();
    EXPECT_EQ(TagOf(table, 9), 55);
    EXPECT_EQ(table.Record(9), table.Record(5));
    table.SetRow(10);
    table.PasteRow();  // the source stays for more pastes
    EXPECT_EQ(TagOf(table, 10), 55);
}

TEST_F(LearnTableTest, TheCopySourceIsARowNotAnEntry)
{
    FillAll();
    table.SetRow(10);
    table.CopyRow();
    table.SetRow(3);
    table.DeleteRow();
    EXPECT_EQ(table.CopySourceRow(), 10);
    table.SetRow(200);
    table.PasteRow();
    EXPECT_EQ(TagOf(table, 200), 11);
}

TEST_F(LearnTableTest, ClearAllEmptiesEveryEntry)
{
    FillAll();
    table.ClearAll();
    for (int row = 1; row <= kTableRows; ++row)
        ASSERT_EQ(TagOf(table, row), 0) << row;
    EXPECT_EQ(table.Cell(ColNo, 17), "017");
}

TEST_F(LearnTableTest, GoToNextEmptyRowNeverTestsRow250)
{
    struct Case {
        int from;
        std::set<int> empty;
        int row, col;
        bool found;
    };
    const Case cases[] = {
        {1, {1}, 1, ColCarry, true},          // a blank current row is kept
        {1, {7, 9}, 7, ColCarry, true},
        {8, {7, 9}, 9, ColCarry, true},       // rows above the cursor are not tested
        {1, {249}, 249, ColCarry, true},
        {1, {250}, 1, ColResult, false},      // only 250 is blank: the cursor stays
        {250, {250}, 250, ColResult, false},
        {10, {3}, 10, ColResult, false},
    };
    for (const Case& c : cases) {
        FillAll();
        for (const int row : c.empty)
            table.SetCell(ColCarry, row, " ");
        table.SetCursor(ColResult, c.from);
        int focus = 0;
        table.onFocusRequested = [&] { ++focus; };
        EXPECT_EQ(table.GoToNextEmptyRow(), c.found) << c.from;
        EXPECT_EQ(table.Row(), c.row) << c.from;
        EXPECT_EQ(table.Col(), c.col) << c.from;
        EXPECT_EQ(focus, c.found ? 1 : 0) << c.from;
    }
}

TEST_F(LearnTableTest, ObserversSeeEveryChangedRow)
{
    FillAll();
    std::set<int> changed;
    table.onRowChanged = [&](int row) { changed.insert(row); };
    table.SetRow(248);
    table.DeleteRow();
    EXPECT_EQ(changed, (std::set<int>{248, 249, 250}));

    changed.clear();
    table.InsertRow();
    EXPECT_EQ(changed, (std::set<int>{248, 249, 250}));

    changed.clear();
    table.CopyRow();
    table.SetRow(3);
    table.PasteRow();
    EXPECT_EQ(changed, (std::set<int>{3}));

    changed.clear();
    table.ClearAll();
    EXPECT_EQ(changed.size(), 250u);
}

}  // namespace
}  // namespace qmx5

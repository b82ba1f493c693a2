/*
 * Checks the table of captured pulses: column 0 holds the pulse index, columns 1 to 4 belong to
 * slot 0 and columns 5 to 8 to slot 1. The grid works on the test's WaveBuffer, so a pulse is
 * stored there first and then shown by its index, which lands on row index + 1. Clearing a slot
 * changes both sides, since it empties cells and resets LastIndex in the buffer. Clicks on a
 * pattern number produce statistics that stay until another pattern is chosen or the grid is
 * cleared.
 */
#include "wave/wave_data_grid.h"

#include <gtest/gtest.h>

#include "core/wave/wave_fixture.h"

namespace qmx5 {
namespace {

class WaveDataGridTest : public ::testing::Test {
protected:
    // Fills the slot's columns as the wave intake does: clear, then pulse by pulse.
    void Capture(int slot, std::initializer_list<Pulse> pulses, std::initializer_list<int> symbols)
    {
        // The clear has to come before FillSlot because it sets LastIndex back to 0, which would
        // undo the index of the new capture.
        grid.ClearWaveGrid(slot);
        testing::FillSlot(wave, slot, pulses);
        int k = 0;
        // FillSlot gave the pulses symbol 0, so the real ones are written over it. The count k
        // also sets how many rows are shown, so both lists need the same length.
        for (int symbol : symbols)
            wave.Slots[slot].Symbols[k++] = symbol;
        for (int i = 0; i < k; ++i)
            grid.ShowPulseInGrid(slot, i);
    }
    WaveBuffer wave;
    WaveDataGrid grid{wave};
};

TEST_F(WaveDataGridTest, HeadingsAndPulseIndexColumn)
{
    const char* headings[] = {" Wno", " High", " Width", " Pno", "Logic", " High", " Width", " Pno", "Logic"};
    for (int col = 0; col < 9; ++col)
        EXPECT_EQ(grid.Cell(col, 0), headings[col]);
    EXPECT_EQ(grid.Cell(0, 1), "    0");
    EXPECT_EQ(grid.Cell(0, 512), "  511");
    EXPECT_EQ(grid.Cell(1, 1), "");
}

// Slot 1 starts at column 5, so pulse 0 fills columns 5 to 7 of row 1. The current cell moves to
// the first column of the pulse shown.
TEST_F(WaveDataGridTest, PulseOfSlotOneFillsItsColumnsAndBecomesCurrent)
{
    Capture(1, {{560, 1120}}, {0});
    EXPECT_EQ(grid.Cell(5, 1), "     560");
    EXPECT_EQ(grid.Cell(6, 1), "    1120");
    EXPECT_EQ(grid.Cell(7, 1), "   0");
    EXPECT_EQ(grid.Cell(1, 1), "");
    EXPECT_EQ(grid.Col(), 5);
    EXPECT_EQ(grid.Row(), 1);
}

TEST_F(WaveDataGridTest, IndexBeyondTheGridIsIgnored)
{
    // Index 512 would need row 513, one past the last row, which holds pulse 511.
    wave.Slots[0].Pulses[512] = {1, 2};
    grid.ShowPulseInGrid(0, 512);
    EXPECT_EQ(grid.Row(), 1);
}

TEST_F(WaveDataGridTest, ClearingOneSlotKeepsTheOther)
{
    Capture(0, {{560, 1120}, {1690, 2250}}, {0, 1});
    Capture(1, {{600, 1200}, {600, 1200}}, {0, 0});
    // Puts text into column 4, row 2, so that the clear has a logic cell to empty as well.
    grid.SetLogicCell(0, 1, "   1");
    grid.ClearWaveGrid(0);
    // The two cells are joined, so the result is empty just when both of them are.
    for (int col = 1; col <= 4; ++col)
        EXPECT_EQ(grid.Cell(col, 1) + grid.Cell(col, 2), "") << col;
    EXPECT_EQ(grid.Cell(5, 2), "     600");
    EXPECT_EQ(wave.Slots[0].LastIndex, 0);
    EXPECT_EQ(wave.Slots[1].LastIndex, 1);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_EQ(grid.Row(), 1);

    grid.ClearWaveGrid(1);
    EXPECT_EQ(grid.Cell(5, 1), "");
    EXPECT_EQ(wave.Slots[1].LastIndex, 0);
    EXPECT_EQ(grid.Col(), 5);
}

TEST_F(WaveDataGridTest, ShorterCaptureLeavesNoRowsOfTheLongerOne)
{
    // Five rows are filled and then three. Rows 4 and 5 would still show old pulses if the second
    // clear did not reach to the end of the longer capture.
    Capture(0, {{1, 10}, {2, 20}, {3, 30}, {4, 40}, {5, 50}}, {0, 1, 2, 3, 4});
    Capture(0, {{6, 60}, {7, 70}, {8, 80}}, {0, 1, 2});
    EXPECT_EQ(grid.Cell(1, 3), "       8");
    EXPECT_EQ(grid.Cell(1, 4), "");
    EXPECT_EQ(grid.Cell(3, 5), "");
    EXPECT_EQ(grid.ListedPulses(0).size(), 3u);
}

// Pattern 2 stands on pulses 1, 3, 4 and 5. Pulse 5 is the last one and is left out, otherwise its
// 500 and 40000 would become the smallest high time and the largest width. The rest gives 540 to
// 600 and 1650 to 1700.
TEST_F(WaveDataGridTest, PnoClickShowsExtremesOfThePatternWithoutTheLastPulse)
{
    Capture(0, {{560, 1120}, {600, 1690}, {580, 2250}, {540, 1700}, {590, 1650}, {500, 40000}},
            {0, 2, 1, 2, 2, 2});
    grid.SelectCell(3, 2);
    EXPECT_EQ(grid.Stats(), (PatternStats{"   2", "     540", "     600", "    1650", "    1700"}));
    EXPECT_EQ(grid.Col(), 3);
    EXPECT_EQ(grid.Row(), 2);
}

// As plain digit strings "10500" sorts before "9000", so the extremes must be compared as numbers.
// The closing {1, 1} is the last pulse and does not count.
TEST_F(WaveDataGridTest, ExtremesAreNumericAcrossDigitCounts)
{
    Capture(1, {{9000, 12000}, {10500, 9500}, {1, 1}}, {3, 3, 3});
    grid.SelectCell(7, 1);
    EXPECT_EQ(grid.Stats(), (PatternStats{"   3", "    9000", "   10500", "    9500", "   12000"}));
}

// A click that yields no pattern still moves the current cell, here to row 10, while the
// statistics keep the values of the earlier click.
TEST_F(WaveDataGridTest, OtherColumnsAndEmptyCellsLeaveTheStatistics)
{
    Capture(0, {{560, 1120}, {560, 1120}, {1690, 2250}}, {0, 0, 1});
    grid.SelectCell(3, 1);
    const PatternStats shown = grid.Stats();
    ASSERT_EQ(shown.Hmin, "     560");
    grid.SelectCell(1, 1);   // a " High" cell
    grid.SelectCell(7, 1);   // slot 1's " Pno", empty
    grid.SelectCell(3, 10);  // empty row
    EXPECT_EQ(grid.Stats(), shown);
    EXPECT_EQ(grid.Row(), 10);
}

// Leaving out the last pulse removes the sole row of pattern 1. The pattern number is still shown,
// with the four results empty.
TEST_F(WaveDataGridTest, PatternWithoutRowsEmptiesTheResults)
{
    Capture(0, {{560, 1120}, {560, 1120}, {1690, 2250}}, {0, 0, 1});
    grid.SelectCell(3, 3);  // pattern 1 is only on the last pulse
    EXPECT_EQ(grid.Stats(), (PatternStats{"   1", "", "", "", ""}));
}

TEST_F(WaveDataGridTest, ClearEmptiesTheStatistics)
{
    Capture(0, {{560, 1120}, {560, 1120}}, {0, 0});
    grid.SelectCell(3, 1);
    grid.ClearWaveGrid(2);
    EXPECT_EQ(grid.Stats(), PatternStats{});
}

// The logic column of slot 1 is 1 + 4 + 3 = 8, and pulse 4 stands on row 5.
TEST_F(WaveDataGridTest, LogicCellGoesIntoTheSlotsFourthColumn)
{
    grid.SetLogicCell(1, 4, "   1");
    EXPECT_EQ(grid.Cell(8, 5), "   1");
}

// A width of 0 ends the list, so the third pulse is not reached although it holds real data.
TEST_F(WaveDataGridTest, ListedPulsesEndAtTheFirstZeroWidth)
{
    Capture(0, {{560, 1120}, {0, 0}, {560, 1120}}, {0, 1, 0});
    const std::vector<Pulse> listed = grid.ListedPulses(0);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].High, 560);
    EXPECT_EQ(listed[0].Width, 1120);
}

TEST_F(WaveDataGridTest, ObserversSeeChangedCellsAndCurrentCell)
{
    int cellCalls = 0, lastRow = 0;
    std::pair<int, int> current;
    grid.onCellsChanged = [&](int, int, int, int row1) { ++cellCalls; lastRow = row1; };
    grid.onCurrentChanged = [&](int col, int row) { current = {col, row}; };
    Capture(0, {{560, 1120}, {560, 1120}}, {0, 0});
    EXPECT_EQ(current, std::make_pair(1, 2));
    // Capture has already reported cells, so the count restarts here to see the clear alone. That
    // clear reports one range, which ends at row 2, the last one filled.
    cellCalls = 0;
    grid.ClearWaveGrid(0);
    EXPECT_EQ(cellCalls, 1);
    EXPECT_EQ(lastRow, 2);
}

}  // namespace
}  // namespace qmx5

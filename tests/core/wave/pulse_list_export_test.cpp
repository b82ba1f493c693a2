/*
 * Checks the pulse list of both wave slots, first as a string from PulseListText and then as the
 * file ExportPulseList writes. The fixture fills ten table rows and leaves the wave buffer empty.
 * A test then sets pulses or moves the table cursor, and the cursor decides which two rows head
 * the two blocks.
 */
#include "wave/pulse_list_export.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "table/learn_table.h"
#include "core/wave/wave_fixture.h"

namespace qmx5 {
namespace {

std::string ReadBytes(const std::filesystem::path& path)
{
    // Binary mode keeps the \r\n pairs as they stand in the file, and the stream buffer iterator
    // does not skip white space. A file that cannot be opened reads as an empty string.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

class PulseListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int row = 1; row <= 10; ++row) {
            table.SetCell(ColCarry, row, "38." + std::to_string(row));
            table.SetCell(ColComments, row, "btn" + std::to_string(row));
        }
    }
    WaveBuffer wave;
    LearnTable table;
};

// With the cursor on row 10 the slots go under rows 8 and 9, the two rows just above it. The [L]
// column is the width less the high time: 13500 - 9000 = 4500.
TEST_F(PulseListTest, BothSlotsWithCaptionsHeadingAndPulses)
{
    testing::FillSlot(wave, 0, {{560, 1120}, {1690, 2250}});
    testing::FillSlot(wave, 1, {{9000, 13500}});
    table.SetRow(10);
    EXPECT_EQ(PulseListText(wave, table),
              "38.8,btn8,\r\n"
              "[No.],   [H],   [L],   [W] (uS)\r\n"
              "[000],   560,   560,  1120\r\n"
              "[001],  1690,   560,  2250\r\n"
              "\r\n"
              "38.9,btn9,\r\n"
              "[No.],   [H],   [L],   [W] (uS)\r\n"
              "[000],  9000,  4500, 13500\r\n"
              "\r\n");
}

TEST_F(PulseListTest, CursorOnFirstRowsTakesRowsOneAndTwo)
{
    // Two rows above these cursors would be rows -1, 0 and 1, so the first block is held at row 1.
    for (int cursor : {1, 2, 3}) {
        table.SetRow(cursor);
        const std::string text = PulseListText(wave, table);
        EXPECT_EQ(text.rfind("38.1,btn1,\r\n", 0), 0u) << cursor;
        EXPECT_NE(text.find("\r\n38.2,btn2,\r\n"), std::string::npos) << cursor;
    }
}

TEST_F(PulseListTest, ClearedSlotsStillGetOnePulseLineEach)
{
    // LastIndex is not touched here, yet pulse 0 gets its line. Slot 1 has no data at all and
    // lists zeros.
    wave.Slots[0].Pulses[0] = {560, 1120};
    const std::string text = PulseListText(wave, table);
    EXPECT_EQ(text,
              "38.1,btn1,\r\n[No.],   [H],   [L],   [W] (uS)\r\n[000],   560,   560,  1120\r\n\r\n"
              "38.2,btn2,\r\n[No.],   [H],   [L],   [W] (uS)\r\n[000],     0,     0,     0\r\n\r\n");
}

TEST_F(PulseListTest, FileIsShiftJisAndReplacesAnOldOne)
{
    const auto path = std::filesystem::temp_directory_path() / "qmx5_pulse_list_test.Txt";
    {
        // The old file is longer than the new list, so any bytes left over from it would break the
        // comparison below.
        std::ofstream old(path, std::ios::binary);
        old << std::string(5000, 'x');
    }
    table.SetCell(ColComments, 1, "電源");
    ASSERT_TRUE(ExportPulseList(path.string(), wave, table));
    const std::string bytes = ReadBytes(path);
    const std::string heading = "[No.],   [H],   [L],   [W] (uS)\r\n";
    const std::string empty = "[000],     0,     0,     0\r\n\r\n";
    // The caption's two characters take two bytes each in Shift-JIS. The comma after \xb9 is no
    // hex digit, so it ends the escape.
    EXPECT_EQ(bytes, "38.1,\x93\x64\x8c\xb9,\r\n" + heading + empty + "38.2,btn2,\r\n" + heading + empty);
    std::filesystem::remove(path);
}

TEST_F(PulseListTest, UnwritablePathReportsFailure)
{
    const auto path = std::filesystem::temp_directory_path() / "qmx5_no_such_dir" / "list.Txt";
    EXPECT_FALSE(ExportPulseList(path.string(), wave, table));
}

}  // namespace
}  // namespace qmx5

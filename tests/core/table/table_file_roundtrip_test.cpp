#include <gtest/gtest.h>

#include "core/fakes.h"
#include "core/table/table_file_support.h"
#include "table/cell_entry.h"
#include "table/table_file.h"

namespace qmx5 {
namespace {

using testing::EntryLine;
using testing::kHeaderLine;
using testing::RecordingView;

// A table with every entry filled: texts in ASCII, kanji and half-width
// katakana, all sixteen patterns and even counts up to the full 512.
LearnTable FullTable()
{
    const char* const comments[] = {"テレビ 電源", "ｴｱｺﾝ 冷房 ｵﾝ", "light", "音量＋", "ﾁｬﾝﾈﾙ 12"};
    LearnTable table;
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t limit) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::int32_t>((seed >> 8) % limit);
    };
    for (int row = 1; row <= kTableRows; ++row) {
        table.SetCell(ColCarry, row, std::to_string(300 + row % 100) + ".0kHz");
        table.SetCell(ColFrames, row, row % 2 ? "1" : "3");
        table.SetCell(ColComments, row, comments[row % 5] + std::to_string(row));
        table.SetCell(ColResult, row, "NEC  C:" + std::to_string(row * 7) + " ﾃﾞｰﾀ");
        CodeRecord r;
        r.Carrier = 300 + row % 100;
        r.DataSize = row == 1 ? kRecordData : 2 * next(256);
        r.Repeat = next(r.DataSize + 1);
        for (int k = 0; k < kRecordPatterns; ++k) {
            r.PatternHigh[k] = next(100000);
            r.PatternWidth[k] = next(1000000);
        }
        for (int i = 0; i < r.DataSize; ++i)
            r.Data[i] = static_cast<std::uint8_t>(next(16));
        table.SetRecord(row, r);
    }
    return table;
}

using TableFileRoundTrip = testing::TableFileFolder;

TEST_F(TableFileRoundTrip, FullTableComesBackEqualInEveryCellAndField)
{
    const LearnTable written = FullTable();
    const std::string path = PathOf("full.csv");
    ASSERT_EQ(WriteTableFile(path, written), "");
    LearnTable read;
    RecordingView view;
    ASSERT_EQ(ReadTableFile(path, read, view, view.receiveLog, false), TableReadResult::Read);
    for (int row = 1; row <= kTableRows; ++row) {
        for (int col = ColCarry; col <= ColResult; ++col)
            ASSERT_EQ(read.Cell(col, row), written.Cell(col, row)) << "row " << row << " col " << col;
        ASSERT_EQ(read.Record(row), written.Record(row)) << "row " << row;
    }
    EXPECT_TRUE(view.messages.empty());
}

TEST_F(TableFileRoundTrip, OddCountKeepsItsCountAndGainsTheRepeatedSymbol)
{
    LearnTable written;
    CodeRecord r;
    r.Carrier = 380;
    r.DataSize = 5;
    r.Data = {1, 2, 3, 4, 5};
    written.SetCell(ColCarry, 1, "38.0kHz");
    written.SetRecord(1, r);
    const std::string path = PathOf("odd.csv");
    ASSERT_EQ(WriteTableFile(path, written), "");
    LearnTable read;
    RecordingView view;
    ASSERT_EQ(ReadTableFile(path, read, view, view.receiveLog, false), TableReadResult::Read);
    EXPECT_EQ(read.Record(1).DataSize, 5);
    EXPECT_EQ(std::vector<int>(read.Record(1).Data.begin(), read.Record(1).Data.begin() + 7),
              (std::vector<int>{1, 2, 3, 4, 5, 5, 0}));
}

// A whole table file, Shift-JIS bytes as given, with one code in `row`
// whose text fields are `texts`; every other row empty.
std::string FileWithOneCode(int row, const std::string& texts)
{
    std::string file = kHeaderLine;
    for (int n = 1; n <= kTableRows; ++n) {
        char label[8];
        std::snprintf(label, sizeof label, "[%03d],", n);
        file += n == row ? EntryLine(label, texts, "Twc:380,Twb:002,Twr:000,", "01")
                         : EntryLine(label, ",,,,", "Twc:000,Twb:000,Twr:000,", "");
    }
    return file;
}

TEST_F(TableFileRoundTrip, ShiftJisTextsComeBackByteForByte)
{
    // Kanji, hiragana, full-width signs and half-width katakana ("ﾃﾚﾋﾞ ｵﾝ").
    const std::string carry = "38.0kHz";
    const std::string comment = "\x83\x65\x83\x8C\x83\x72\x81\x40\x93\x64\x8C\xB9 \xC3\xDA\xCB\xDE \xB5\xDD";
    const std::string result = "\x82\xA0\x82\xA2 \xB1\xB2\xB3 NEC";
    const std::string file = FileWithOneCode(2, carry + ",1," + comment + "," + result + ",");
    const std::string path = PathOf("sjis.csv");
    WriteBytes(path, file);
    LearnTable table;
    RecordingView view;
    ASSERT_EQ(ReadTableFile(path, table, view, view.receiveLog, false), TableReadResult::Read);
    EXPECT_EQ(table.Cell(ColComments, 2), "テレビ　電源 ﾃﾚﾋﾞ ｵﾝ");
    EXPECT_EQ(table.Cell(ColResult, 2), "あい ｱｲｳ NEC");
    ASSERT_EQ(WriteTableFile(path, table), "");
    EXPECT_EQ(ReadBytes(path), file);
}

// Bytes that are not Shift-JIS, and characters with two codes (the NEC- and
// the IBM-selected kanji of Windows), come back as they were read: opening
// and saving a file never changes a cell the user did not edit.
TEST_F(TableFileRoundTrip, CellsKeepTheirBytesUntilEdited)
{
    struct Case {
        std::string comment, result;
        std::string shown;  // the Comments cell on the screen
    };
    const Case cases[] = {
        {"\xED\x40\xED\x41", "\xEE\xEF", "纊褜"},     // NEC-selected kanji, and a NEC-selected "ⅰ"
        {"ab\x80\xFF" "cd", "\xA0x", "ab\uFFFD\uFFFDcd"},  // no Shift-JIS at all
        {"abc\x83", "\x83", "abc\uFFFD"},                // a lead byte with nothing after it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const std::string file = FileWithOneCode(3, "38.0kHz,1," + c.comment + "," + c.result + ",");
        const std::string path = PathOf("kept.csv");
        WriteBytes(path, file);
        LearnTable table;
        RecordingView view;
        ASSERT_EQ(ReadTableFile(path, table, view, view.receiveLog, false), TableReadResult::Read);
        EXPECT_EQ(table.Cell(ColComments, 3), c.shown);
        ASSERT_EQ(WriteTableFile(path, table), "");
        EXPECT_EQ(ReadBytes(path), file);

        // The bytes travel with their row, and the same text set again keeps them.
        table.SetCursor(ColCarry, 1);
        table.InsertRow();
        table.SetCell(ColComments, 4, table.Cell(ColComments, 4));
        EXPECT_EQ(table.CellBytes(ColComments, 4), c.comment);
        // So does an edit the user leaves as it was, replacement marks and all.
        EXPECT_TRUE(EnterTypedCell(table, ColComments, 4, c.shown).entered);
        EXPECT_EQ(table.CellBytes(ColComments, 4), c.comment);
        EXPECT_EQ(table.CellBytes(ColResult, 4), c.result);
        // An edited cell is written from its new text.
        table.SetCell(ColComments, 4, "電源");
        EXPECT_EQ(table.CellBytes(ColComments, 4), "\x93\x64\x8C\xB9");
        EXPECT_EQ(table.CellBytes(ColResult, 4), c.result);
    }
}

}  // namespace
}  // namespace qmx5

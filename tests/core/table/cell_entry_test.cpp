// Texts typed into the table's cells: what the table file keeps of them.
#include <gtest/gtest.h>

#include "core/fakes.h"
#include "core/table/table_file_support.h"
#include "table/cell_entry.h"
#include "table/table_document.h"
#include "table/table_file.h"

namespace qmx5 {
namespace {

using testing::RecordingView;
using CellEntry = testing::TableFileFolder;

// Typed, saved and read again, every cell comes back as the table showed it.
TEST_F(CellEntry, ATypedCommaStaysInItsCellThroughTheFile)
{
    LearnTable table;
    table.SetCell(ColCarry, 1, "38.0kHz");
    table.SetCell(ColResult, 1, "Tm:NEC-32A    d:10EF 08F7");
    ASSERT_TRUE(EnterTypedCell(table, ColComments, 1, "Amp, volume up").entered);
    ASSERT_TRUE(EnterTypedCell(table, ColFrames, 2, ",,").entered);
    EXPECT_EQ(table.Cell(ColComments, 1), "Amp， volume up");

    const std::string path = PathOf("t.csv");
    ASSERT_EQ(WriteTableFile(path, table), "");
    LearnTable read;
    RecordingView view;
    ASSERT_EQ(ReadTableFile(path, read, view, view.receiveLog, false), TableReadResult::Read);
    for (const int row : {1, 2}) {
        for (int col = ColCarry; col <= ColResult; ++col)
            EXPECT_EQ(read.Cell(col, row), table.Cell(col, row)) << row << "/" << col;
    }
    EXPECT_EQ(read.Cell(ColFrames, 2), "，，");
}

TEST_F(CellEntry, AnEditMarksTheTableModifiedAndAnUnchangedTextDoesNot)
{
    TableDocument document;
    LearnTable& table = document.Table();
    table.SetCell(ColComments, 3, "TV");
    document.Saved("t.csv");
    bool shown = false;
    document.onModifiedChanged = [&](bool on) { shown = on; };

    EXPECT_TRUE(EnterTypedCell(table, ColComments, 3, "TV").entered);
    EXPECT_FALSE(document.Modified());

    EXPECT_TRUE(EnterTypedCell(table, ColComments, 3, "TV on").entered);
    EXPECT_TRUE(document.Modified());
    EXPECT_TRUE(shown);
}

TEST_F(CellEntry, ATextShiftJisCannotHoldIsRefusedNamingItsCharacters)
{
    TableDocument document;
    LearnTable& table = document.Table();
    table.SetCell(ColComments, 1, "old");
    document.Saved("t.csv");
    const CellEntryResult result = EnterTypedCell(table, ColComments, 1, "café € TV");
    EXPECT_FALSE(result.entered);
    EXPECT_NE(result.message.find("é€"), std::string::npos) << result.message;
    EXPECT_EQ(table.Cell(ColComments, 1), "old");
    EXPECT_FALSE(document.Modified());
    EXPECT_TRUE(EnterTypedCell(table, ColComments, 1, "テレビ ①").entered);
    EXPECT_EQ(table.Cell(ColComments, 1), "テレビ ①");
}

}  // namespace
}  // namespace qmx5

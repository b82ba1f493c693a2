// The table document's modified flag: set by every change the table makes,
// whoever asks for it, and cleared only by New, a file read and a save.
#include <gtest/gtest.h>

#include <functional>

#include "core/fakes.h"
#include "core/table/table_file_support.h"
#include "tool/code_import.h"
#include "programming/wave_edit.h"
#include "table/cell_entry.h"
#include "table/table_document.h"
#include "table/table_file_commands.h"

namespace qmx5 {
namespace {

using testing::RecordingView;

void FillRow(LearnTable& table, int row)
{
    table.SetCell(ColCarry, row, "38.0kHz");
    table.SetCell(ColFrames, row, "1");
    table.SetCell(ColComments, row, "row " + std::to_string(row));
    table.SetCell(ColResult, row, "Code: 01");
    CodeRecord record;
    record.Carrier = 380;
    record.DataSize = 2;
    record.Data[1] = 1;
    table.SetRecord(row, record);
}

struct Change {
    const char* name;
    std::function<void(LearnTable&)> apply;
    bool marks;
};

class TableDocumentTest : public testing::TableFileFolder {
protected:
    // Rows 1..3 hold codes, the cursor is on row 2, and the document is as
    // saved.
    void Prepare()
    {
        for (int row = 1; row <= 3; ++row)
            FillRow(document.Table(), row);
        document.Table().SetCursor(ColComments, 2);
        document.Saved("/remote.csv");
        announced.clear();
    }

    TableDocument document;
    std::vector<bool> announced;
    RecordingView view;

    void SetUp() override
    {
        TableFileFolder::SetUp();
        document.onModifiedChanged = [this](bool on) { announced.push_back(on); };
    }
};

TEST_F(TableDocumentTest, EveryKindOfChangeMarksItAndNothingElseDoes)
{
    WaveEditFields edited;
    edited.carry = "400";
    edited.dataBits = "2";
    edited.high[0] = "560";
    edited.width[0] = "1120";
    edited.pcode = "01";
    LearnedCode imported{"TV", "38.0kHz", "1", "Tm:NEC", CodeRecord{}};
    imported.Record.Carrier = 380;

    const Change changes[] = {
        {"typed cell", [](LearnTable& t) { EnterTypedCell(t, ColComments, 2, "volume"); }, true},
        {"same text typed", [](LearnTable& t) { EnterTypedCell(t, ColComments, 2, "row 2"); }, false},
        {"learned code", [](LearnTable& t) { FillRow(t, 7); }, true},
        {"result only", [](LearnTable& t) { t.SetCell(ColResult, 1, "Tm:KORVEX-RF d:1234"); }, true},
        {"paste", [](LearnTable& t) { t.SetCopySourceRow(1); t.SetRow(9); t.PasteRow(); }, true},
        {"delete", [](LearnTable& t) { t.DeleteRow(); }, true},
        {"insert", [](LearnTable& t) { t.InsertRow(); }, true},
        {"wave editor OK", [&](LearnTable& t) { StoreWaveEdit(t, edited, view); }, true},
        {"import", [&](LearnTable& t) { PutLearnedCodes(t, 10, {imported}); }, true},
        {"cursor move", [](LearnTable& t) { t.SetCursor(ColResult, 100); }, false},
        {"copy", [](LearnTable& t) { t.CopyRow(); }, false},
        {"paste onto itself", [](LearnTable& t) { t.CopyRow(); t.PasteRow(); }, false},
        {"entry flag of a store", [](LearnTable& t) { t.SetEntryFlag(2, 999); }, false},
        {"same record", [](LearnTable& t) { t.SetRecord(2, t.Record(2)); }, false},
    };
    for (const Change& change : changes) {
        Prepare();
        change.apply(document.Table());
        EXPECT_EQ(document.Modified(), change.marks) << change.name;
        EXPECT_EQ(announced, change.marks ? std::vector<bool>{true} : std::vector<bool>{}) << change.name;
    }
}

TEST_F(TableDocumentTest, ASecondChangeIsNotAnnouncedAgain)
{
    Prepare();
    document.Table().SetCell(ColComments, 1, "a");
    document.Table().SetCell(ColComments, 1, "b");
    EXPECT_EQ(announced, std::vector<bool>{true});
}

TEST_F(TableDocumentTest, NewEmptiesTheTableAndForgetsItsFile)
{
    Prepare();
    document.Table().SetCell(ColComments, 1, "edited");
    document.Table().SetCopySourceRow(3);
    document.Reset();
    EXPECT_FALSE(document.Modified());
    EXPECT_EQ(document.FileName(), "");
    EXPECT_TRUE(document.Table().IsEmptyRow(1));
    EXPECT_EQ(document.Table().Record(3), CodeRecord{});
    EXPECT_EQ(document.Table().Row(), 1);
    EXPECT_EQ(document.Table().CopySourceRow(), 0);
    EXPECT_EQ(announced, (std::vector<bool>{true, false}));
}

TEST_F(TableDocumentTest, OnlyASuccessfulSaveClearsTheFlag)
{
    Prepare();
    document.Table().SetCell(ColComments, 1, "edited");
    EXPECT_FALSE(SaveTableFile(PathOf("no/such/folder/t.csv"), 2, document, view, view));
    EXPECT_TRUE(document.Modified());
    EXPECT_EQ(document.FileName(), "/remote.csv");

    const std::string path = PathOf("t.csv");
    EXPECT_TRUE(SaveTableFile(path, 2, document, view, view));
    EXPECT_FALSE(document.Modified());
    EXPECT_EQ(document.FileName(), path);

    // What was saved is what is read: the read table is the unmodified document.
    TableDocument read;
    ASSERT_TRUE(OpenTableFile(path, read, view, view.receiveLog, false));
    EXPECT_FALSE(read.Modified());
    EXPECT_EQ(read.Table().Cell(ColComments, 1), "edited");
}

}  // namespace
}  // namespace qmx5

#include <gtest/gtest.h>

#include "core/fakes.h"
#include "core/table/table_file_support.h"
#include "table/table_file.h"
#include "table/table_file_commands.h"

namespace qmx5 {
namespace {

using testing::EntryLine;
using testing::kHeaderLine;
using testing::RecordingView;

const std::string kGoodFile = kHeaderLine + EntryLine("[001],", "38.0kHz,1,new,,", "Twc:380,Twb:002,Twr:000,", "01");
const std::string kBadFile = kHeaderLine + EntryLine("[001],", "38.0kHz,1,new,,", "Twc:380,Twb:002,Twr:000,", "0X");

struct TableFileCommands : testing::TableFileFolder {
    TableDocument document;
    LearnTable& table = document.Table();
    RecordingView view;

    void SetUp() override
    {
        TableFileFolder::SetUp();
        document.Saved("/previous/table.csv");
        view.panels[3] = "/previous/table.csv";
        table.SetCell(ColCarry, 9, "unsaved");
        table.SetCursor(ColResult, 9);
        table.SetCopySourceRow(9);
        view.copyCaption = "コピー元 009";
    }
    void ExpectNothingChanged() const
    {
        EXPECT_EQ(document.FileName(), "/previous/table.csv");
        EXPECT_EQ(view.panels[3], "/previous/table.csv");
        EXPECT_TRUE(document.Modified());
        EXPECT_EQ(table.Row(), 9);
        EXPECT_EQ(table.CopySourceRow(), 9);
        EXPECT_EQ(view.copyCaption, "コピー元 009");
        EXPECT_TRUE(view.laneClears.empty());
    }
    void ExpectOpened(const std::string& path) const
    {
        EXPECT_EQ(document.FileName(), path);
        EXPECT_FALSE(document.Modified());
        EXPECT_EQ(view.panels[3], path);
        EXPECT_EQ(table.Row(), 1);
        EXPECT_EQ(table.Col(), ColCarry);
        EXPECT_EQ(table.CopySourceRow(), 0);
        EXPECT_EQ(view.copyCaption, "コピー (&Copy)");
        EXPECT_EQ(view.laneClears, std::vector<int>{2});
        EXPECT_EQ(table.Cell(ColComments, 1), "new");
        EXPECT_EQ(table.Cell(ColCarry, 9), "");
    }
};

TEST_F(TableFileCommands, FiltersAreSharedByBothDialogs)
{
    ASSERT_EQ(kTableFileFilters.size(), 4u);
    EXPECT_STREQ(kTableFileFilters[0].text, "ﾃｷｽﾄﾌｧｲﾙ (*.Txt)");
    EXPECT_STREQ(kTableFileFilters[1].text, "ｶﾝﾏ形式ﾃﾞｰﾀﾌｧｲﾙ (*.Csv)");
    EXPECT_STREQ(kTableFileFilters[2].text, "ﾘﾓｺﾝ波形ｲﾒｰｼﾞﾌｧｲﾙ (*.Bmp)");
    EXPECT_STREQ(kTableFileFilters[3].text, "全てのﾌｧｲﾙ (*.*)");
    EXPECT_STREQ(kTableFileFilters[3].pattern, "*.*");
    EXPECT_EQ(kTableFileDialogFilter, 2);
    EXPECT_STREQ(kTableFileDefaultExt, "Csv");
    EXPECT_EQ(TableFileFilterIndex("ﾘﾓｺﾝ波形ｲﾒｰｼﾞﾌｧｲﾙ (*.Bmp)"), 3);
    EXPECT_EQ(TableFileFilterIndex("全てのﾌｧｲﾙ (*.*)"), 4);
    EXPECT_EQ(TableFileFilterIndex("other"), 0);
}

TEST_F(TableFileCommands, OpenAsksOnlyWhileTheTableIsModified)
{
    view.answer = MsgAnswer::No;
    EXPECT_FALSE(ConfirmTableFileOpen(document, view));
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, "現在の学習情報を保存していません\n破棄してよろしいですか？");
    EXPECT_EQ(view.messages[0].caption, "警告");
    EXPECT_EQ(view.messages[0].buttons, MsgButtons::YesNo);
    view.answer = MsgAnswer::Yes;
    EXPECT_TRUE(ConfirmTableFileOpen(document, view));
    document.Saved("/previous/table.csv");
    EXPECT_TRUE(ConfirmTableFileOpen(document, view));
    EXPECT_EQ(view.messages.size(), 2u);
}

TEST_F(TableFileCommands, AnOpenedFileIsTheUnmodifiedDocument)
{
    const std::string path = PathOf("good.csv");
    WriteBytes(path, kGoodFile);
    EXPECT_TRUE(OpenTableFile(path, document, view, view.receiveLog, false));
    ExpectOpened(path);
}

TEST_F(TableFileCommands, OpenStoppedByABadNumberKeepsNameStatusAndCursor)
{
    const std::string path = PathOf("bad.csv");
    WriteBytes(path, kBadFile);
    EXPECT_FALSE(OpenTableFile(path, document, view, view.receiveLog, false));
    ExpectNothingChanged();
    EXPECT_EQ(view.messages.size(), 1u);
}

TEST_F(TableFileCommands, OpenOfAMissingFileChangesNothing)
{
    EXPECT_FALSE(OpenTableFile(PathOf("missing.csv"), document, view, view.receiveLog, false));
    ExpectNothingChanged();
    EXPECT_EQ(table.Cell(ColCarry, 9), "unsaved");
}

TEST_F(TableFileCommands, ReopenAtStartReadsTheRememberedFile)
{
    const std::string path = PathOf("good.csv");
    WriteBytes(path, kGoodFile);
    document.RememberFileName(path);
    EXPECT_TRUE(ReopenTableFile(document, view, view.receiveLog, false));
    ExpectOpened(path);
}

TEST_F(TableFileCommands, ReopenForgetsAFileThatIsGoneOrDeclined)
{
    document.RememberFileName(PathOf("gone.csv"));
    EXPECT_FALSE(ReopenTableFile(document, view, view.receiveLog, false));
    EXPECT_EQ(document.FileName(), "");
    EXPECT_EQ(table.Cell(ColCarry, 9), "unsaved");

    const std::string other = PathOf("other.txt");
    WriteBytes(other, "not a table\r\n");
    document.RememberFileName(other);
    view.answer = MsgAnswer::Cancel;
    EXPECT_FALSE(ReopenTableFile(document, view, view.receiveLog, false));
    EXPECT_EQ(document.FileName(), "");
    EXPECT_TRUE(document.Modified());
}

TEST_F(TableFileCommands, ReopenStoppedByABadNumberKeepsTheName)
{
    const std::string path = PathOf("bad.csv");
    WriteBytes(path, kBadFile);
    document.RememberFileName(path);
    EXPECT_FALSE(ReopenTableFile(document, view, view.receiveLog, false));
    EXPECT_EQ(document.FileName(), path);
    EXPECT_EQ(view.panels[3], "/previous/table.csv");
}

TEST_F(TableFileCommands, ReopenWithoutANameDoesNothing)
{
    document.ForgetFileName();
    EXPECT_FALSE(ReopenTableFile(document, view, view.receiveLog, false));
    EXPECT_EQ(table.Cell(ColCarry, 9), "unsaved");
    EXPECT_EQ(view.logClears, 0);
}

TEST_F(TableFileCommands, SaveWritesAndMakesThePathTheTableFile)
{
    const std::string path = PathOf("saved.Txt");
    bool announced = true;
    document.onModifiedChanged = [&announced](bool on) { announced = on; };
    EXPECT_TRUE(SaveTableFile(path, 1, document, view, view));
    EXPECT_FALSE(announced);
    EXPECT_EQ(document.FileName(), path);
    EXPECT_EQ(view.panels[3], path);
    EXPECT_FALSE(document.Modified());
    EXPECT_EQ(ReadBytes(path), TableFileText(table));
    EXPECT_TRUE(view.messages.empty());
}

TEST_F(TableFileCommands, SaveWithTheImageFilterSavesNothing)
{
    const std::string path = PathOf("wave.Bmp");
    view.answer = MsgAnswer::Ok;
    EXPECT_FALSE(SaveTableFile(path, 3, document, view, view));
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, "選択されたファイル形式では保存出来ません。");
    EXPECT_EQ(view.messages[0].caption, "警告");
    EXPECT_EQ(view.messages[0].icon, MsgIcon::None);
    EXPECT_EQ(view.messages[0].buttons, MsgButtons::OkCancel);
    EXPECT_FALSE(std::filesystem::exists(path));
    ExpectNothingChanged();
}

TEST_F(TableFileCommands, FailedSaveNamesThePathAndChangesNothing)
{
    const std::string path = PathOf("no/folder/t.csv");
    EXPECT_FALSE(SaveTableFile(path, 2, document, view, view));
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_NE(view.messages[0].text.find(path), std::string::npos);
    EXPECT_EQ(view.messages[0].buttons, MsgButtons::Ok);
    ExpectNothingChanged();
}

}  // namespace
}  // namespace qmx5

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
    LearnTable table;
    Settings settings;
    RecordingView view;

    void SetUp() override
    {
        TableFileFolder::SetUp();
        settings.TableFileName = "/previous/table.csv";
        view.panels[1] = "変更";
        view.panels[3] = "/previous/table.csv";
        table.SetCell(ColCarry, 9, "unsaved");
        table.SetModifiedFlag(true);
        table.SetCursor(ColResult, 9);
        table.SetCopySourceRow(9);
    }
    void ExpectNothingChanged() const
    {
        EXPECT_EQ(settings.TableFileName, "/previous/table.csv");
        EXPECT_EQ(view.panels[1], "変更");
        EXPECT_EQ(view.panels[3], "/previous/table.csv");
        EXPECT_TRUE(table.Modified());
        EXPECT_EQ(table.Row(), 9);
        EXPECT_EQ(table.CopySourceRow(), 9);
    }
    void ExpectOpened(const std::string& path) const
    {
        EXPECT_EQ(settings.TableFileName, path);
        EXPECT_EQ(view.panels[1], "");
        EXPECT_EQ(view.panels[3], path);
        EXPECT_EQ(table.Row(), 1);
        EXPECT_EQ(table.Col(), ColCarry);
        EXPECT_EQ(table.CopySourceRow(), 0);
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
    EXPECT_FALSE(ConfirmTableFileOpen(table, view));
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, "現在の学習情報を保存していません\n破棄してよろしいですか？");
    EXPECT_EQ(view.messages[0].caption, "警告");
    EXPECT_EQ(view.messages[0].buttons, MsgButtons::YesNo);
    view.answer = MsgAnswer::Yes;
    EXPECT_TRUE(ConfirmTableFileOpen(table, view));
    table.SetModifiedFlag(false);
    EXPECT_TRUE(ConfirmTableFileOpen(table, view));
    EXPECT_EQ(view.messages.size(), 2u);
}

TEST_F(TableFileCommands, OpenedFileBecomesTheTableFileAndKeepsTheModifiedFlag)
{
    const std::string path = PathOf("good.csv");
    WriteBytes(path, kGoodFile);
    EXPECT_TRUE(OpenTableFile(path, table, settings, view, false));
    ExpectOpened(path);
    EXPECT_TRUE(table.Modified());
}

TEST_F(TableFileCommands, OpenStoppedByABadNumberKeepsNameStatusAndCursor)
{
    const std::string path = PathOf("bad.csv");
    WriteBytes(path, kBadFile);
    EXPECT_FALSE(OpenTableFile(path, table, settings, view, false));
    ExpectNothingChanged();
    EXPECT_EQ(view.messages.size(), 1u);
}

TEST_F(TableFileCommands, OpenOfAMissingFileChangesNothing)
{
    EXPECT_FALSE(OpenTableFile(PathOf("missing.csv"), table, settings, view, false));
    ExpectNothingChanged();
    EXPECT_EQ(table.Cell(ColCarry, 9), "unsaved");
}

TEST_F(TableFileCommands, ReopenAtStartReadsTheRememberedFile)
{
    const std::string path = PathOf("good.csv");
    WriteBytes(path, kGoodFile);
    settings.TableFileName = path;
    EXPECT_TRUE(ReopenTableFile(table, settings, view, false));
    ExpectOpened(path);
}

TEST_F(TableFileCommands, ReopenForgetsAFileThatIsGoneOrDeclined)
{
    settings.TableFileName = PathOf("gone.csv");
    EXPECT_FALSE(ReopenTableFile(table, settings, view, false));
    EXPECT_EQ(settings.TableFileName, "");
    EXPECT_EQ(table.Cell(ColCarry, 9), "unsaved");

    const std::string other = PathOf("other.txt");
    WriteBytes(other, "not a table\r\n");
    settings.TableFileName = other;
    view.answer = MsgAnswer::Cancel;
    EXPECT_FALSE(ReopenTableFile(table, settings, view, false));
    EXPECT_EQ(settings.TableFileName, "");
}

TEST_F(TableFileCommands, ReopenStoppedByABadNumberKeepsTheName)
{
    const std::string path = PathOf("bad.csv");
    WriteBytes(path, kBadFile);
    settings.TableFileName = path;
    EXPECT_FALSE(ReopenTableFile(table, settings, view, false));
    EXPECT_EQ(settings.TableFileName, path);
    EXPECT_EQ(view.panels[3], "/previous/table.csv");
}

TEST_F(TableFileCommands, ReopenWithoutANameDoesNothing)
{
    settings.TableFileName.clear();
    EXPECT_FALSE(ReopenTableFile(table, settings, view, false));
    EXPECT_EQ(table.Cell(ColCarry, 9), "unsaved");
    EXPECT_EQ(view.logClears, 0);
}

TEST_F(TableFileCommands, SaveWritesAndMakesThePathTheTableFile)
{
    const std::string path = PathOf("saved.Txt");
    bool announced = true;
    table.onModifiedChanged = [&announced](bool on) { announced = on; };
    EXPECT_TRUE(SaveTableFile(path, 1, table, settings, view));
    EXPECT_FALSE(announced);
    EXPECT_EQ(settings.TableFileName, path);
    EXPECT_EQ(view.panels[3], path);
    EXPECT_EQ(view.panels[1], "");
    EXPECT_FALSE(table.Modified());
    EXPECT_EQ(ReadBytes(path), TableFileText(table));
    EXPECT_TRUE(view.messages.empty());
}

TEST_F(TableFileCommands, SaveWithTheImageFilterSavesNothing)
{
    const std::string path = PathOf("wave.Bmp");
    view.answer = MsgAnswer::Ok;
    EXPECT_FALSE(SaveTableFile(path, 3, table, settings, view));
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
    EXPECT_FALSE(SaveTableFile(path, 2, table, settings, view));
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_NE(view.messages[0].text.find(path), std::string::npos);
    EXPECT_EQ(view.messages[0].buttons, MsgButtons::Ok);
    ExpectNothingChanged();
}

}  // namespace
}  // namespace qmx5

// The tool's long operations under one rule: one at a time, and no learning
// while one runs, so that nothing a job reads or writes changes under it.
#include <gtest/gtest.h>

#include "core/tool/tool_fixture.h"
#include "exchange/code_import.h"
#include "exchange/exchange_format.h"

namespace qmx5::testing {
namespace {

// Three short Pronto codes named one, two and three.
std::vector<SourcedCode> ThreeCodes()
{
    const ImportedCodes read = ReadCodes("one\t0000 006D 0000 0001 0020 0040\n"
                                         "two\t0000 006D 0000 0001 0020 0060\n"
                                         "three\t0000 006D 0000 0001 0020 0080\n");
    std::vector<SourcedCode> codes;
    for (const ImportedCode& code : read.Codes)
        codes.push_back({"codes.txt", code});
    return codes;
}

struct ToolJobs : ToolFixture {
    void RunImportToItsEnd()
    {
        for (int step = 0; step < 100 && tool.ImportRunning(); ++step) {
            ASSERT_EQ(view.timers.count(ToolTimer::Import), 1u);
            clock.Advance(ImportJob::kStepMs);
            tool.OnTimer(ToolTimer::Import);
        }
        ASSERT_FALSE(tool.ImportRunning());
    }
    void StartTableWrite()
    {
        tool.table.SetCell(ColCarry, 1, "38.0kHz");
        ASSERT_TRUE(tool.OpenTableWrite());
        tool.StartTableWrite({});
        ASSERT_TRUE(tool.TableWriteRunning());
    }
};

TEST_F(ToolJobs, AnImportLearnsInStepsAndWritesTheTableOnlyAtItsEnd)
{
    tool.table.SetRow(5);
    ASSERT_TRUE(tool.StartImport("codes.txt", ThreeCodes(), {}));
    EXPECT_EQ(tool.ActiveJob(), ToolJob::Import);
    EXPECT_EQ(tool.ImportTotal(), 3);
    EXPECT_TRUE(tool.table.IsEmptyRow(5));
    RunImportToItsEnd();
    EXPECT_EQ(tool.table.Cell(ColComments, 5), "one");
    EXPECT_EQ(tool.table.Cell(ColComments, 7), "three");
    EXPECT_TRUE(tool.document.Modified());
    ASSERT_FALSE(view.messages.empty());
    EXPECT_EQ(view.messages.back().text, "codes.txt から 3 件のコードを 5 行目から取り込みました。");
    EXPECT_EQ(tool.ImportsEnded(), 1);
    EXPECT_EQ(tool.ActiveJob(), ToolJob::None);
}

TEST_F(ToolJobs, ACancelledImportLeavesTheTableAsItWas)
{
    ASSERT_TRUE(tool.StartImport("codes.txt", ThreeCodes(), {}));
    tool.StopImport();
    EXPECT_FALSE(tool.ImportRunning());
    EXPECT_EQ(view.timers.count(ToolTimer::Import), 0u);
    EXPECT_TRUE(tool.table.IsEmptyRow(1));
    EXPECT_FALSE(tool.document.Modified());
    EXPECT_EQ(view.messages.back().text, "インポートを中止しました。表は変わっていません。");
    // A step already on its way does nothing.
    tool.OnTimer(ToolTimer::Import);
    EXPECT_TRUE(tool.table.IsEmptyRow(1));
}

// A code the board captures while an import runs must not be lost under
// the import's rows: learning is switched off when the import starts, cannot
// be switched on while it runs, and a capture that still comes in is only
// logged.
TEST_F(ToolJobs, LearningIsOffWhileAnImportRuns)
{
    tool.pnlAnalyzeClick();
    ASSERT_TRUE(tool.controls.LearnOn);
    port.writes.clear();
    ASSERT_TRUE(tool.StartImport("codes.txt", ThreeCodes(), {}));
    EXPECT_FALSE(tool.controls.LearnOn);
    EXPECT_EQ(Sent(), std::vector<std::string>{"T"});  // the board leaves its learning mode

    view.messages.clear();
    tool.pnlAnalyzeClick();
    EXPECT_FALSE(tool.controls.LearnOn);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, "インポートの実行中です。");
    EXPECT_EQ(Sent(), std::vector<std::string>{"T"});

    const int row = tool.table.Row();
    Receive("Analyze Mode\r\n" + Lines(Nec().Lines));
    EXPECT_FALSE(tool.controls.LearnOn);
    EXPECT_TRUE(tool.table.IsEmptyRow(row));
    EXPECT_FALSE(view.log.empty());  // what came is shown in the log

    RunImportToItsEnd();
    EXPECT_EQ(tool.table.Cell(ColComments, row), "one");
    // After the import, learning starts again as usual.
    tool.pnlAnalyzeClick();
    EXPECT_TRUE(tool.controls.LearnOn);
}

TEST_F(ToolJobs, AnImportDuringATableWriteIsRefused)
{
    StartTableWrite();
    view.messages.clear();
    EXPECT_FALSE(tool.StartImport("codes.txt", ThreeCodes(), {}));
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, "テーブル登録の実行中です。");
    EXPECT_FALSE(tool.ImportRunning());
    EXPECT_TRUE(tool.table.IsEmptyRow(2));
    EXPECT_TRUE(tool.TableWriteRunning());
}

// Each job refuses to start while another runs, and says which one.
TEST_F(ToolJobs, OneJobAtATime)
{
    struct Case {
        const char* name;
        std::function<bool(Tool&)> start;
    };
    const Case others[] = {
        {"table write", [](Tool& t) { return t.OpenTableWrite(); }},
        {"read-back", [](Tool& t) { t.StartReadBack(); return t.ReadBackRunning(); }},
        {"port search", [](Tool& t) { t.StartPortSearch({"other"}); return t.PortSearching(); }},
        {"firmware update", [](Tool& t) { return t.BeginFirmwareUpdate(); }},
        {"import", [](Tool& t) { return t.StartImport("more.txt", ThreeCodes(), {}); }},
    };
    view.answer = MsgAnswer::Yes;
    ASSERT_TRUE(tool.StartImport("codes.txt", ThreeCodes(), {}));
    for (const Case& other : others) {
        view.messages.clear();
        EXPECT_FALSE(other.start(tool)) << other.name;
        ASSERT_EQ(view.messages.size(), 1u) << other.name;
        EXPECT_EQ(view.messages[0].text, "インポートの実行中です。") << other.name;
        EXPECT_EQ(tool.ActiveJob(), ToolJob::Import) << other.name;
    }
    EXPECT_TRUE(port.open);  // the refused update left the port alone
}

TEST_F(ToolJobs, AReadBackCountsOnlyTheSlotsTheBoardAnswered)
{
    view.answer = MsgAnswer::Yes;
    tool.StartReadBack();
    Receive("Twl:001 38.0kHz\r\nTwl:001 more\r\n");
    // The cable is pulled: slots 2 to 5 are asked, nothing comes back.
    for (int slot = 2; slot <= 5; ++slot) {
        clock.Advance(500);
        tool.OnTimer(ToolTimer::ReadBack);
    }
    ASSERT_EQ(tool.ReadBackSlot(), 5);
    port.lineError = true;
    tool.PortReadable();
    EXPECT_FALSE(tool.ReadBackRunning());
    EXPECT_EQ(view.panels[3], "読込み中断 1/250 (2 行)");
}

TEST_F(ToolJobs, AReadBackThatRanThroughIsComplete)
{
    view.answer = MsgAnswer::Yes;
    tool.StartReadBack();
    for (int slot = 1; slot <= kTableRows; ++slot) {
        Receive("Twl:" + std::to_string(slot) + " Empty\r\n");
        clock.Advance(500);
        tool.OnTimer(ToolTimer::ReadBack);
    }
    EXPECT_FALSE(tool.ReadBackRunning());
    EXPECT_EQ(view.panels[3], "読込み完了 250/250 (250 行)");
}

}  // namespace
}  // namespace qmx5::testing

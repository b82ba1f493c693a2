// The tool's long operations under one rule: one at a time, and no learning
// while one runs, so that nothing a job reads or writes changes under it.
#include <gtest/gtest.h>

#include <deque>

#include "core/programming/flash_test_board.h"
#include "core/programming/rom_test_files.h"
#include "core/tool/tool_fixture.h"
#include "tool/code_import.h"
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

// What the firmware dialog would show of an update the tool runs.
struct FlashRecorder : FlashScreen {
    void Show(const std::vector<FlashAction>& actions) override
    {
        for (const FlashAction& action : actions) {
            if (const auto* box = std::get_if<FlashMessage>(&action))
                messages.push_back(box->text);
            else if (std::holds_alternative<FlashSend>(action) || std::holds_alternative<FlashSwitchLine>(action))
                ADD_FAILURE() << "a port action reached the screen";
        }
    }
    void Ended(const FlashUpdate& update) override { ends.push_back(update.End()); }
    std::vector<std::string> messages;
    std::vector<FlashEnd> ends;
};

FlashInputs SmallFirmware()
{
    FlashInputs inputs;
    inputs.program = Pattern(40, 3);
    const auto bytes = Pattern(2 * 128, 5);
    for (std::size_t i = 0; i < 2; ++i) {
        RomBlock block;
        block.address = 0x08000000 + static_cast<std::uint32_t>(128 * i);
        std::copy_n(bytes.begin() + 128 * i, 128, block.data.begin());
        inputs.image.blocks.push_back(block);
    }
    return inputs;
}

struct ToolJobs : ToolFixture {
    // Plays the boot loader against the tool's update: the board's answers
    // arrive through the port's notification, silence lets the update's
    // timer fire.
    void RunFirmwareUpdate(TestBoard& board)
    {
        std::size_t answered = 0;
        std::deque<std::uint8_t> pending;
        for (int passes = 0; tool.FirmwareUpdateRunning() && passes < 100000; ++passes) {
            for (; answered < port.writes.size(); ++answered) {
                for (const std::uint8_t b : port.writes[answered]) {
                    for (const std::uint8_t a : board.Answer(b))
                        pending.push_back(a);
                }
            }
            if (pending.empty()) {
                ASSERT_EQ(view.timers.count(ToolTimer::FirmwareUpdate), 1u);
                clock.Advance(view.timers[ToolTimer::FirmwareUpdate]);
                tool.OnTimer(ToolTimer::FirmwareUpdate);
                continue;
            }
            clock.Advance(1);
            port.incoming.insert(port.incoming.end(), pending.begin(), pending.end());
            pending.clear();
            tool.PortReadable();
        }
        // The last bytes, sent as the update ended, reach the board too.
        for (; answered < port.writes.size(); ++answered) {
            for (const std::uint8_t b : port.writes[answered])
                board.Answer(b);
        }
        ASSERT_FALSE(tool.FirmwareUpdateRunning());
    }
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
        tool.EnterCell(ColCarry, 1, "38.0kHz");
        ASSERT_TRUE(tool.OpenTableWrite());
        tool.StartTableWrite({});
        ASSERT_TRUE(tool.TableWriteRunning());
    }
};

TEST_F(ToolJobs, AnImportLearnsInStepsAndWritesTheTableOnlyAtItsEnd)
{
    tool.MoveToRow(5);
    ASSERT_TRUE(tool.StartImport("codes.txt", ThreeCodes(), {}));
    EXPECT_EQ(tool.ActiveJob(), ToolJob::Import);
    EXPECT_EQ(tool.ImportTotal(), 3);
    EXPECT_TRUE(tool.Table().IsEmptyRow(5));
    RunImportToItsEnd();
    EXPECT_EQ(tool.Table().Cell(ColComments, 5), "one");
    EXPECT_EQ(tool.Table().Cell(ColComments, 7), "three");
    EXPECT_TRUE(tool.Document().Modified());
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
    EXPECT_TRUE(tool.Table().IsEmptyRow(1));
    EXPECT_FALSE(tool.Document().Modified());
    EXPECT_EQ(view.messages.back().text, "インポートを中止しました。表は変わっていません。");
    // A step already on its way does nothing.
    tool.OnTimer(ToolTimer::Import);
    EXPECT_TRUE(tool.Table().IsEmptyRow(1));
}

// A code the board captures while an import runs must not be lost under
// the import's rows: learning is switched off when the import starts, cannot
// be switched on while it runs, and a capture that still comes in is only
// logged.
TEST_F(ToolJobs, LearningIsOffWhileAnImportRuns)
{
    tool.pnlAnalyzeClick();
    ASSERT_TRUE(tool.Controls().LearnOn);
    port.writes.clear();
    ASSERT_TRUE(tool.StartImport("codes.txt", ThreeCodes(), {}));
    EXPECT_FALSE(tool.Controls().LearnOn);
    EXPECT_EQ(Sent(), std::vector<std::string>{"T"});  // the board leaves its learning mode

    view.messages.clear();
    tool.pnlAnalyzeClick();
    EXPECT_FALSE(tool.Controls().LearnOn);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, "インポートの実行中です。");
    EXPECT_EQ(Sent(), std::vector<std::string>{"T"});

    const int row = tool.Table().Row();
    Receive("Analyze Mode\r\n" + Lines(Nec().Lines));
    EXPECT_FALSE(tool.Controls().LearnOn);
    EXPECT_TRUE(tool.Table().IsEmptyRow(row));
    EXPECT_FALSE(tool.LogModel().Lines().empty());  // what came is shown in the log

    RunImportToItsEnd();
    EXPECT_EQ(tool.Table().Cell(ColComments, row), "one");
    // After the import, learning starts again as usual.
    tool.pnlAnalyzeClick();
    EXPECT_TRUE(tool.Controls().LearnOn);
}

TEST_F(ToolJobs, AnImportDuringATableWriteIsRefused)
{
    StartTableWrite();
    view.messages.clear();
    EXPECT_FALSE(tool.StartImport("codes.txt", ThreeCodes(), {}));
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, "テーブル登録の実行中です。");
    EXPECT_FALSE(tool.ImportRunning());
    EXPECT_TRUE(tool.Table().IsEmptyRow(2));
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

TEST_F(ToolJobs, AFirmwareUpdateDuringATableWriteIsRefused)
{
    StartTableWrite();
    view.messages.clear();
    port.writes.clear();
    EXPECT_FALSE(tool.BeginFirmwareUpdate());
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, "テーブル登録の実行中です。");
    FlashRecorder screen;
    EXPECT_FALSE(tool.StartFirmwareUpdate(SmallFirmware(), screen));
    EXPECT_TRUE(port.writes.empty());  // not a byte of the boot loader's wake-up
    EXPECT_TRUE(tool.Link().RecvThreadRunning);
    EXPECT_TRUE(tool.TableWriteRunning());
    EXPECT_EQ(tool.ActiveJob(), ToolJob::TableWrite);
}

TEST_F(ToolJobs, AFirmwareUpdateRunsAsTheToolsJobWithLearningOff)
{
    tool.pnlAnalyzeClick();
    ASSERT_TRUE(tool.Controls().LearnOn);
    port.writes.clear();
    ASSERT_TRUE(tool.BeginFirmwareUpdate());
    EXPECT_FALSE(tool.Controls().LearnOn);
    EXPECT_EQ(Sent(), std::vector<std::string>{"T"});
    port.writes.clear();
    FlashRecorder screen;
    ASSERT_TRUE(tool.StartFirmwareUpdate(SmallFirmware(), screen));
    EXPECT_EQ(tool.ActiveJob(), ToolJob::FirmwareUpdate);
    // Neither the learning nor an import may start while it runs.
    view.messages.clear();
    tool.pnlAnalyzeClick();
    EXPECT_FALSE(tool.Controls().LearnOn);
    EXPECT_FALSE(tool.StartImport("codes.txt", ThreeCodes(), {}));
    ASSERT_EQ(view.messages.size(), 2u);
    EXPECT_EQ(view.messages[0].text, "Q-MX5 更新の実行中です。");
    EXPECT_EQ(view.messages[1].text, "Q-MX5 更新の実行中です。");
    EXPECT_FALSE(tool.StartFirmwareUpdate(SmallFirmware(), screen));

    TestBoard board;
    RunFirmwareUpdate(board);
    EXPECT_EQ(screen.ends, std::vector<FlashEnd>{FlashEnd::Completed});
    ASSERT_EQ(board.blocks.size(), 2u);
    EXPECT_EQ(board.program, Pattern(40, 3));
    EXPECT_TRUE(board.ended);
    ASSERT_EQ(screen.messages.size(), 1u);
    EXPECT_EQ(screen.messages[0].rfind("更新完了", 0), 0u);
    EXPECT_EQ(view.timers.count(ToolTimer::FirmwareUpdate), 0u);
    // The dialog still holds the port until it closes.
    EXPECT_EQ(tool.ActiveJob(), ToolJob::FirmwareUpdate);
    tool.EndFirmwareUpdate(true);
    EXPECT_EQ(tool.ActiveJob(), ToolJob::None);
    EXPECT_EQ(Sent().back(), "Ver");
}

TEST_F(ToolJobs, AFirmwareUpdateEndsAtASilentBoardAndAtTheUsersStop)
{
    ASSERT_TRUE(tool.BeginFirmwareUpdate());
    FlashRecorder silentScreen;
    ASSERT_TRUE(tool.StartFirmwareUpdate(SmallFirmware(), silentScreen));
    TestBoard silent;
    silent.silent = true;
    RunFirmwareUpdate(silent);
    EXPECT_EQ(silentScreen.ends, std::vector<FlashEnd>{FlashEnd::TimedOut});

    FlashRecorder stoppedScreen;
    ASSERT_TRUE(tool.StartFirmwareUpdate(SmallFirmware(), stoppedScreen));
    tool.StopFirmwareUpdate();
    EXPECT_FALSE(tool.FirmwareUpdateRunning());
    EXPECT_EQ(stoppedScreen.ends, std::vector<FlashEnd>{FlashEnd::Stopped});
    EXPECT_EQ(view.timers.count(ToolTimer::FirmwareUpdate), 0u);
    tool.EndFirmwareUpdate(false);
    EXPECT_EQ(tool.ActiveJob(), ToolJob::None);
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

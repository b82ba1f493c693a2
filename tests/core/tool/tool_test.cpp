// The tool as one piece: the wiring between its parts that the window used
// to do, driven through a fake port, clock and view.
#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "core/tool/tool_fixture.h"
#include "programming/flash_protocol.h"
#include "table/table_file_commands.h"

namespace qmx5::testing {
namespace {

TEST_F(ToolFixture, LinesThatArriveUnderTheLearningNoticeAreHandledWhenItCloses)
{
    tool.ckLearningMsgClick(true);
    tool.pnlAnalyzeClick();
    ASSERT_EQ(Sent(), std::vector<std::string>{"A"});
    const TranscriptCapture capture = Nec();
    // The notice opens once the summary has filled the row and its caption;
    // the board's mode report comes in while it is open (the box's event
    // loop polls the port) and is handled when it closes.
    std::string carryUnderTheBox;
    std::size_t captionsUnderTheBox = 0;
    view.whileModal = [&] {
        carryUnderTheBox = tool.Table().Cell(ColCarry, 1);
        captionsUnderTheBox = view.captions.size();
        port.Feed("Trans Mode\r\n");
        tool.PortReadable();
    };
    Receive("Analyze Mode\r\n" + Lines(capture.Lines));

    EXPECT_EQ(carryUnderTheBox, "38.0kHz");
    EXPECT_EQ(captionsUnderTheBox, 1u);
    EXPECT_EQ(tool.Table().Cell(ColCarry, 1), "38.0kHz");
    EXPECT_EQ(tool.Table().Cell(ColResult, 1), "Tm:TOSHIBA    d:40BF 12ED");
    EXPECT_TRUE(port.incoming.empty());
    // With the notice ticked a learning ends with its code: "Trans Mode"
    // leaves the indicator off and the cursor where it was.
    EXPECT_EQ(Sent(), std::vector<std::string>{"A"});
    EXPECT_FALSE(tool.Controls().LearnOn);
    EXPECT_EQ(tool.Table().Row(), 1);
}

TEST_F(ToolFixture, LinesUnderAJudgementWarningAreHandledWhenItCloses)
{
    tool.pnlAnalyzeClick();
    // Seventeen distinct patterns, the last followed by a long gap that
    // ends the capture: more patterns than a code can hold.
    std::vector<std::string> lines;
    std::int32_t high = 100;
    for (int i = 0; i < 17; ++i, high = high * 13 / 10) {
        char text[40];
        std::snprintf(text, sizeof text, "[%03d],%05d,%06d", i, high, i == 16 ? 600000 : 2 * high);
        lines.push_back(text);
    }
    view.whileModal = [&] { port.Feed("Ave.  Freq:38.0kHz\r\nTrans Mode\r\n"); };
    Receive("Analyze Mode\r\n" + Lines(lines));

    ASSERT_FALSE(view.messages.empty());
    EXPECT_EQ(view.messages[0].text, "学習出来ません。");
    // What follows the box happened without another byte from the board.
    EXPECT_TRUE(port.incoming.empty());
    // The summary was handled after the box: the code is stored all the
    // same, and the table is marked as changed; then "Trans Mode" moved on
    // to the next row.
    EXPECT_EQ(tool.Table().Cell(ColCarry, 1), "38.0kHz");
    EXPECT_TRUE(tool.Document().Modified());
    EXPECT_EQ(Sent(), (std::vector<std::string>{"A", "A"}));
    EXPECT_EQ(tool.Table().Row(), 2);
}

TEST_F(ToolFixture, ExpertModeFromTheStatusBarReachesTheLearningAndTheLink)
{
    tool.sBarDblClick();
    EXPECT_EQ(view.panels[2], "*");
    tool.pnlAnalyzeClick();
    Receive("Analyze Mode\r\n" + Lines(Nec().Lines));
    const bool dumped = std::any_of(tool.LogModel().Lines().begin(), tool.LogModel().Lines().end(),
                                    [](const std::string& line) { return line.rfind("Carry:38.0kHz", 0) == 0; });
    EXPECT_TRUE(dumped);

    port.acceptLimit = 2;
    tool.SendCommand("Version");
    EXPECT_EQ(view.panels[3], "sendLen:9 ResultLen:2");
}

TEST_F(ToolFixture, ControlStagesCycleOnlyInExpertModeAndEndWithIt)
{
    tool.pnlContDblClick();
    EXPECT_EQ(tool.Stage(), ControlStage::Basic);
    tool.sBarDblClick();
    const ControlStage cycle[] = {ControlStage::Ranges, ControlStage::Full, ControlStage::Basic, ControlStage::Ranges};
    for (const ControlStage expected : cycle) {
        tool.pnlContDblClick();
        EXPECT_EQ(tool.Stage(), expected);
    }
    tool.sBarDblClick();
    EXPECT_FALSE(tool.ExpertMode());
    EXPECT_EQ(tool.Stage(), ControlStage::Basic);
    EXPECT_EQ(view.panels[2], "");
    EXPECT_EQ(view.stageChanges, 6);
}

TEST_F(ToolFixture, ClearEmptiesLogLanesGridAndStartsAtSlotZero)
{
    tool.pnlAnalyzeClick();
    Receive("Analyze Mode\r\n" + Lines(Nec().Lines));
    ASSERT_FALSE(tool.WaveGrid().Cell(1, 1).empty());
    tool.Log("x");
    tool.btnWaveClearClick();
    EXPECT_TRUE(tool.LogModel().Lines().empty());
    EXPECT_EQ(view.events.back(), "clear lanes 2");
    EXPECT_EQ(tool.WaveGrid().Cell(1, 1), "");
    EXPECT_EQ(tool.Wave().Slots[0].LastIndex, 0);
    EXPECT_EQ(tool.Wave().CurrentSlot, 2);
}

TEST_F(ToolFixture, ZoomRedrawsEveryPulseAndTheCaptionOfAnAnalysedSlot)
{
    tool.pnlAnalyzeClick();
    Receive("Analyze Mode\r\n" + Lines(Nec().Lines));
    const int pulses = tool.Wave().Slots[0].LastIndex + 1;
    view.drawn.clear();
    view.captions.clear();
    view.sounds.clear();

    tool.ZoomCoarser();
    EXPECT_EQ(tool.Lanes().ZoomDivisor(), 250);
    EXPECT_EQ(view.zoomChanges, 1);
    EXPECT_EQ(view.drawn[0], pulses);
    EXPECT_EQ(view.drawn.count(1), 0u);  // an empty slot is left alone
    ASSERT_EQ(view.captions.size(), 1u);
    EXPECT_NE(view.captions[0].second.find(tool.Table().Cell(ColResult, 1)), std::string::npos);

    // The standard protocol follows the result.
    EXPECT_NE(view.captions[0].second.find("[NEC1 D=64 F=18]"), std::string::npos);
    EXPECT_EQ(tool.WaveGrid().Protocol(0), "NEC1 D=64 F=18");

    // In code check mode the caption carries no result, and nothing sounds.
    tool.ckCodeCheckClick(true);
    tool.ZoomFiner();
    EXPECT_EQ(view.captions.back().second.find("TOSHIBA"), std::string::npos);
    EXPECT_TRUE(view.sounds.empty());
}

TEST_F(ToolFixture, AfterAZoomEachLaneNamesItsOwnCapturesCarrier)
{
    // An NEC at 38.0 kHz in slot 0, then a Sony at 40.0 kHz in slot 1.
    tool.pnlAnalyzeClick();
    Receive("Analyze Mode\r\n" + Lines(Nec().Lines) + "Trans Mode\r\n");
    const TranscriptCapture sony =
        LoadTranscript(std::string(QMX5_SOURCE_DIR) + "/data/transcripts/sony12_three_frames.txt").Captures.at(0);
    Receive("Analyze Mode\r\n" + Lines(sony.Lines));
    ASSERT_EQ(tool.Wave().Slots[0].SlotRow, 1);
    ASSERT_EQ(tool.Wave().Slots[1].SlotRow, 2);
    view.captions.clear();

    tool.ZoomCoarser();
    ASSERT_EQ(view.captions.size(), 2u);
    EXPECT_EQ(view.captions[0].first, 0);
    EXPECT_EQ(view.captions[0].second.rfind("No.1: 38.0kHz", 0), 0u) << view.captions[0].second;
    EXPECT_EQ(view.captions[1].first, 1);
    EXPECT_EQ(view.captions[1].second.rfind("No.2: 40.0kHz", 0), 0u) << view.captions[1].second;
}

TEST_F(ToolFixture, FirmwareUpdateTakesThePortRawAndGivesItBack)
{
    ASSERT_TRUE(ChangePort([](RS232C& rs) { rs.BaudRate = 9600; }));
    ASSERT_TRUE(tool.BeginFirmwareUpdate());
    EXPECT_TRUE(tool.Link().PortOpen);
    EXPECT_FALSE(tool.Link().RecvThreadRunning);
    // The boot loader's line, whoever runs the update.
    EXPECT_EQ(port.applied.baudRate, flash::kProgramLine.baudRate);
    // The update's bytes are not the receive path's.
    port.Feed("Trans Mode\r\n");
    tool.PortReadable();
    EXPECT_EQ(port.incoming.size(), 12u);
    EXPECT_TRUE(view.log.empty());

    // What the boot loader left unread is dropped, not logged.
    tool.EndFirmwareUpdate(true);
    EXPECT_TRUE(port.incoming.empty());
    EXPECT_TRUE(view.log.empty());
    EXPECT_EQ(tool.CurrentSettings().Port.BaudRate, 9600);
    EXPECT_EQ(port.applied.baudRate, 9600);
    EXPECT_TRUE(tool.Link().RecvThreadRunning);
    EXPECT_EQ(Sent().back(), "Ver");
}

TEST_F(ToolFixture, FirmwareUpdateOnAPortThatWillNotOpenLeavesItClosed)
{
    tool.ClosePort();
    port.canOpen = false;
    EXPECT_FALSE(tool.BeginFirmwareUpdate());
    EXPECT_FALSE(tool.Link().PortOpen);
    EXPECT_FALSE(tool.Link().RecvThreadRunning);
}

TEST_F(ToolFixture, TableWriteAdvancesOnTheBoardsAcknowledgementAndReportsItsEnd)
{
    for (int row = 1; row <= 2; ++row) {
        tool.EnterCell(ColCarry, row, "38.0kHz");
        {
            auto record = tool.Table().Record(row);
            record.Carrier = 380;
            tool.StoreRecord(row, record);
        }
    }
    ASSERT_TRUE(tool.OpenTableWrite());
    tool.SetTableWriteDialogShown(true);
    tool.StartTableWrite({});
    EXPECT_EQ(tool.TableWriteStatus(), "Tws:001");
    Receive("ACK\r\n");
    EXPECT_EQ(tool.TableWriteStatus(), "Tws:002");
    Receive("ACK\r\n");
    EXPECT_FALSE(tool.TableWriteRunning());
    // The closing message waits for the line's handler to end.
    EXPECT_TRUE(view.messages.empty());
    ASSERT_EQ(view.timers.count(ToolTimer::TableWrite), 1u);
    tool.OnTimer(ToolTimer::TableWrite);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, "登録完了しました。  ");
    EXPECT_EQ(tool.TableWriteEnded(), TableWriteEnd::Completed);
}

// Open errors are reported only once the user has asked for the link: the
// settings dialog, a port search or the reopen after a device change.
TEST_F(ToolFixture, OpenErrorsStaySilentFromStartUntilTheLinkIsAskedFor)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("qmx5-start-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    tool.ClosePort();
    tool.Start((dir / "QMX5.ini").string(), dir.string() + "/");
    EXPECT_FALSE(tool.ReportsPortErrors());
    ASSERT_TRUE(tool.Link().PortOpen);
    tool.OnDeviceChange();
    EXPECT_TRUE(tool.ReportsPortErrors());
    std::filesystem::remove_all(dir);
}

// Finding the first serial device may look at every device: it is done only
// for a settings file that names no port yet.
TEST_F(ToolFixture, TheDefaultPortIsLookedForOnlyWhenTheSettingsNameNone)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("qmx5-port-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string ini = (dir / "QMX5.ini").string();
    int asked = 0;
    const auto first = [&asked] { ++asked; return std::string("/dev/ttyACM7"); };
    tool.ClosePort();
    tool.Start(ini, dir.string() + "/", first);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(tool.CurrentSettings().Port.PortName, "/dev/ttyACM7");

    tool.ClosePort();
    std::ofstream(ini) << "[COMPORT]\r\nPortName=/dev/ttyUSB2\r\n";
    tool.Start(ini, dir.string() + "/", first);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(tool.CurrentSettings().Port.PortName, "/dev/ttyUSB2");
    std::filesystem::remove_all(dir);
}

// A settings file that cannot be written at the end is not lost silently:
// the user may try again once the place is free, or leave without it.
TEST_F(ToolFixture, AFailedSettingsSaveAtCloseIsToldAndCanBeRetried)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("qmx5-close-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path ini = dir / "QMX5.ini";
    tool.Start(ini.string(), dir.string() + "/");
    std::filesystem::create_symlink("QMX5.ini", ini);  // a link that leads nowhere: no save
    view.answer = MsgAnswer::Yes;
    view.whileModal = [&] { std::filesystem::remove(ini); };
    EXPECT_TRUE(tool.Close());
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_NE(view.messages[0].text.find(ini.string()), std::string::npos);
    EXPECT_EQ(view.messages[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(std::filesystem::is_regular_file(ini));
    EXPECT_FALSE(tool.Link().PortOpen);

    std::filesystem::remove(ini);
    std::filesystem::create_symlink("QMX5.ini", ini);
    view.messages.clear();
    view.answer = MsgAnswer::No;
    EXPECT_FALSE(tool.Close());
    EXPECT_EQ(view.messages.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_symlink(ini));
    std::filesystem::remove_all(dir);
}

TEST_F(ToolFixture, AFailedReopenDuringATableWriteEndsItAfterItsBox)
{
    tool.EnterCell(ColCarry, 1, "38.0kHz");
    {
        auto record = tool.Table().Record(1);
        record.Carrier = 380;
        tool.StoreRecord(1, record);
    }
    ASSERT_TRUE(tool.OpenTableWrite());
    tool.StartTableWrite({});
    // The board was unplugged: the reopen fails, and while its box is open
    // the acknowledgement's wait runs out and the timers keep firing.
    port.canOpen = false;
    std::size_t boxesUnderIt = 0;
    view.whileModal = [&] {
        clock.Advance(1001);
        tool.OnTimer(ToolTimer::TableWrite);
        tool.OnTimer(ToolTimer::TableWrite);
        boxesUnderIt = view.messages.size();
    };
    tool.OnDeviceChange();
    EXPECT_EQ(boxesUnderIt, 1u);  // nothing stacked on the reopen's box
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_NE(view.messages[0].text.find("閉じられました"), std::string::npos);
    EXPECT_FALSE(tool.TableWriteRunning());
    tool.OnTimer(ToolTimer::TableWrite);
    ASSERT_EQ(view.messages.size(), 2u);
    EXPECT_EQ(tool.TableWriteEnded(), TableWriteEnd::NotAcknowledged);
}

TEST_F(ToolFixture, ReadBackKeepsTheRepliesAndCanBeStopped)
{
    view.answer = MsgAnswer::Yes;
    tool.StartReadBack();
    ASSERT_TRUE(tool.ReadBackRunning());
    EXPECT_EQ(Sent().back(), "Twl:001");
    Receive("Twl:001 38.0kHz\r\n");
    clock.Advance(500);
    tool.OnTimer(ToolTimer::ReadBack);
    EXPECT_EQ(Sent().back(), "Twl:002");
    Receive("Twl:002 Empty\r\n");

    tool.StopReadBack();
    EXPECT_FALSE(tool.ReadBackRunning());
    EXPECT_EQ(tool.ReadBackReplies(), (std::vector<std::string>{"Twl:001 38.0kHz", "Twl:002 Empty"}));
    EXPECT_EQ(view.panels[3], "読込み中止 2/250 (2 行)");
    EXPECT_EQ(view.timers.count(ToolTimer::ReadBack), 0u);
    // A timer already on its way does nothing after the stop.
    const std::size_t sent = port.writes.size();
    tool.OnTimer(ToolTimer::ReadBack);
    EXPECT_EQ(port.writes.size(), sent);
}

TEST_F(ToolFixture, PortSearchMovesOnByTimeAndByTheBoardsAnswer)
{
    ChangePort([](RS232C& rs) { rs.PortName = "silent"; });  // the configured port is tried first
    tool.ClosePort();
    port.openedName.clear();
    tool.StartPortSearch({"board", "silent"});
    ASSERT_TRUE(tool.PortSearching());
    EXPECT_EQ(port.openedName, "silent");
    EXPECT_EQ(Sent(), std::vector<std::string>{"V"});
    // No answer within its time: the next candidate.
    ASSERT_EQ(view.timers.count(ToolTimer::PortSearch), 1u);
    for (int i = 0; i < 10 && port.openedName == "silent"; ++i) {
        clock.Advance(view.timers[ToolTimer::PortSearch] + 1);
        tool.OnTimer(ToolTimer::PortSearch);
    }
    EXPECT_EQ(port.openedName, "board");
    // The board answers: found, and the result shown.
    Receive("ACK\r\n");
    EXPECT_FALSE(tool.PortSearching());
    ASSERT_NE(tool.Search(), nullptr);
    EXPECT_TRUE(tool.Search()->Found());
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, "A connection has been found on board");
    EXPECT_EQ(tool.CurrentSettings().Port.PortName, "board");
    EXPECT_EQ(view.timers.count(ToolTimer::PortSearch), 0u);
}

TEST_F(ToolFixture, EnterInACommentOrResultEditorMovesToTheNextRow)
{
    struct Case {
        int col, row, rowAfter;
    };
    const Case cases[] = {
        {ColComments, 7, 8}, {ColResult, 7, 8}, {ColCarry, 7, 7}, {ColFrames, 7, 7}, {ColResult, 250, 250},
    };
    for (const Case& c : cases) {
        tool.MoveCursor(c.col, c.row);
        tool.CellEditSubmitted();
        EXPECT_EQ(tool.Table().Row(), c.rowAfter) << c.col << "/" << c.row;
        EXPECT_EQ(tool.Table().Col(), c.col);
    }
}

TEST_F(ToolFixture, PopupCopyEnablesPasteAndPasteMarksTheTable)
{
    EXPECT_FALSE(tool.PasteEnabled());
    tool.EnterCell(ColComments, 2, "TV");
    const std::filesystem::path saved = std::filesystem::temp_directory_path() / ("qmx5-copy-" + std::to_string(::getpid()) + ".csv");
    ASSERT_TRUE(tool.SaveTable(saved.string(), kTableFileDialogFilter));
    std::filesystem::remove(saved);
    tool.MoveToRow(2);
    tool.ppCopyClick();
    EXPECT_TRUE(tool.PasteEnabled());
    EXPECT_FALSE(tool.Document().Modified());
    tool.MoveToRow(9);
    tool.ppPasteClick();
    EXPECT_EQ(tool.Table().Cell(ColComments, 9), "TV");
    EXPECT_TRUE(tool.Document().Modified());
    EXPECT_EQ(view.panels[1], "変更");
}

TEST_F(ToolFixture, PartialLineIsFlushedByTheFlushTimer)
{
    ChangePort([](RS232C& rs) { rs.RecvTout = -5; });  // a negative time-out is no wait at all
    Receive("Twl:003 partial");
    ASSERT_EQ(view.timers.count(ToolTimer::Flush), 1u);
    EXPECT_LE(view.timers[ToolTimer::Flush], 1u);
    clock.Advance(view.timers[ToolTimer::Flush]);
    tool.OnTimer(ToolTimer::Flush);
    ASSERT_FALSE(tool.LogModel().Lines().empty());
    EXPECT_EQ(tool.LogModel().Lines().back(), "Twl:003 partial");
    EXPECT_EQ(view.timers.count(ToolTimer::Flush), 0u);
}

// The log's size rule runs on the tool's own lines, and the view draws what
// it is told: after the rule empties the log, the view shows the same.
TEST_F(ToolFixture, ReceivedLinesPastTheLogLimitStartItAnewOnTheViewToo)
{
    tool.ClearLog();
    std::vector<std::string> lines;
    for (int i = 0; i < 1002; ++i)
        lines.push_back("line " + std::to_string(i));
    const int clearsBefore = view.logClears;
    Receive(Lines(lines));
    EXPECT_EQ(tool.LogModel().Lines(), std::vector<std::string>{"line 1001"});
    EXPECT_EQ(view.log, tool.LogModel().Lines());
    EXPECT_EQ(view.logClears, clearsBefore + 1);
    tool.ClearLog();
    EXPECT_TRUE(tool.LogModel().Lines().empty());
    EXPECT_TRUE(view.log.empty());
}

}  // namespace
}  // namespace qmx5::testing

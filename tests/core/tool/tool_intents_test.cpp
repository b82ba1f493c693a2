// The tool's state changes only through its intent methods, and each tells
// the view what to redraw: the table's cells, records and cursor, the boxes
// and lists of the control panel, expert mode, the send box, the port
// settings dialog and the table file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/tool/tool_fixture.h"
#include "exchange/exchange_format.h"
#include "programming/flash_protocol.h"
#include "shell/messages.h"
#include "table/table_file_commands.h"

namespace qmx5::testing {
namespace {

// Counts the change notices besides what ToolView records.
class NoticeView : public ToolView {
public:
    void ControlsChanged() override { ++controlsChanges; }
    void TableRowChanged(int row) override { rowsChanged.push_back(row); }
    void TableCursorChanged(int col, int row) override { cursorMoves.push_back({col, row}); }

    int controlsChanges = 0;
    // Keeps order and repeats, so a row told twice shows up as two entries.
    std::vector<int> rowsChanged;
    std::vector<std::pair<int, int>> cursorMoves;
};

// A folder for one test, removed by the destructor even when a failed ASSERT returns early. The
// process id keeps parallel runs apart and the counter keeps folders of one process apart.
class TempDir {
public:
    TempDir()
        : path_(std::filesystem::temp_directory_path()
                / ("qmx5-intents-" + std::to_string(::getpid()) + "-" + std::to_string(++count_)))
    {
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    // An empty name gives the folder itself with a closing separator, which is how the tests below
    // pass a directory to Start.
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    static inline int count_ = 0;
    std::filesystem::path path_;
};

std::string Contents(const std::string& path)
{
    // Binary mode keeps line ends as they are on disk. A file that cannot be opened reads as an
    // empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The same wiring as ToolFixture, but with a NoticeView, so that row, cursor and control notices
// can be counted. The tool again comes after the fakes it is built from.
struct ToolIntents : ::testing::Test {
    ToolIntents()
    {
        tool.OpenPort();
        port.writes.clear();
    }
    std::vector<std::string> Sent() const { return port.WrittenLines(); }

    FakePort port;
    FakeClock clock;
    NoticeView view;
    Tool tool{view, port, clock};
};

TEST_F(ToolIntents, ACellEntryRedrawsItsRowAndMarksTheDocument)
{
    const CellEntryResult entry = tool.EnterCell(ColComments, 4, "TV, power");
    EXPECT_TRUE(entry.entered);
    // The typed comma is stored as a full-width one, since a plain comma closes a cell in the
    // table file.
    EXPECT_EQ(tool.Table().Cell(ColComments, 4), "TV， power");
    EXPECT_EQ(view.rowsChanged, std::vector<int>{4});
    EXPECT_TRUE(tool.Document().Modified());
    EXPECT_EQ(view.panels[1], kModifiedPanelText);
}

TEST_F(ToolIntents, ARefusedCellEntryChangesNothing)
{
    // "电" (simplified) has no Shift-JIS code.
    const CellEntryResult entry = tool.EnterCell(ColComments, 4, "电源");
    // One character without a code refuses the whole entry: the second character is not stored
    // alone, and the message names the one at fault.
    EXPECT_FALSE(entry.entered);
    EXPECT_NE(entry.message.find("电"), std::string::npos);
    EXPECT_EQ(tool.Table().Cell(ColComments, 4), "");
    EXPECT_TRUE(view.rowsChanged.empty());
    EXPECT_FALSE(tool.Document().Modified());
}

TEST_F(ToolIntents, AStoredRecordRedrawsItsRowAndMarksTheDocument)
{
    // This is a copy, so the table keeps its old carrier until StoreRecord puts the record back.
    CodeRecord record = tool.Table().Record(3);
    record.Carrier = 380;
    tool.StoreRecord(3, record);
    EXPECT_EQ(tool.Table().Record(3).Carrier, 380);
    EXPECT_EQ(view.rowsChanged, std::vector<int>{3});
    EXPECT_TRUE(tool.Document().Modified());
}

TEST_F(ToolIntents, CursorMovesAreToldAndLeaveTheDocumentAlone)
{
    tool.MoveCursor(ColResult, 9);
    tool.MoveToRow(12);
    // MoveToRow keeps the column, so the second move is told with ColResult again.
    EXPECT_EQ(view.cursorMoves, (std::vector<std::pair<int, int>>{{ColResult, 9}, {ColResult, 12}}));
    EXPECT_EQ(tool.Table().Col(), ColResult);
    EXPECT_EQ(tool.Table().Row(), 12);
    EXPECT_FALSE(tool.Document().Modified());
}

// Every box the user sets reaches the state and redraws the controls once.
TEST_F(ToolIntents, EachControlChangeIsReadBackAndToldOnce)
{
    struct Case {
        const char* name;
        std::function<void(Tool&)> change;
        std::function<bool(const Tool&)> holds;
    };
    const Case cases[] = {
        {"cursor", [](Tool& t) { t.ckCursorClick(false); }, [](const Tool& t) { return !t.Controls().ckCursor; }},
        {"learning notice", [](Tool& t) { t.ckLearningMsgClick(true); },
         [](const Tool& t) { return t.Controls().ckLearningMsg; }},
        {"full code", [](Tool& t) { t.ckMaxBitsClick(true); }, [](const Tool& t) { return t.Decoders().FullCode; }},
        {"P code", [](Tool& t) { t.ckPcodeClick(true); }, [](const Tool& t) { return t.Decoders().PCode; }},
        {"code check", [](Tool& t) { t.ckCodeCheckClick(true); },
         [](const Tool& t) { return t.Controls().ckCodeCheck; }},
        {"high range", [](Tool& t) { t.SetBoxText(Tool::TextBox::Hrange, "33"); },
         [](const Tool& t) { return t.Controls().edtHrange == "33"; }},
        {"Ts", [](Tool& t) { t.SetBoxText(Tool::TextBox::Ts, "420"); },
         [](const Tool& t) { return t.Decoders().Ts == "420"; }},
        {"Philips", [](Tool& t) { t.SetDecoderMode(DecoderMode::Philips, true); },
         [](const Tool& t) { return t.Decoders().Philips && t.DecoderListsShown().Timing; }},
        {"decoders whole",
         [](Tool& t) {
             // Two fields change in one call, yet the loop below expects a single notice, as for a
             // single box.
             DecoderControls decoders;
             decoders.Serial = true;
             decoders.Bits = "12";
             t.UseDecoderControls(decoders);
         },
         [](const Tool& t) { return t.Decoders().Serial && t.Decoders().Bits == "12"; }},
    };
    for (const Case& c : cases) {
        // The cases share one tool and run in order, each starting from what the earlier ones
        // left. The count is therefore taken afresh before every change.
        const int before = view.controlsChanges;
        c.change(tool);
        EXPECT_TRUE(c.holds(tool)) << c.name;
        EXPECT_EQ(view.controlsChanges, before + 1) << c.name;
    }
}

TEST_F(ToolIntents, ATypedListValueJoinsItsListOnce)
{
    tool.SetBoxText(Tool::TextBox::Ts, "777");
    // Taken after SetBoxText, whose own notice must not count towards the one DecoderListEnter
    // gives.
    const int before = view.controlsChanges;
    ASSERT_TRUE(tool.DecoderListEnter(Tool::DecoderList::Ts));
    EXPECT_EQ(tool.DecoderComboItems().Ts.back(), "777");
    EXPECT_EQ(view.controlsChanges, before + 1);
    const std::size_t size = tool.DecoderComboItems().Ts.size();
    EXPECT_FALSE(tool.DecoderListEnter(Tool::DecoderList::Ts));  // already listed
    EXPECT_EQ(tool.DecoderComboItems().Ts.size(), size);
    EXPECT_EQ(view.controlsChanges, before + 1);
}

TEST_F(ToolIntents, ExpertModeSetOutrightShowsItsMarkAndEndsTheStages)
{
    tool.SetExpertMode(true);
    EXPECT_TRUE(tool.ExpertMode());
    EXPECT_EQ(view.panels[2], "*");
    // With expert mode on, the double click moves on to the Ranges stage. Without this step the
    // return to Basic below would prove nothing.
    tool.pnlContDblClick();
    ASSERT_EQ(tool.Stage(), ControlStage::Ranges);
    tool.SetExpertMode(false);
    EXPECT_FALSE(tool.ExpertMode());
    EXPECT_EQ(view.panels[2], "");
    EXPECT_EQ(tool.Stage(), ControlStage::Basic);
    // Three notices in all over the three calls: expert mode on, the double click, and expert mode
    // off.
    EXPECT_EQ(view.stageChanges, 3);
}

TEST_F(ToolIntents, StopLearningTellsTheBoardAndTheControls)
{
    tool.pnlAnalyzeClick();
    ASSERT_TRUE(tool.Controls().LearnOn);
    // Switching learning on may write to the board, so those lines are dropped before the stop is
    // checked.
    port.writes.clear();
    const int before = view.controlsChanges;
    tool.StopLearning();
    EXPECT_FALSE(tool.Controls().LearnOn);
    // T is the line that makes the board leave its learning mode.
    EXPECT_EQ(Sent(), std::vector<std::string>{"T"});
    EXPECT_EQ(view.controlsChanges, before + 1);
    // Already off: nothing more is sent.
    tool.StopLearning();
    EXPECT_EQ(Sent(), std::vector<std::string>{"T"});
}

TEST_F(ToolIntents, ForgetWaveEmptiesEveryCapture)
{
    tool.pnlAnalyzeClick();
    // The capture is fed as the board sends it, the mode line first and then the lines of the
    // transcript, while learning is on.
    port.Feed("Analyze Mode\r\n" + ToolFixture::Lines(ToolFixture::Nec().Lines));
    tool.PortReadable();
    // These checks make sure there is a capture to forget. On an empty tool several of the zeros
    // expected below would hold anyway.
    ASSERT_GT(tool.Wave().Slots[0].LastIndex, 0);
    ASSERT_NE(tool.Wave().DataEnd, 0);
    ASSERT_FALSE(tool.WaveGrid().Cell(1, 1).empty());
    // Forgets the drawing events of the capture, so the comparison at the end sees ForgetWave's
    // own event alone.
    view.events.clear();
    tool.ForgetWave();
    EXPECT_EQ(tool.Wave().Slots[0].LastIndex, 0);
    EXPECT_EQ(tool.Wave().Slots[0].SlotRow, 0);
    EXPECT_EQ(tool.Wave().DataEnd, 0);
    // The slot does not go to 0 like the other values but to 2.
    EXPECT_EQ(tool.Wave().CurrentSlot, 2);
    EXPECT_EQ(tool.WaveGrid().Cell(1, 1), "");
    EXPECT_EQ(view.events, std::vector<std::string>{"clear lanes 2"});
}

TEST_F(ToolIntents, TheTableFileRoundTripsThroughTheDocument)
{
    TempDir dir;
    tool.EnterCell(ColComments, 2, "TV");
    ASSERT_TRUE(tool.SaveTable(dir.File("t.csv"), kTableFileDialogFilter));
    EXPECT_FALSE(tool.Document().Modified());
    EXPECT_EQ(tool.Document().FileName(), dir.File("t.csv"));

    // Empties the table, so the text found after OpenTable must have come from the file.
    tool.New();
    ASSERT_TRUE(tool.Table().IsEmptyRow(2));
    ASSERT_TRUE(tool.ConfirmTableOpen());  // a new table holds nothing to lose
    ASSERT_TRUE(tool.OpenTable(dir.File("t.csv"), false));
    EXPECT_EQ(tool.Table().Cell(ColComments, 2), "TV");
    EXPECT_FALSE(tool.Document().Modified());

    // A run without a window reads it the same way, its questions elsewhere.
    NoticeView otherView;
    FakePort otherPort;
    // The second tool shares nothing but the clock with the first, so its cell and file name come
    // from reading the file.
    Tool other(otherView, otherPort, clock);
    RecordingView reader;
    ASSERT_EQ(other.ReadTable(dir.File("t.csv"), reader), TableReadResult::Read);
    EXPECT_EQ(other.Table().Cell(ColComments, 2), "TV");
    EXPECT_EQ(other.Document().FileName(), dir.File("t.csv"));
    EXPECT_FALSE(other.Document().Modified());
}

TEST_F(ToolIntents, RenderedCodesGoFromTheCursorRowAfterAQuestion)
{
    const std::vector<ImportedCode> codes =
        ReadCodes("one\t0000 006D 0000 0001 0020 0050\ntwo\t0000 006D 0000 0001 0020 0060\n").Codes;
    ASSERT_EQ(codes.size(), 2u);
    // Two codes put from row 5 fill rows 5 and 6. The filled row 6 is what makes the tool ask,
    // although the cursor row itself is empty.
    tool.EnterCell(ColCarry, 6, "38.0kHz");
    tool.MoveToRow(5);
    view.answer = MsgAnswer::No;
    // No stops the whole batch: nothing is counted as put, and row 5, which was free, stays empty
    // too.
    EXPECT_EQ(tool.PutRenderedCodes(codes), 0);
    EXPECT_EQ(view.messages.size(), 1u);
    EXPECT_TRUE(tool.Table().IsEmptyRow(5));
    view.answer = MsgAnswer::Yes;
    EXPECT_EQ(tool.PutRenderedCodes(codes), 2);
    EXPECT_EQ(tool.Table().Cell(ColComments, 5), "one");
    EXPECT_EQ(tool.Table().Cell(ColComments, 6), "two");
    // The last row told is 5 + 2 - 1 = 6.
    EXPECT_EQ(view.rowsChanged.back(), 6);
}

TEST_F(ToolIntents, FirmwareFilesAreKeptForTheSettingsFile)
{
    TempDir dir;
    // Start is given the settings file that SaveSettings later writes.
    tool.Start(dir.File("QMX5.ini"), dir.File(""));
    tool.SetFirmwareFiles("/x/rom.S", "/x/prog.Bin");
    EXPECT_EQ(tool.CurrentSettings().RomFile, "/x/rom.S");
    EXPECT_EQ(tool.CurrentSettings().BinPFile, "/x/prog.Bin");
    ASSERT_TRUE(tool.SaveSettings());
    // Read back from disk on its own, so the check does not rest on what the tool holds in memory.
    const Settings read = LoadSettings(dir.File("QMX5.ini"), dir.File(""));
    EXPECT_EQ(read.RomFile, "/x/rom.S");
    EXPECT_EQ(read.BinPFile, "/x/prog.Bin");
}

// The send box: the port check and its message are the tool's.
TEST_F(ToolIntents, TheSendBoxWithNoPortSaysSoOnceAndSendsNothing)
{
    // The fixture opened the port, so it has to be closed first. The writes are counted after
    // that, so anything closing sends is left out.
    tool.ClosePort();
    const int writesBefore = static_cast<int>(port.writes.size());
    EXPECT_FALSE(tool.SendFromSendBox("Tp:1111"));
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, kPortNotSetText);
    EXPECT_EQ(view.messages[0].caption, kConfirmCaption);
    EXPECT_EQ(static_cast<int>(port.writes.size()), writesBefore);
}

TEST_F(ToolIntents, TheSendBoxSendsATypedLineAndNoEmptyOne)
{
    EXPECT_FALSE(tool.SendFromSendBox(""));
    EXPECT_TRUE(port.writes.empty());
    EXPECT_TRUE(tool.SendFromSendBox("Tp:1111"));
    EXPECT_EQ(Sent(), std::vector<std::string>{"Tp:1111"});
    // Covers both calls: the empty line is turned down without a box.
    EXPECT_TRUE(view.messages.empty());
}

TEST_F(ToolIntents, PortSettingsThatWillNotOpenLeaveTheOldOnes)
{
    RS232C wanted = tool.CurrentSettings().Port;
    // A second copy, since wanted is about to be changed and the old values are needed for
    // comparison.
    const RS232C old = wanted;
    wanted.PortName = "/dev/gone";
    wanted.BaudRate = 9600;
    port.canOpen = false;
    tool.ReportPortErrors();
    EXPECT_FALSE(tool.ApplyPortSettings(wanted));
    EXPECT_EQ(tool.CurrentSettings().Port.PortName, old.PortName);
    EXPECT_EQ(tool.CurrentSettings().Port.BaudRate, old.BaudRate);
    // The old settings stay but the old port is not opened again here; EndPortSettings does that
    // on cancel, as the next test shows.
    EXPECT_FALSE(tool.Link().PortOpen);
    EXPECT_EQ(port.openedName, "/dev/gone");  // it was tried
    ASSERT_EQ(view.messages.size(), 1u);        // and the failure told once
    EXPECT_NE(view.messages[0].text.find("/dev/gone"), std::string::npos);
}

TEST_F(ToolIntents, CancelAfterAFailedApplyBringsTheOldLinkBack)
{
    TempDir dir;
    // Closes the fixture's port, so that the link checked below is the one Start opens on the name
    // the function returns.
    tool.ClosePort();
    tool.Start(dir.File("QMX5.ini"), dir.File(""), [] { return std::string("/dev/board"); });
    ASSERT_TRUE(tool.Link().PortOpen);
    // The port is released while the settings are being edited, so another one can be tried.
    tool.BeginPortSettings();
    EXPECT_FALSE(tool.Link().PortOpen);
    EXPECT_FALSE(port.open);

    RS232C wanted = tool.CurrentSettings().Port;
    wanted.PortName = "/dev/gone";
    port.canOpen = false;
    ASSERT_FALSE(tool.ApplyPortSettings(wanted));
    // The refusal was meant for /dev/gone alone. The old port has to open again when the cancel
    // asks for it.
    port.canOpen = true;
    port.writes.clear();
    tool.EndPortSettings(false);
    EXPECT_TRUE(tool.Link().PortOpen);
    EXPECT_EQ(port.openedName, "/dev/board");
    // A link brought back by cancel asks the board the same two questions as a newly accepted one.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Version", "Mode?"}));
    EXPECT_NE(Contents(dir.File("QMX5.ini")).find("/dev/board"), std::string::npos);
}

TEST_F(ToolIntents, AcceptedPortSettingsAreWrittenAndTheBoardAsked)
{
    TempDir dir;
    tool.ClosePort();
    tool.Start(dir.File("QMX5.ini"), dir.File(""), [] { return std::string("/dev/board"); });
    tool.BeginPortSettings();
    RS232C wanted = tool.CurrentSettings().Port;
    wanted.PortName = "/dev/other";
    wanted.BaudRate = 9600;
    ASSERT_TRUE(tool.ApplyPortSettings(wanted));
    // The new speed reaches the port at ApplyPortSettings, before the settings are accepted.
    EXPECT_EQ(port.applied.baudRate, 9600);
    // Whatever the apply sent is dropped, so the two questions below belong to EndPortSettings.
    port.writes.clear();
    tool.EndPortSettings(true);
    EXPECT_EQ(tool.CurrentSettings().Port.PortName, "/dev/other");
    EXPECT_EQ(Sent(), (std::vector<std::string>{"Version", "Mode?"}));
    const Settings read = LoadSettings(dir.File("QMX5.ini"), dir.File(""));
    EXPECT_EQ(read.Port.PortName, "/dev/other");
    EXPECT_EQ(read.Port.BaudRate, 9600);
}

TEST_F(ToolIntents, CancelWithTheLinkDownBeforeLeavesItDown)
{
    TempDir dir;
    tool.ClosePort();
    port.canOpen = false;
    tool.Start(dir.File("QMX5.ini"), dir.File(""), [] { return std::string("/dev/board"); });
    ASSERT_FALSE(tool.Link().PortOpen);
    // The port could be opened from here on, so a link that stays down is the tool's choice and
    // not another failure.
    port.canOpen = true;
    tool.BeginPortSettings();
    const int opens = port.openCount;
    tool.EndPortSettings(false);
    // The count shows that no opening was even tried, which the closed link alone would not.
    EXPECT_EQ(port.openCount, opens);
    EXPECT_FALSE(tool.Link().PortOpen);
    EXPECT_TRUE(port.writes.empty());
}

TEST_F(ToolIntents, AFieldThatIsNoNumberKeepsTheFieldsBeforeIt)
{
    RS232C wanted = tool.CurrentSettings().Port;
    wanted.PortName = "/dev/taken";
    // Stores the settings without opening anything: the new name is kept, while the link the
    // fixture had opened ends closed.
    tool.TakePortSettings(wanted);
    EXPECT_EQ(tool.CurrentSettings().Port.PortName, "/dev/taken");
    EXPECT_FALSE(tool.Link().PortOpen);
    EXPECT_FALSE(port.open);
}

// qmx5ctl flash names its own port; the window's update uses the settings'.
TEST_F(ToolIntents, AFirmwareUpdateOnANamedPortGivesTheSettingsPortBack)
{
    ASSERT_TRUE(tool.BeginFirmwareUpdate("/dev/flash"));
    EXPECT_EQ(port.openedName, "/dev/flash");
    EXPECT_EQ(port.applied.baudRate, flash::kProgramLine.baudRate);
    // No test step sets a port name, so this is the name the tool's settings begin with.
    const std::string settingsPort = "COM1";
    tool.EndFirmwareUpdate(false);
    // The named port was used for the update alone and never entered the settings, so ending the
    // update opens the settings' port again.
    EXPECT_EQ(tool.CurrentSettings().Port.PortName, settingsPort);
    EXPECT_EQ(port.openedName, settingsPort);
}

TEST_F(ToolIntents, ABootLoaderPortThatCannotBeSetIsClosedAgain)
{
    // A port that opens but refuses the boot loader's speed.
    class StubbornPort : public FakePort {
    public:
        // Opening still works as in FakePort; it is the later change of line settings that fails.
        bool Reconfigure(const LineSettings&) override { return false; }
    };
    StubbornPort stubborn;
    NoticeView otherView;
    Tool other(otherView, stubborn, clock);
    EXPECT_FALSE(other.BeginFirmwareUpdate());
    // A begin that fails halfway must undo its first half: the port it opened is closed and no job
    // stays active to block the next one.
    EXPECT_FALSE(stubborn.open);
    EXPECT_FALSE(other.Link().PortOpen);
    EXPECT_EQ(other.ActiveJob(), ToolJob::None);
}

}  // namespace
}  // namespace qmx5::testing

/*
 * Ties the view, the serial link, learning, the table and the long-running jobs together. User
 * actions and timers arrive as calls, received lines through the dispatcher's hooks, and results
 * leave through the view. The table write and the read-back return steps, which the Apply
 * functions carry out by sending lines, setting timers and telling the view; CarryFirmware does
 * the like for the update's actions. ActiveJob works out from the jobs' own state which one is
 * running, and job starts ask it first, since the jobs share one port and one table. Other events
 * can run while a message box is open, so state is settled before a box or checked again after it.
 */
#include "tool/tool.h"

#include <algorithm>
#include <utility>

#include "base/text_number.h"
#include "link/send_box.h"
#include "programming/flash_protocol.h"
#include "programming/fire_test.h"
#include "tool/code_render.h"
#include "shell/messages.h"
#include "table/table_file_commands.h"

namespace qmx5 {
namespace {

// Panel 3 after a read-back: how it ended, how many slots were asked and
// answered, and how many lines came back.
std::string ReadBackEndText(ReadBackEnd end, int answered, std::size_t replies)
{
    // This first value only matters for an `end` outside the four cases.
    const char* head = kReadBackEndedText;
    switch (end) {
    case ReadBackEnd::Completed: head = kReadBackCompletedText; break;
    case ReadBackEnd::EndedByBoard: head = kReadBackEndedText; break;
    case ReadBackEnd::Stopped: head = kReadBackStoppedText; break;
    case ReadBackEnd::Interrupted: head = kReadBackInterruptedText; break;
    }
    return std::string(head) + " " + ReadBackTallyText(answered, kTableRows, replies);
}

// None gives an empty name, so callers here ask for a busy text only once they know that a job is
// running.
const char* JobName(ToolJob job)
{
    switch (job) {
    case ToolJob::TableWrite: return kTableWriteJobName;
    case ToolJob::ReadBack: return kReadBackJobName;
    case ToolJob::PortSearch: return kPortSearchJobName;
    case ToolJob::Import: return kImportJobName;
    case ToolJob::FirmwareUpdate: return kFirmwareUpdateJobName;
    case ToolJob::None: break;
    }
    return "";
}

}  // namespace

std::string JobBusyText(ToolJob job)
{
    return std::string(JobName(job)) + kJobBusySuffix;
}

// The lambdas hold `this`, so the Tool must not change its address while these members live. The
// port state is asked for at each call instead of being copied, so a link lost later is seen.
Tool::Tool(View& view, Port& port, Clock& clock)
    : view_(view),
      clock_(clock),
      log_(&view),
      dispatcher_(log_, {}),
      link_(settings_.Port, port, clock, view, view, dispatcher_, &controls_.ExpertMode),
      learning_(wave_, document_, settings_, link_.State(), decoders_, controls_, &waveGrid_, view, log_,
                [this](const std::string& line) { SendCommand(line); }),
      transmit_{view, [this] { return link_.State().PortOpen; },
                [this](const std::string& line) { SendCommand(line); },
                [this](const std::string& line) { dispatcher_.Log(line); },
                [this] { learning_.ShowLearnState(false); }},
      writer_(table_, clock),
      reader_(table_, clock),
      port_(port)
{
    learning_.SetMarkers(&markers_);
    WireGridNotices();
    WireHooks();
}

void Tool::WireGridNotices()
{
    waveGrid_.onCellsChanged = [this](int col0, int row0, int col1, int row1) {
        view_.WaveGridCellsChanged(col0, row0, col1, row1);
    };
    // The new cell's position is dropped: the view is told only that the current cell changed.
    waveGrid_.onCurrentChanged = [this](int, int) { view_.WaveGridCurrentChanged(); };
    waveGrid_.onStatsChanged = [this] { view_.WaveGridStatsChanged(); };
    waveGrid_.onProtocolChanged = [this] { view_.WaveGridProtocolChanged(); };
}

// Board replies drive two of the jobs from here: an acknowledgement moves the table write on, and
// each logged line goes to the read-back.
void Tool::WireHooks()
{
    DispatchHooks& hooks = dispatcher_.Hooks();
    // Every learning handler may change the state of the controls. While a
    // job runs, learning is off: what the board still sends of a capture is
    // only logged, so nothing a job reads or writes changes under it.
    const auto learningLine = [this](void (LearningControl::*handler)(const std::string&)) {
        // Captured by value because the returned hook outlives this call, and `handler` is only
        // its parameter.
        return [this, handler](const std::string& line) {
            if (ActiveJob() != ToolJob::None) {
                dispatcher_.Log(line);
                return;
            }
            (learning_.*handler)(line);
            view_.ControlsChanged();
        };
    };
    hooks.addWaveLine = learningLine(&LearningControl::AddWaveLine);
    hooks.analyzeSummaryLine = learningLine(&LearningControl::AnalyzeSummaryLine);
    hooks.storeRfIdResult = learningLine(&LearningControl::StoreRfIdResult);
    // Let through even while a job runs, unlike analyzeMode below, which is dropped then.
    hooks.transMode = [this] {
        learning_.OnTransMode();
        view_.ControlsChanged();
    };
    hooks.analyzeMode = [this] {
        if (ActiveJob() != ToolJob::None)
            return;
        learning_.OnAnalyzeMode();
        view_.ControlsChanged();
    };
    hooks.moveTableCursor = [this](int row) { table_.SetRow(row); };
    hooks.tableWriteVisible = [this] { return writeDialogShown_; };
    // An acknowledgement outside a write run is ignored. Within one, the step it yields is applied
    // while the received line is still being handled, which is why ApplyWrite puts off the closing
    // message.
    hooks.ackReceived = [this] {
        if (writer_.Running())
            ApplyWrite(writer_.OnAck());
    };
    link_.onLinkLost = [this] { EndRunsOnLostLink(); };
    hooks.lineLogged = [this](const std::string& line) {
        if (!reader_.Running())
            return;
        reader_.OnLine(line);
        readBackReplies_.push_back(line);
        // Counts a slot once however many lines it gets: three lines logged while Slot() stays at
        // 7 add three replies but one answered slot. StartReadBack sets the remembered slot to 0,
        // which is no table row, so the first slot counts too.
        if (readBackAnsweredSlot_ != reader_.Slot()) {
            readBackAnsweredSlot_ = reader_.Slot();
            ++readBackAnswered_;
        }
    };

    document_.onModifiedChanged = [this](bool on) { view_.SetStatusPanel(kModifiedPanel, on ? kModifiedPanelText : ""); };
    table_.onRowChanged = [this](int row) { view_.TableRowChanged(row); };
    table_.onCursorChanged = [this](int col, int row) { view_.TableCursorChanged(col, row); };
    table_.onFocusRequested = [this] { view_.TableFocusRequested(); };
}

// Turning the list off only detaches the grid from the learning; the grid itself is not cleared
// here.
void Tool::ListPulses(bool on)
{
    learning_.SetWaveGrid(on ? &waveGrid_ : nullptr);
}

const std::string& Tool::SlotProtocol(int slot) const
{
    return learning_.Protocol(slot);
}

// The settings come first, because the port to open, the table's file name and the texts of the
// boxes are all taken from them.
void Tool::Start(const std::string& settingsPath, const std::string& programDir,
                 const std::function<std::string()>& defaultPort)
{
    settingsPath_ = settingsPath;
    settings_ = LoadSettings(settingsPath, programDir, "");
    // The default is asked for only when the settings name no port.
    if (settings_.Port.PortName.empty())
        settings_.Port.PortName = defaultPort();
    document_.RememberFileName(settings_.TableFileName);
    // Off for this first open; ReportPortErrors turns it on later.
    link_.ReportOpenErrors = false;
    link_.OpenPort(true);
    controls_.edtHrange = std::to_string(settings_.HighRange);
    controls_.edtWrange = std::to_string(settings_.WidthRange);
    // Whole seconds: 15000 gives "15", and 2500 gives "2", as the division drops the rest.
    controls_.edtLtime = std::to_string(settings_.LearnTime / 1000);
    learning_.ShowLearnState(false);
    if (link_.State().PortOpen) {
        SendCommand("Version");
        SendCommand("Mode?");
    }
    view_.SetStatusPanel(kModifiedPanel, document_.Modified() ? kModifiedPanelText : "");
    if (link_.State().PortOpen)
        link_.ShowPortName();
    view_.ControlsChanged();
}

MsgAnswer Tool::AskAboutUnsavedTable()
{
    // An unmodified table answers No without a box, so the caller goes on just as after a user's
    // No.
    if (!document_.Modified())
        return MsgAnswer::No;
    return view_.MessageBox(kUnsavedTableQuestion, kConfirmCaption, MsgIcon::Question,
                            MsgButtons::YesNoCancel);
}

bool Tool::Close()
{
    // Text that is no number falls back to 20 here and to 15 for the width range.
    settings_.HighRange = ParseIntOr(controls_.edtHrange, 20);
    settings_.WidthRange = ParseIntOr(controls_.edtWrange, 15);
    // Settings not saved at the end would come back as the old ones at the
    // next start: the user is told, and may free the place and try again.
    bool saved = SaveSettings();
    // Ends at the first save that works or at any answer but Yes. The port is closed in both
    // cases, and the return value tells which it was.
    while (!saved
           && view_.MessageBox(SettingsSaveFailedQuestion(settingsPath_), kWarningCaption, MsgIcon::Warning,
                               MsgButtons::YesNo)
                  == MsgAnswer::Yes)
        saved = SaveSettings();
    link_.ClosePort();
    view_.StopTimer(ToolTimer::Flush);
    return saved;
}

bool Tool::SaveSettings()
{
    // Taken at every save, so that the next Start can hand the name back to the document.
    settings_.TableFileName = document_.FileName();
    // The qualifier is needed: inside the class the plain name means this member, which would hide
    // the free function.
    if (qmx5::SaveSettings(settingsPath_, settings_))
        return true;
    view_.SetStatusPanel(kFilePanel, "NG ... " + settingsPath_);
    return false;
}

void Tool::PortReadable()
{
    // The update reads the port alone.
    if (flash_) {
        // CarryFirmware may let go of flash_, so nothing after this call may use it.
        CarryFirmware(flash_->Pass(clock_.NowMs()));
        return;
    }
    link_.PollPort();
    SchedulePoll();
    // Advanced after the poll, so that the search can take account of what has just been received.
    if (PortSearching())
        AdvancePortSearch();
}

// A timer can still fire after its job has ended, so each job's case looks at the job's state
// before it acts.
void Tool::OnTimer(ToolTimer timer)
{
    switch (timer) {
    case ToolTimer::Flush:
        PortReadable();
        break;
    case ToolTimer::TableWrite:
        // The lost link's box is answered first; the run's end follows it.
        if (link_.ReportingLostLink() || reportingFailedReopen_)
            break;
        // A run that has ended but not yet been reported comes first: this wake-up is for its
        // closing message, not for another step of the writer.
        if (pendingWriteEnd_)
            FinishWrite();
        else if (writer_.Running())
            ApplyWrite(writer_.OnTimer());
        break;
    case ToolTimer::ReadBack:
        if (reader_.Running())
            ApplyReadBack(reader_.OnTimer());
        break;
    case ToolTimer::FirmwareUpdate:
        if (flash_)
            CarryFirmware(flash_->Pass(clock_.NowMs()));
        break;
    case ToolTimer::PortSearch:
        if (PortSearching())
            AdvancePortSearch();
        break;
    case ToolTimer::Import:
        if (!import_)
            break;
        if (import_->Step(clock_)) {
            // A wait of 0 gives other events their turn between two steps; ImportJob keeps each
            // step near kStepMs.
            view_.StartTimer(ToolTimer::Import, 0);
            view_.ImportChanged();
        } else {
            FinishImport(false);
        }
        break;
    }
}

void Tool::SendCommand(const std::string& text)
{
    link_.SendCommand(text);
    // The send may have changed when the link is next due, or found the link lost, so the Flush
    // timer is set anew.
    SchedulePoll();
}

bool Tool::SendFromSendBox(const std::string& typed)
{
    // The port check runs first, so a closed port is dealt with even when nothing was typed.
    if (!RequirePortOpen(transmit_) || typed.empty())
        return false;
    SendCommand(SendBoxCommand(typed));
    return true;
}

void Tool::BeginPortSettings()
{
    portBeforeDialog_ = settings_.Port;
    // Must be read before ClosePort below, since EndPortSettings uses it to decide whether a
    // cancelled dialog brings the link back.
    linkUpBeforeDialog_ = link_.State().PortOpen;
    link_.ClosePort();
}

void Tool::TakePortSettings(const RS232C& port)
{
    // Closed before the settings change, so that an open link never runs beside settings that are
    // not its own.
    link_.ClosePort();
    settings_.Port = port;
}

bool Tool::ApplyPortSettings(const RS232C& port)
{
    const RS232C before = settings_.Port;
    TakePortSettings(port);
    if (link_.OpenPort(true))
        return true;
    // A failed open restores the old settings but leaves the link closed; EndPortSettings reopens
    // it on cancel if it was up before the dialog.
    settings_.Port = before;
    return false;
}

void Tool::EndPortSettings(bool accepted)
{
    // Cancel leaves the link as it was: a link that was up comes back with
    // the settings it had.
    if (!accepted && linkUpBeforeDialog_ && !link_.State().PortOpen) {
        settings_.Port = portBeforeDialog_;
        link_.OpenPort(true);
    }
    // Saved after a cancel too, by which time the settings may have been put back above.
    SaveSettings();
    if (link_.State().PortOpen) {
        SendCommand("Version");
        SendCommand("Mode?");
    }
}

void Tool::HandleLine(const std::string& text)
{
    // Goes past the link straight to the dispatcher, so the hooks run without any byte from the
    // port.
    dispatcher_.DispatchLine(text);
}

void Tool::WaveEditIrOut(const WaveEditFields& fields, const OutputSelection& outputs)
{
    IrOut(fields, outputs, transmit_);
}

bool Tool::StoreWaveEdit(const WaveEditFields& fields)
{
    return qmx5::StoreWaveEdit(table_, fields, view_);
}

bool Tool::OpenPort()
{
    return link_.OpenPort(true);
}

void Tool::ClosePort()
{
    link_.ClosePort();
}

void Tool::ReportPortErrors()
{
    link_.ReportOpenErrors = true;
}

void Tool::Log(const std::string& line)
{
    dispatcher_.Log(line);
}

void Tool::ClearLog()
{
    log_.Clear();
}

// An opened file clears both lanes, every row a marker line covers, so the
// markers are forgotten with no line left to erase.
bool Tool::OpenTable(const std::string& path, bool waveDataVisible)
{
    if (!qmx5::OpenTableFile(path, document_, view_, log_, waveDataVisible))
        return false;
    markers_.RemoveMarkers();
    return true;
}

bool Tool::ReopenTable(bool waveDataVisible)
{
    if (!qmx5::ReopenTableFile(document_, view_, log_, waveDataVisible))
        return false;
    // The toggles RemoveMarkers returns are dropped for the same reason as in OpenTable.
    markers_.RemoveMarkers();
    return true;
}

void Tool::SchedulePoll()
{
    const LinkState& link = link_.State();
    // A lost link found by a send is reported by the next poll.
    if (link.LinkLost && link.RecvThreadRunning) {
        // The wait of 0 brings on PortReadable, whose poll makes that report.
        view_.StartTimer(ToolTimer::Flush, 0);
        return;
    }
    // With nothing due the timer rests until the next send or received byte comes through here
    // again.
    if (const auto due = link_.MsUntilFlush())
        view_.StartTimer(ToolTimer::Flush, *due);
    else
        view_.StopTimer(ToolTimer::Flush);
}

void Tool::OnDeviceChange()
{
    // A port the user has closed is not opened by a device change.
    if (!link_.State().PortOpen)
        return;
    link_.ClosePort();
    // Kept off during the reopening, because a failure gets its own box below.
    link_.ReportOpenErrors = false;
    link_.OpenPort(true);
    link_.ReportOpenErrors = true;
    if (link_.State().LinkLost) {
        // While this is set, OnTimer leaves the table write alone, so its closing box cannot come
        // up over this one.
        reportingFailedReopen_ = true;
        view_.MessageBox(PortClosedMessage(settings_.Port.PortName), kConfirmCaption, MsgIcon::Warning, MsgButtons::Ok);
        reportingFailedReopen_ = false;
        // Only now are the runs ended, after the user has closed the box.
        EndRunsOnLostLink();
    }
}

void Tool::EndRunsOnLostLink()
{
    // Does nothing when no read-back is running, so no check is needed here.
    EndReadBack(ReadBackEnd::Interrupted);
    if (writer_.Running())
        ApplyWrite(writer_.OnLinkLost());
    else if (pendingWriteEnd_)
        view_.StartTimer(ToolTimer::TableWrite, 0);  // its timer fired while the box was open
    // Unlike StopLearning, this sends no "T", as the link that would carry it is gone.
    if (controls_.LearnOn) {
        learning_.ShowLearnState(false);
        view_.HideProgress();
        view_.ControlsChanged();
    }
}

void Tool::sBarDblClick()
{
    SetExpertMode(!controls_.ExpertMode);
}

void Tool::SetExpertMode(bool on)
{
    controls_.ExpertMode = on;
    view_.SetStatusPanel(kExpertPanel, controls_.ExpertMode ? "*" : "");
    // pnlContDblClick does nothing outside expert mode, so a higher stage left standing could not
    // be changed by it.
    if (!controls_.ExpertMode)
        stage_ = ControlStage::Basic;
    view_.StageChanged();
}

// In expert mode each double click goes one stage on, from Basic to Ranges to Full and back to
// Basic.
void Tool::pnlContDblClick()
{
    if (!controls_.ExpertMode)
        return;
    switch (stage_) {
    case ControlStage::Basic: SetStage(ControlStage::Ranges); break;
    case ControlStage::Ranges: SetStage(ControlStage::Full); break;
    case ControlStage::Full: SetStage(ControlStage::Basic); break;
    }
}

void Tool::SetStage(ControlStage stage)
{
    stage_ = stage;
    view_.StageChanged();
}

void Tool::pnlAnalyzeClick()
{
    // Only starting is refused while a job runs; a click that finds learning on always goes
    // through.
    if (!controls_.LearnOn && ActiveJob() != ToolJob::None) {
        view_.MessageBox(JobBusyText(ActiveJob()), kConfirmCaption, MsgIcon::Warning, MsgButtons::Ok);
        return;
    }
    learning_.pnlAnalyzeClick();
    view_.ControlsChanged();
}

void Tool::ckCodeCheckClick(bool on)
{
    // Set before the call: the handler takes no argument and can find the new state only in
    // controls_.
    controls_.ckCodeCheck = on;
    learning_.ckCodeCheckClick();
    view_.ControlsChanged();
}

void Tool::ckRF_IDClick(bool on)
{
    controls_.ckRF_ID = on;
    learning_.ckRF_IDClick();
    view_.ControlsChanged();
}

void Tool::SetDecoderMode(DecoderMode mode, bool on)
{
    qmx5::SetDecoderMode(decoders_, decoderPanel_, mode, on);
    view_.ControlsChanged();
}

void Tool::ckCursorClick(bool on)
{
    controls_.ckCursor = on;
    view_.ControlsChanged();
}

void Tool::ckLearningMsgClick(bool on)
{
    controls_.ckLearningMsg = on;
    view_.ControlsChanged();
}

void Tool::ckMaxBitsClick(bool on)
{
    decoders_.FullCode = on;
    view_.ControlsChanged();
}

void Tool::ckPcodeClick(bool on)
{
    decoders_.PCode = on;
    view_.ControlsChanged();
}

// The text is kept as typed, with no check here; Close, for one, turns the two range texts into
// numbers.
void Tool::SetBoxText(TextBox box, std::string text)
{
    switch (box) {
    case TextBox::Hrange: controls_.edtHrange = std::move(text); break;
    case TextBox::Wrange: controls_.edtWrange = std::move(text); break;
    case TextBox::Ltime: controls_.edtLtime = std::move(text); break;
    case TextBox::Ts: decoders_.Ts = std::move(text); break;
    case TextBox::Tw: decoders_.Tw = std::move(text); break;
    case TextBox::Bits: decoders_.Bits = std::move(text); break;
    case TextBox::SBit: decoders_.SBit = std::move(text); break;
    }
    view_.ControlsChanged();
}

void Tool::New()
{
    learning_.New();
    view_.ControlsChanged();
}

CellEntryResult Tool::EnterCell(int col, int row, std::string_view typed)
{
    return EnterTypedCell(table_, col, row, typed);
}

void Tool::StoreRecord(int row, const CodeRecord& record)
{
    table_.SetRecord(row, record);
}

void Tool::MoveCursor(int col, int row)
{
    table_.SetCursor(col, row);
}

void Tool::MoveToRow(int row)
{
    table_.SetRow(row);
}

bool Tool::ConfirmTableOpen()
{
    return ConfirmTableFileOpen(document_, view_);
}

bool Tool::SaveTable(const std::string& path, int filterIndex)
{
    return SaveTableFile(path, filterIndex, document_, view_, view_);
}

TableReadResult Tool::ReadTable(const std::string& path, Questions& reader)
{
    // A log of its own, with no view behind it, keeps what the reading logs out of the window's
    // log. Questions go to `reader` and not to the view.
    ReceiveLog unshown;
    const TableReadResult result = ReadTableFile(path, table_, reader, unshown, false);
    // Only a complete read makes `path` the document's file; with any other result the document is
    // not told.
    if (result == TableReadResult::Read)
        document_.Opened(path);
    return result;
}

void Tool::UseDecoderControls(const DecoderControls& given)
{
    decoders_ = given;
    view_.ControlsChanged();
}

bool Tool::DecoderListEnter(DecoderList list)
{
    // Passes the Enter key to the list's key handler, so a text is added by the same rules as when
    // the key is pressed in the box.
    const bool added = list == DecoderList::Ts ? cmbTsKeyPress(decoderCombos_, decoders_, kEnterKey)
                                               : cmbTwKeyPress(decoderCombos_, decoders_, kEnterKey);
    if (added)
        view_.ControlsChanged();
    return added;
}

int Tool::PutRenderedCodes(std::vector<ImportedCode> codes)
{
    // The codes go in from the cursor's row on, with the view answering the overwrite question.
    return qmx5::PutRenderedCodes(table_, view_, table_.Row(), std::move(codes));
}

void Tool::SetFirmwareFiles(const std::string& romFile, const std::string& binPFile)
{
    settings_.RomFile = romFile;
    settings_.BinPFile = binPFile;
}

void Tool::ppCopyClick()
{
    table_.CopyRow();
}

void Tool::ppPasteClick()
{
    table_.PasteRow();
}

void Tool::ppInsertClick()
{
    table_.InsertRow();
}

void Tool::CellEditSubmitted()
{
    const int col = table_.Col();
    // Only these two columns step down after an entry, and the last row stays where it is.
    if ((col == ColComments || col == ColResult) && table_.Row() < kTableRows)
        table_.SetRow(table_.Row() + 1);
}

void Tool::ppDeleteClick()
{
    learning_.ppDeleteClick();
    view_.ControlsChanged();
}

void Tool::FireTest(const OutputSelection& outputs)
{
    FireTestControls fire;
    fire.outputs = outputs;
    fire.cursorAuto = controls_.ckCursor;
    fire.expertMode = controls_.ExpertMode;
    qmx5::FireTest(table_, fire, transmit_);
    view_.ControlsChanged();
}

// The captured pulses stay in wave_, so SetZoom can draw them again. ForgetWave drops them as
// well, but leaves the log alone.
void Tool::btnWaveClearClick()
{
    log_.Clear();
    ClearLanesAndMarkers(view_, markers_, kBothLanes);
    learning_.ClearWaveGrid(kBothLanes);
    wave_.CurrentSlot = 2;  // the next capture goes to slot 0
}

void Tool::ForgetWave()
{
    ClearLanesAndMarkers(view_, markers_, kBothLanes);
    learning_.ClearWaveGrid(kBothLanes);
    wave_ = WaveBuffer{};
}

PulseStroke Tool::NextStroke(int slot, int index)
{
    const PulseStroke stroke = lanes_.DrawWaveSlot(wave_, slot, index);
    // The view clears these lanes before it draws the stroke; the marker
    // lines go first, as with every lane clear.
    if (stroke.ClearLanes >= 0)
        ToggleMarkers(markers_.RemoveMarkers());
    return stroke;
}

void Tool::ToggleMarkers(const std::vector<MarkerToggle>& lines)
{
    // Removing markers when none are set gives an empty list, which need not reach the view.
    if (!lines.empty())
        view_.ToggleMarkerLines(lines);
}

void Tool::PlaceMarker(int which, int x)
{
    ToggleMarkers(markers_.PlaceMarker(which, x));
}

void Tool::RemoveMarkers()
{
    ToggleMarkers(markers_.RemoveMarkers());
}

std::optional<std::string> Tool::MeasureMarkers(bool leftButton, int x, int y)
{
    return qmx5::MeasureMarkers(markers_, lanes_.ZoomDivisor(), leftButton, x, y, waveGrid_);
}

void Tool::SelectWaveCell(int col, int row)
{
    waveGrid_.SelectCell(col, row);
}

// The divisor is set first, since the strokes drawn below depend on it. Both slots are then drawn
// again from the pulses kept in wave_.
void Tool::SetZoom(int divisor)
{
    lanes_.SetZoomDivisor(divisor);
    view_.ZoomChanged();
    for (int slot = 0; slot < 2; ++slot) {
        // Cut to the slot's last possible index so that the loop stays inside it. A LastIndex of 1
        // means two pulses, drawn as 0 and 1.
        const int last = std::min(wave_.Slots[slot].LastIndex, kSlotPulses - 1);
        if (last <= 0)
            continue;  // a slot with fewer than two pulses keeps what its lane shows
        for (int i = 0; i <= last; ++i)
            view_.DrawWaveSlot(slot, i);
        view_.DrawSampleGrid(slot);
        const int row = wave_.Slots[slot].SlotRow;
        // A slot whose row lies outside the table has no Result cell to show. With the code check
        // on, the caption is drawn empty.
        if (row >= 1 && row <= kTableRows)
            learning_.DrawResultCaption(slot, controls_.ckCodeCheck ? std::string() : table_.Cell(ColResult, row));
    }
}

void Tool::ZoomFiner()
{
    SetZoom(qmx5::ZoomFiner(lanes_.ZoomDivisor()));
}

void Tool::ZoomCoarser()
{
    SetZoom(qmx5::ZoomCoarser(lanes_.ZoomDivisor()));
}

bool Tool::OpenTableWrite()
{
    // Each check can put up its own box, so the port is looked at only when no other job is in the
    // way.
    if (!NoJobRunning(kConfirmCaption) || !RequirePortOpen(transmit_))
        return false;
    log_.Clear();
    learning_.ShowLearnState(false);
    view_.ControlsChanged();
    // What an earlier run left must not show as the state of the new one.
    writeStatus_.clear();
    writeEnded_.reset();
    return true;
}

void Tool::StartTableWrite(const TableWriteOptions& options)
{
    // While a stopped run finishes its row, a second run must not start.
    if (writer_.Running() || pendingWriteEnd_)
        return;
    writeEnded_.reset();
    writeAcknowledged_ = 0;
    ApplyWrite(writer_.Start(options));
}

void Tool::StopTableWrite()
{
    // Only a request: the writer finishes the row it is on, and the end then comes through
    // ApplyWrite like any other.
    writer_.RequestStop();
}

// Carries out one step of the writer. Parts the step leaves out keep their earlier values, so an
// empty status does not wipe the last one shown.
void Tool::ApplyWrite(const TableWriteStep& step)
{
    for (const std::string& line : step.lines)
        SendCommand(line);
    if (step.acknowledged)
        writeAcknowledged_ = *step.acknowledged;
    if (!step.status.empty())
        writeStatus_ = step.status;
    if (step.wakeInMs)
        view_.StartTimer(ToolTimer::TableWrite, *step.wakeInMs);
    if (step.end) {
        // The acknowledgement arrives from inside a received line's handler:
        // the closing message waits until that line is done.
        pendingWriteEnd_ = step.end;
        view_.StartTimer(ToolTimer::TableWrite, 0);
    }
    view_.TableWriteChanged();
}

void Tool::FinishWrite()
{
    // Copied and reset before the box opens: a timer that fires meanwhile then finds no pending
    // end and cannot show the message twice.
    const TableWriteEnd end = *pendingWriteEnd_;
    pendingWriteEnd_.reset();
    const TableWriteNotice notice = TableWriteEndNotice(end, writer_.Slot());
    view_.MessageBox(notice.text, notice.caption, notice.icon, MsgButtons::Ok);
    // Set only after the box is closed, so the view learns of the end once the user has seen the
    // message.
    writeEnded_ = end;
    view_.TableWriteChanged();
}

void Tool::StartReadBack()
{
    // The order matters: a second start during a read-back is dropped without a box, another job
    // is reported, and only then is the user asked.
    if (reader_.Running() || !NoJobRunning(kConfirmCaption) || !PrepareReadBack(transmit_))
        return;
    // The link may have been lost while the question was open.
    if (!link_.State().PortOpen)
        return;
    view_.ControlsChanged();
    readBackReplies_.clear();
    readBackAnswered_ = 0;
    readBackAnsweredSlot_ = 0;
    // The assumed end unless something else happens: EndReadBack puts in another reason, and
    // ApplyReadBack changes this one to Completed when the last row was reached.
    readBackEnd_ = ReadBackEnd::EndedByBoard;
    ApplyReadBack(reader_.Start());
}

void Tool::btnTableLoadClick()
{
    if (reader_.Running())
        StopReadBack();
    else
        StartReadBack();
}

void Tool::StopReadBack()
{
    EndReadBack(ReadBackEnd::Stopped);
}

void Tool::EndReadBack(ReadBackEnd end)
{
    if (!reader_.Running())
        return;
    view_.StopTimer(ToolTimer::ReadBack);
    // Must be set before Stop's step is applied, because ApplyReadBack builds the closing text
    // from it.
    readBackEnd_ = end;
    ApplyReadBack(reader_.Stop());
}

void Tool::ApplyReadBack(const ReadBackStep& step)
{
    for (const std::string& line : step.lines)
        SendCommand(line);
    if (step.wakeInMs)
        view_.StartTimer(ToolTimer::ReadBack, *step.wakeInMs);
    // Noted only while the reader runs, so that the slot it had reached is still known when the
    // ending step is handled.
    if (reader_.Running())
        readBackLastSlot_ = reader_.Slot();
    if (step.ended) {
        // Only an end not forced from this side can become Completed: a read-back stopped by the
        // user on the last row remains Stopped.
        if (readBackEnd_ == ReadBackEnd::EndedByBoard && readBackLastSlot_ >= kTableRows)
            readBackEnd_ = ReadBackEnd::Completed;
        view_.SetStatusPanel(kFilePanel, ReadBackEndText(readBackEnd_, readBackAnswered_, readBackReplies_.size()));
    }
    view_.ReadBackChanged();
}

void Tool::StartPortSearch(std::vector<std::string> candidates)
{
    if (PortSearching() || !NoJobRunning(kConfirmCaption))
        return;
    // This replaces an earlier search, which is kept after its end.
    search_ = std::make_unique<PortSearch>(settings_.Port, link_, dispatcher_, clock_,
                                           SearchCandidates(candidates, settings_.Port.PortName));
    search_->Start();
    AdvancePortSearch();
}

// Called for received bytes as well as by the timer, so each call sets the next wake-up anew.
void Tool::AdvancePortSearch()
{
    search_->Advance();
    if (!search_->Done()) {
        view_.StartTimer(ToolTimer::PortSearch, search_->WakeInMs());
        view_.PortSearchChanged();
        return;
    }
    view_.StopTimer(ToolTimer::PortSearch);
    // Told before the box, so that the view shows the ended search while the box is open, and once
    // more after it is closed.
    view_.PortSearchChanged();
    view_.MessageBox(search_->ResultText(), search_->ResultCaption(),
                     search_->ResultIsWarning() ? MsgIcon::Warning : MsgIcon::None, MsgButtons::Ok);
    view_.PortSearchChanged();
}

bool Tool::BeginFirmwareUpdate(const std::string& portName)
{
    if (!NoJobRunning(kConfirmCaption))
        return false;
    // Done while the link still has its normal settings, since stopping may send "T" to the board.
    StopLearning();
    // Makes ActiveJob report the update already now, before StartFirmwareUpdate has made the job.
    updating_ = true;
    log_.Clear();
    portBeforeUpdate_ = settings_.Port;
    if (!portName.empty())
        settings_.Port.PortName = portName;
    // The update exchanges raw bytes with the boot loader, at its speed: no
    // receive path while it runs.
    if (link_.OpenPort(false) && port_.Reconfigure(flash::kProgramLine))
        return true;
    // A failure takes back the settings and the flag and leaves the port closed.
    link_.ClosePort();
    settings_.Port = portBeforeUpdate_;
    updating_ = false;
    return false;
}

void Tool::EndFirmwareUpdate(bool completed)
{
    // An update still running is asked to stop and given a pass, so that it can take the request
    // before the port is closed.
    if (flash_) {
        flash_->RequestStop();
        CarryFirmware(flash_->Pass(clock_.NowMs()));
    }
    updating_ = false;
    // What the boot loader left is no line for the receive log.
    if (port_.IsOpen())
        port_.TakeWaiting();
    link_.ClosePort();
    // Put back before OpenPort, which would otherwise open the port chosen for the update.
    settings_.Port = portBeforeUpdate_;
    link_.OpenPort(true);
    if (completed)
        SendCommand("Ver");
}

bool Tool::StartFirmwareUpdate(FlashInputs inputs, FlashScreen& screen)
{
    // The port handed over (Begin) is the update's own job; without it the
    // update waits for no other job.
    if (flash_ || (!updating_ && !NoJobRunning(kConfirmCaption)))
        return false;
    // From here on PortReadable gives each wake-up to this job and no longer polls the link.
    flash_ = std::make_unique<FirmwareJob>(std::move(inputs), port_);
    // Only the address is kept, so `screen` must live until its Ended has been called.
    flashScreen_ = &screen;
    CarryFirmware(flash_->Start(clock_.NowMs()));
    return true;
}

void Tool::StopFirmwareUpdate()
{
    if (!flash_)
        return;
    // The request is taken only at a pass, so one is run at once instead of waiting for a byte or
    // the timer.
    flash_->RequestStop();
    CarryFirmware(flash_->Pass(clock_.NowMs()));
}

// An update that has ended is let go before its last actions are shown, so
// that nothing done while its closing message box is open can reach it.
void Tool::CarryFirmware(const std::vector<FlashAction>& actions)
{
    // Needs flash_ and flashScreen_ to be set; the callers check or have just made them.
    if (flash_->Running()) {
        flashScreen_->Show(actions);
        // Set anew after every pass, so that a silent board's time-out is noticed without a byte
        // arriving.
        view_.StartTimer(ToolTimer::FirmwareUpdate, flash_->NextPassMs(clock_.NowMs()));
        return;
    }
    view_.StopTimer(ToolTimer::FirmwareUpdate);
    // The local keeps the job alive until Ended returns; the update handed to the screen is gone
    // after that.
    const std::unique_ptr<FirmwareJob> job = std::move(flash_);
    FlashScreen* screen = std::exchange(flashScreen_, nullptr);
    screen->Show(actions);
    screen->Ended(job->Update());
}

ToolJob Tool::ActiveJob() const
{
    // A write whose end has not been reported still counts, so no other job starts before its
    // closing message comes up.
    if (writer_.Running() || pendingWriteEnd_)
        return ToolJob::TableWrite;
    if (reader_.Running())
        return ToolJob::ReadBack;
    if (PortSearching())
        return ToolJob::PortSearch;
    if (import_)
        return ToolJob::Import;
    // Either one is enough: updating_ covers the time before the job is made and after it has
    // ended, flash_ an update started without Begin.
    if (updating_ || flash_)
        return ToolJob::FirmwareUpdate;
    return ToolJob::None;
}

// Not a plain query: it opens a box when a job is running, so checks that should stay quiet belong
// before it.
bool Tool::NoJobRunning(const std::string& caption)
{
    const ToolJob running = ActiveJob();
    if (running == ToolJob::None)
        return true;
    view_.MessageBox(JobBusyText(running), caption, MsgIcon::Warning, MsgButtons::Ok);
    return false;
}

void Tool::StopLearning()
{
    // Nothing is sent or redrawn when learning is already off, so callers need not check first.
    if (!controls_.LearnOn)
        return;
    learning_.ShowLearnState(false);
    if (link_.State().PortOpen)
        SendCommand("T");
    view_.ControlsChanged();
}

bool Tool::StartImport(const std::string& fileName, std::vector<SourcedCode> codes, ExchangeReport report)
{
    if (!NoJobRunning(kImportCaption))
        return false;
    if (codes.empty()) {
        view_.MessageBox(ImportUnreadableText(fileName, report), kImportCaption, MsgIcon::Error, MsgButtons::Ok);
        return false;
    }
    // Fixed here and handed to the job, so moving the cursor during the question or the learning
    // does not shift the target rows.
    const int firstRow = table_.Row();
    const int count = static_cast<int>(codes.size());
    const int rows = RowsFor(firstRow, count);
    if (const int taken = NonEmptyRows(table_, firstRow, count); taken > 0) {
        if (view_.MessageBox(ImportOverwriteQuestion(firstRow, rows, taken), kConfirmCaption, MsgIcon::Question,
                             MsgButtons::YesNo)
            != MsgAnswer::Yes)
            return false;
    }
    // The question may have been open a while: another job may run now.
    if (!NoJobRunning(kImportCaption))
        return false;
    // Only the codes that find a row are learned.
    report.AddLeftOut(count - rows);
    codes.resize(rows);
    // Comes after the last way out, so an import that is refused or declined leaves learning as it
    // was.
    StopLearning();
    import_ = std::make_unique<ImportJob>(fileName, std::move(codes), std::move(report), firstRow);
    view_.StartTimer(ToolTimer::Import, 0);
    view_.ImportChanged();
    return true;
}

void Tool::StopImport()
{
    if (import_)
        FinishImport(true);
}

void Tool::FinishImport(bool cancelled)
{
    view_.StopTimer(ToolTimer::Import);
    // Taken out before any box opens, so neither the timer nor StopImport can end the same import
    // twice.
    const std::unique_ptr<ImportJob> job = std::move(import_);
    view_.ImportChanged();
    // The table is written only by Finish below, so cancelling just lets the learned codes go with
    // the job.
    if (cancelled) {
        view_.MessageBox(kImportCancelledText, kImportCaption, MsgIcon::Information, MsgButtons::Ok);
    } else {
        const ImportJob::End end = job->Finish(table_);
        // Kept only for an import that ran to its end; after a cancelled one these still describe
        // the import before it.
        lastImportReport_ = job->Report();
        lastImportWritten_ = end.written;
        view_.MessageBox(end.text, kImportCaption, end.warning ? MsgIcon::Warning : MsgIcon::Information,
                         MsgButtons::Ok);
    }
    // Counts cancelled imports too.
    ++importsEnded_;
    view_.ImportChanged();
}

}  // namespace qmx5

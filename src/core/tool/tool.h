#pragma once
// The tool: every piece of state the program has, held once, and the wiring
// between the parts (received lines to the learning and the board commands,
// acknowledgements to the table write, the learning to the wave data grid,
// the grid's changes and the waveform markers to the view).
// The window, qmx5ctl and the tests each build one with a view, a port and a
// clock of their own; they forward the user's input here and draw what the
// view is told.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "decode/decode_controls.h"
#include "learning/learning_control.h"
#include "learning/learning_state.h"
#include "decode/recognition.h"
#include "base/wave_buffer.h"
#include "link/clock.h"
#include "link/device_link.h"
#include "link/dispatcher.h"
#include "link/port.h"
#include "link/port_search.h"
#include "programming/read_back.h"
#include "programming/table_write.h"
#include "programming/transmit_commands.h"
#include "programming/transmit_host.h"
#include "programming/wave_edit.h"
#include "shell/receive_log.h"
#include "shell/settings.h"
#include "shell/view.h"
#include "table/cell_entry.h"
#include "table/learn_table.h"
#include "table/table_file.h"
#include "table/table_document.h"
#include "wave/wave_data_grid.h"
#include "wave/wave_view_geometry.h"
#include "wave/wave_view_markers.h"
#include "tool/firmware_job.h"
#include "tool/import_job.h"

namespace qmx5 {

// The long operations of the tool. One runs at a time, and while one runs
// learning is off: each needs the board, the table or both.
enum class ToolJob { None, TableWrite, ReadBack, PortSearch, Import, FirmwareUpdate };

// "... の実行中です。": why another job or the learning cannot start now.
std::string JobBusyText(ToolJob job);

// How a read-back ended: after its last slot, at the board's "Error", by
// the user's stop, or with the link lost.
enum class ReadBackEnd { Completed, EndedByBoard, Stopped, Interrupted };

// Which of the wave panel's control rows show: the basic row, the range
// boxes too, and in full the decoder modes and the read-back as well.
enum class ControlStage { Basic, Ranges, Full };

class Tool {
public:
    Tool(View& view, Port& port, Clock& clock);
    Tool(const Tool&) = delete;
    Tool& operator=(const Tool&) = delete;

    // Start-up: reads the settings file, opens the port quietly, shows the
    // learn indicator off and asks the board who and where it is.
    // `defaultPort` gives the port of a settings file that names none yet;
    // it is asked only then (finding one may mean a look at every device).
    void Start(const std::string& settingsPath, const std::string& programDir,
               const std::function<std::string()>& defaultPort = [] { return std::string("COM1"); });
    // Before the window closes: a modified table is offered for saving
    // (Yes), dropped (No) or kept open (Cancel); a saved table needs no
    // question and answers No.
    MsgAnswer AskAboutUnsavedTable();
    // The end of a run: the range boxes go into the settings, the settings
    // file is written, the port closes. A failed save is told to the user,
    // who may try again (Yes) or leave without it (No); returns whether the
    // settings were saved.
    bool Close();
    // Writes the settings file; a failure shows "NG ... path" in panel 3.
    bool SaveSettings();

    // The state, once, for reading: every change goes through a method
    // below, which tells the view.
    const Settings& CurrentSettings() const { return settings_; }
    // What the link is doing now (not saved).
    const LinkState& Link() const { return link_.State(); }
    const TableDocument& Document() const { return document_; }
    const LearnTable& Table() const { return table_; }
    const WaveBuffer& Wave() const { return wave_; }
    const WaveDataGrid& WaveGrid() const { return waveGrid_; }
    const WaveLanes& Lanes() const { return lanes_; }
    const DecoderControls& Decoders() const { return decoders_; }
    const DecoderPanel& DecoderListsShown() const { return decoderPanel_; }
    const DecoderCombos& DecoderComboItems() const { return decoderCombos_; }
    const LearningState& Controls() const { return controls_; }
    const WaveMarkers& Markers() const { return markers_; }

    // The table's cells as the user types them (a comma kept as "，", a text
    // Shift-JIS cannot hold refused with the reason); the row is redrawn and
    // the document marked.
    CellEntryResult EnterCell(int col, int row, std::string_view typed);
    // A whole code record put into a row, as a learning stores it.
    void StoreRecord(int row, const CodeRecord& record);
    // The table's cursor (the grid's current cell).
    void MoveCursor(int col, int row);
    void MoveToRow(int row);
    // The table file: open (after ConfirmTableOpen's question), reopen the
    // remembered one at the first showing (table/table_file_commands.h),
    // save with the dialog's filter. `waveDataVisible`: the wave data window
    // is shown, and the entries read are listed in the receive log.
    bool ConfirmTableOpen();
    bool OpenTable(const std::string& path, bool waveDataVisible);
    bool ReopenTable(bool waveDataVisible);
    bool SaveTable(const std::string& path, int filterIndex);
    // Reads a table file for a run without a window; `reader` is asked and
    // told what the reading finds, and no receive log lists the entries.
    TableReadResult ReadTable(const std::string& path, Questions& reader);

    // Expert mode set outright (sBarDblClick toggles it).
    void SetExpertMode(bool on);
    // The decoder modes and values as a whole (a learning without a window).
    void UseDecoderControls(const DecoderControls& decoders);
    // Enter in the Ts or Tw list: the typed value joins the list; true when it
    // did (the list's new last item is then the one to show).
    enum class DecoderList { Ts, Tw };
    bool DecoderListEnter(DecoderList list);
    // The learning turned off (as for a job that needs the table), the
    // board told to leave its learning mode when the port is open.
    void StopLearning();
    // Every capture forgotten, lanes and wave data grid emptied (slot 0 next).
    void ForgetWave();
    // The next pulse's stroke in a lane, moving the lanes' drawing position.
    PulseStroke NextStroke(int slot, int index);
    // The measurement markers on the lanes: which 0 places the StartMarker
    // (the right button), 1 the EndMarker (the left one); Remove erases them.
    // The view is told the lines to toggle. Every lane clear removes them too.
    void PlaceMarker(int which, int x);
    void RemoveMarkers();
    // A marker measurement ("tw:" line) over the wave data grid, which
    // selects the measured pulses.
    std::optional<std::string> MeasureMarkers(bool leftButton, int x, int y);
    // A click on a cell of the wave data window (the grid's coordinates); on
    // a " Pno" cell the pattern's statistics follow.
    void SelectWaveCell(int col, int row);

    // Codes made from a protocol's parameters, put into the rows from the
    // cursor on (after a question when rows with codes would be overwritten);
    // returns the rows written, 0 when the user said no.
    int PutRenderedCodes(std::vector<ImportedCode> codes);

    // The firmware files the update dialog names.
    void SetFirmwareFiles(const std::string& romFile, const std::string& binPFile);

    // The waveform editor: IR Out sends its fields to the chosen outputs;
    // OK stores them into the cursor row, false (with the reason told) when
    // they cannot be.
    void WaveEditIrOut(const WaveEditFields& fields, const OutputSelection& outputs);
    bool StoreWaveEdit(const WaveEditFields& fields);

    // The port as the settings name it: opened with its receive path (false
    // when it cannot be), or closed.
    bool OpenPort();
    void ClosePort();
    // The port settings dialog. Begin remembers the link as it is and closes
    // the port. Apply closes the port, takes `port` and opens it (a failure
    // told as ReportPortErrors allows); a port that will not open leaves the
    // settings in force before the call, and false. End, after Cancel, puts
    // back the settings Begin found when the link was up then and is down
    // now, and reopens it; then the settings file is written and an open
    // board is asked who and where it is.
    void BeginPortSettings();
    bool ApplyPortSettings(const RS232C& port);
    // The dialog's fields as far as they could be read, taken without
    // opening the port (a field that is no number stops the reading there).
    void TakePortSettings(const RS232C& port);
    void EndPortSettings(bool accepted);
    // From now on a port that will not open is told to the user (the user
    // asked for the link); before, at start-up, it stays quiet.
    void ReportPortErrors();
    bool ReportsPortErrors() const { return link_.ReportOpenErrors; }
    // Where no window lists the pulses (a tool without a screen), the wave
    // data grid is left as it is and no pulse's text is made.
    void ListPulses(bool on);
    // The standard protocol that `slot`'s summary line found.
    const std::string& SlotProtocol(int slot) const;
    const std::string& SettingsPath() const { return settingsPath_; }

    // The receive path: bytes arrived or the line failed; a timer fired.
    void PortReadable();
    void OnTimer(ToolTimer timer);
    // One command line to the board (device bytes).
    void SendCommand(const std::string& text);
    // The send box's line as the user typed it (UTF-8): with the port closed
    // the user is told to set it up and nothing is sent. True when it was
    // sent (an empty line is not).
    bool SendFromSendBox(const std::string& typed);
    // One line as received from the board (device bytes, without its end),
    // routed as the receive path routes it.
    void HandleLine(const std::string& text);
    // A line of the tool's own in the receive log.
    void Log(const std::string& line);
    // The receive log's lines, which the view draws as it is told.
    const ReceiveLog& LogModel() const { return log_; }
    // The receive log's Clear button.
    void ClearLog();
    // The board acknowledged since the flag was last cleared.
    bool AckFlag() const { return dispatcher_.AckFlag(); }
    // Devices were plugged in or removed: an open port is reopened.
    void OnDeviceChange();

    // Expert mode (the status bar's double click) and the control stages
    // (the control panel's double click, in expert mode only).
    bool ExpertMode() const { return controls_.ExpertMode; }
    ControlStage Stage() const { return stage_; }
    void sBarDblClick();
    void pnlContDblClick();

    // The learning's controls: each user action, then the screen is told.
    void pnlAnalyzeClick();
    void ckCodeCheckClick(bool on);
    void ckRF_IDClick(bool on);
    void SetDecoderMode(DecoderMode mode, bool on);
    // The boxes the user sets; each keeps what the user gave it.
    void ckCursorClick(bool on);
    void ckLearningMsgClick(bool on);
    void ckMaxBitsClick(bool on);
    void ckPcodeClick(bool on);
    enum class TextBox { Hrange, Wrange, Ltime, Ts, Tw, Bits, SBit };
    void SetBoxText(TextBox box, std::string text);
    void New();
    // The table's pop-up menu. Copy remembers the cursor row (Paste is
    // enabled from then on); Paste puts that row's entry onto the cursor row;
    // Insert opens an empty row; Delete asks first.
    void ppCopyClick();
    void ppPasteClick();
    void ppInsertClick();
    void ppDeleteClick();
    bool PasteEnabled() const { return table_.CopySourceRow() != 0; }
    // A cell editor closed with Enter: in Comments or Result the cursor
    // moves on to the next row.
    void CellEditSubmitted();
    void FireTest(const OutputSelection& outputs);

    // The wave panel: "Clear" and the time scale ("＜" finer, "＞" coarser),
    // which redraws both lanes with their captions.
    void btnWaveClearClick();
    void SetZoom(int divisor);
    void ZoomFiner();
    void ZoomCoarser();

    // The table write (TfrmTws): Open refuses when the port is closed, else
    // empties the log and turns learning off, true when the dialog may show.
    bool OpenTableWrite();
    void StartTableWrite(const TableWriteOptions& options);
    void StopTableWrite();
    bool TableWriteRunning() const { return writer_.Running(); }
    // The store line in progress, for the dialog's status panel.
    const std::string& TableWriteStatus() const { return writeStatus_; }
    // The slot whose store the board acknowledged last in this run; 0 before.
    int TableWriteAcknowledged() const { return writeAcknowledged_; }
    // The slot being stored, or the one that went unacknowledged.
    int TableWriteSlot() const { return writer_.Slot(); }
    // Set once a run has ended and its closing message was shown.
    std::optional<TableWriteEnd> TableWriteEnded() const { return writeEnded_; }
    void SetTableWriteDialogShown(bool shown) { writeDialogShown_ = shown; }

    // The read-back of the board's slots (btnTableLoad).
    void StartReadBack();
    void StopReadBack();
    // The read-back's button: stops a running read-back, else starts one.
    void btnTableLoadClick();
    bool ReadBackRunning() const { return reader_.Running(); }
    int ReadBackSlot() const { return reader_.Slot(); }
    // Every line the board sent during the last read-back, kept apart from
    // the receive log, whose size rule may empty it.
    const std::vector<std::string>& ReadBackReplies() const { return readBackReplies_; }

    // The search for the port the board answers on (TfrmCom's port caption):
    // each candidate in turn, moved on by received lines and by time; the
    // result in a message box at its end.
    void StartPortSearch(std::vector<std::string> candidates);
    bool PortSearching() const { return search_ && !search_->Done(); }
    // The search under way or last run; none before the first.
    const PortSearch* Search() const { return search_.get(); }

    // The import of codes read from another tool's file (`fileName` names it
    // in the messages, `report` holds what the reading refused): from the
    // cursor row on, after a question when rows with codes would be
    // overwritten. Refused while another job runs; turns learning off. The
    // learning goes on in steps on the Import timer, and the table changes
    // only at the end. False when nothing was started.
    bool StartImport(const std::string& fileName, std::vector<SourcedCode> codes, ExchangeReport report);
    // Cancel: the import ends and the table stays as it was.
    void StopImport();
    bool ImportRunning() const { return import_ != nullptr; }
    // Codes learned so far and in all; 0 when no import runs.
    int ImportDone() const { return import_ ? import_->Done() : 0; }
    int ImportTotal() const { return import_ ? import_->Total() : 0; }
    // Imports that have ended and shown their closing message, since start.
    int ImportsEnded() const { return importsEnded_; }
    // The last import that ran to its end: what it refused, and the rows it
    // wrote from its first row on.
    const ExchangeReport& LastImportReport() const { return lastImportReport_; }
    int LastImportWritten() const { return lastImportWritten_; }

    // The job that runs now.
    ToolJob ActiveJob() const;

    // The port handed to the firmware update and back. Begin empties the log
    // and opens the port (`portName`, else the settings' one) without the
    // receive path at the boot loader's line speed (false when it cannot be
    // opened); End drops what the boot loader left unread, puts back the
    // user's line settings, reopens the port with its receive path and asks
    // the board's version after a completed update.
    bool BeginFirmwareUpdate(const std::string& portName = {});
    void EndFirmwareUpdate(bool completed);
    // The update itself, on the port as it stands (between Begin and End in
    // the window): the tool carries its bytes (the received ones come
    // through PortReadable) and its passes on the FirmwareUpdate timer, and
    // hands `screen` what is to be shown and the end. False, with nothing
    // sent, while another job or an update runs.
    bool StartFirmwareUpdate(FlashInputs inputs, FlashScreen& screen);
    // Cancel: taken at once, between two bytes.
    void StopFirmwareUpdate();
    bool FirmwareUpdateRunning() const { return flash_ != nullptr; }
    // The update under way; none when no update runs.
    const FlashUpdate* FirmwareUpdateProgress() const { return flash_ ? &flash_->Update() : nullptr; }

private:
    void WireHooks();
    // The wave data grid's changes, told to the view.
    void WireGridNotices();
    void ToggleMarkers(const std::vector<MarkerToggle>& lines);
    void SchedulePoll();
    void ApplyWrite(const TableWriteStep& step);
    void FinishWrite();
    // The link was lost and reported: the read-back, the table write and
    // the learning end with it.
    void EndRunsOnLostLink();
    void ApplyReadBack(const ReadBackStep& step);
    void EndReadBack(ReadBackEnd end);
    void AdvancePortSearch();
    void SetStage(ControlStage stage);
    // Whether a job may start: none runs, else the user is told which does.
    bool NoJobRunning(const std::string& caption);
    void FinishImport(bool cancelled);
    // Shows a pass's actions and plans the next, or ends the update.
    void CarryFirmware(const std::vector<FlashAction>& actions);

    View& view_;
    Clock& clock_;
    ReceiveLog log_;
    std::string settingsPath_;
    Settings settings_;
    TableDocument document_;
    LearnTable& table_ = document_.Table();
    WaveBuffer wave_;
    WaveDataGrid waveGrid_{wave_};
    WaveLanes lanes_;
    WaveMarkers markers_;
    DecoderControls decoders_;
    DecoderPanel decoderPanel_;
    DecoderCombos decoderCombos_;
    LearningState controls_;
    Dispatcher dispatcher_;
    DeviceLink link_;
    LearningControl learning_;
    TransmitHost transmit_;
    TableWriter writer_;
    ReadBack reader_;
    std::unique_ptr<PortSearch> search_;
    ControlStage stage_ = ControlStage::Basic;
    std::vector<std::string> readBackReplies_;
    int readBackLastSlot_ = 0;
    int readBackAnswered_ = 0;      // slots asked that sent a line back
    int readBackAnsweredSlot_ = 0;  // the last of them
    ReadBackEnd readBackEnd_ = ReadBackEnd::EndedByBoard;
    std::string writeStatus_;
    int writeAcknowledged_ = 0;
    std::optional<TableWriteEnd> pendingWriteEnd_;
    std::optional<TableWriteEnd> writeEnded_;
    bool writeDialogShown_ = false;
    bool reportingFailedReopen_ = false;  // its box is open
    RS232C portBeforeUpdate_;
    RS232C portBeforeDialog_;  // BeginPortSettings found it so
    bool linkUpBeforeDialog_ = false;
    bool updating_ = false;  // the firmware dialog has the port
    Port& port_;
    std::unique_ptr<FirmwareJob> flash_;
    FlashScreen* flashScreen_ = nullptr;
    std::unique_ptr<ImportJob> import_;
    int importsEnded_ = 0;
    ExchangeReport lastImportReport_;
    int lastImportWritten_ = 0;
};

}  // namespace qmx5

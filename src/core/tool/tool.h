#pragma once
// The tool: every piece of state the program has, held once, and the wiring
// between the parts (received lines to the learning and the board commands,
// acknowledgements to the table write, the learning to the wave data grid).
// The window, qmx5ctl and the tests each build one with a view, a port and a
// clock of their own; they forward the user's input here and draw what the
// view is told.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "learning/decode_controls.h"
#include "learning/learning_control.h"
#include "learning/learning_controls.h"
#include "learning/recognition.h"
#include "learning/wave_buffer.h"
#include "link/clock.h"
#include "link/device_link.h"
#include "link/dispatcher.h"
#include "link/port.h"
#include "link/port_search.h"
#include "programming/read_back.h"
#include "programming/table_write.h"
#include "programming/transmit_commands.h"
#include "programming/transmit_host.h"
#include "shell/settings.h"
#include "shell/view.h"
#include "table/learn_table.h"
#include "table/wave_data_grid.h"
#include "table/wave_view_geometry.h"

namespace qmx5 {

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
    // `defaultPort` is the port of a settings file that names none yet.
    void Start(const std::string& settingsPath, const std::string& programDir,
               const std::string& defaultPort = "COM1");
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

    // The state, once.
    Settings settings;
    LearnTable table;
    WaveBuffer wave;
    WaveDataGrid waveGrid{wave};
    WaveLanes lanes;
    DecoderControls decoders;
    DecoderPanel decoderPanel;
    DecoderCombos decoderCombos;
    LearningControls controls;

    Dispatcher& dispatcher() { return dispatcher_; }
    DeviceLink& link() { return link_; }
    LearningControl& learning() { return learning_; }
    TransmitHost& transmit() { return transmit_; }
    const std::string& SettingsPath() const { return settingsPath_; }

    // The receive path: bytes arrived or the line failed; a timer fired.
    void PortReadable();
    void OnTimer(ToolTimer timer);
    // One command line to the board (device bytes).
    void SendCommand(const std::string& text);
    // Devices were plugged in or removed: an open port is reopened.
    void OnDeviceChange();

    // Expert mode (the status bar's double click) and the control stages
    // (the control panel's double click, in expert mode only).
    bool ExpertMode() const { return controls.ExpertMode; }
    ControlStage Stage() const { return stage_; }
    void sBarDblClick();
    void pnlContDblClick();

    // The learning's controls: each user action, then the screen is told.
    void pnlAnalyzeClick();
    void ckCodeCheckClick(bool on);
    void ckRF_IDClick(bool on);
    void SetDecoderMode(DecoderMode mode, bool on);
    void New();
    void ppDeleteClick();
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

    // The port handed to the firmware dialog and back. Begin empties the log
    // and opens the port without the receive path (false when it cannot be
    // opened); End puts back the user's line settings, reopens the port with
    // its receive path and asks the board's version after a completed update.
    bool BeginFirmwareUpdate();
    void EndFirmwareUpdate(bool completed);

private:
    void WireHooks();
    void SchedulePoll();
    void ApplyWrite(const TableWriteStep& step);
    void FinishWrite();
    // The link was lost and reported: the read-back, the table write and
    // the learning end with it.
    void EndRunsOnLostLink();
    void ApplyReadBack(const ReadBackStep& step);
    void AdvancePortSearch();
    void SetStage(ControlStage stage);

    View& view_;
    Clock& clock_;
    std::string settingsPath_;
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
    std::string writeStatus_;
    int writeAcknowledged_ = 0;
    std::optional<TableWriteEnd> pendingWriteEnd_;
    std::optional<TableWriteEnd> writeEnded_;
    bool writeDialogShown_ = false;
    bool reportingFailedReopen_ = false;  // its box is open
    RS232C portBeforeUpdate_;
};

}  // namespace qmx5

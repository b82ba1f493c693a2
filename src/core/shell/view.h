#pragma once
// Every effect the core asks of the screen, by role: questions, the status
// bar, the receive log, the waveform lanes, the notices of changed state,
// the timers and sounds. A part of the core takes only the roles it uses;
// `View` combines them for the tool, which uses them all. The Qt main window
// implements it; qmx5ctl and the tests have views of their own. Only the
// methods without a body must be implemented; a view that shows no waveform
// or dialog leaves the rest as they are. All texts are UTF-8.
#include <cstdint>
#include <string>
#include <vector>

namespace qmx5 {

enum class MsgIcon { None, Warning, Error, Information, Question };
enum class MsgButtons { Ok, YesNo, OkCancel, YesNoCancel };
enum class MsgAnswer { Ok, Yes, No, Cancel };

enum class Sound { Chimes, Chord, Tada };  // "chimes.wav", "chord.wav", "tada.wav"

// The one-shot timers the core runs through its view; the view calls
// Tool::OnTimer when one fires.
enum class ToolTimer { Flush, TableWrite, ReadBack, PortSearch, Import, FirmwareUpdate };
inline constexpr int kToolTimers = 6;

// The status bar's panels, counted from 0 as the screen shows them.
enum StatusPanelId : int { kPortPanel = 0, kModifiedPanel = 1, kExpertPanel = 2, kFilePanel = 3 };
inline constexpr int kStatusPanels = 4;

// The waveform lanes: one capture slot's lane, or both.
enum LaneId : int { kLane0 = 0, kLane1 = 1, kBothLanes = 2 };
// The lane of capture slot 0 or 1; any other slot (none chosen yet, after
// "Clear") stands for both.
inline LaneId SlotLane(int slot)
{
    return slot == 0 ? kLane0 : slot == 1 ? kLane1 : kBothLanes;
}

// The measurement markers on the waveform: the StartMarker (drawn yellow)
// and the EndMarker (green).
enum class MarkerKind { Start, End };

// One exclusive-or marker line at x: drawing it a second time removes it.
struct MarkerToggle {
    int X = 0;
    MarkerKind Kind = MarkerKind::Start;
    bool operator==(const MarkerToggle&) const = default;
};

// What the user is asked or told, modally.
class Questions {
public:
    virtual ~Questions() = default;
    virtual MsgAnswer MessageBox(const std::string& text, const std::string& caption,
                                 MsgIcon icon, MsgButtons buttons) = 0;
    // The notice dialog, shown modally with the given caption and message and
    // its box "次回から表示しない" cleared first; returns whether that box was
    // ticked when the dialog closed (by OK or by the close box).
    virtual bool ShowNotice(const std::string& /*caption*/, const std::string& /*message*/) { return false; }
};

// The status bar, the learn indicator and the progress bar.
class StatusView {
public:
    virtual ~StatusView() = default;
    virtual void SetStatusPanel(StatusPanelId panel, const std::string& text) = 0;
    // The learn indicator pnlAnalyze: on is lime with "学習 On", off the
    // button face with "学習 Off"; repaint at once.
    virtual void ShowLearnState(bool /*on*/) {}
    // The progress bar pgBar, range 0..512.
    virtual void ShowProgress() {}  // position 0, visible
    virtual void SetProgress(int /*position*/) {}
    virtual void HideProgress() {}
};

// The receive log's box, drawn from the ReceiveLog, which holds the lines
// and tells each change here. A view that shows no log ignores them.
class LogView {
public:
    virtual ~LogView() = default;
    virtual void LogLineAppended(const std::string& /*line*/) {}
    virtual void LogCleared() {}
};

// The waveform lanes, drawn with the tool's lane geometry.
class WaveDrawing {
public:
    virtual ~WaveDrawing() = default;
    virtual void DrawWaveSlot(int /*slot*/, int /*index*/) {}
    virtual void ClearWaveLanes(LaneId /*which*/) {}
    // Blue text at x = 10, y = slot x 50 + 2.
    virtual void DrawLaneCaption(int /*slot*/, const std::string& /*text*/) {}
    // The sample grid of the decoding mode that is checked over the lane.
    virtual void DrawSampleGrid(int /*slot*/) {}
    // The marker lines to draw, in order, each exclusive-or over the lanes
    // from y = kMarkerTop to kMarkerBottom: the markers moved or went.
    virtual void ToggleMarkerLines(const std::vector<MarkerToggle>& /*lines*/) {}
};

// Changed state for the screen to show again. Each names what changed; the
// view reads the new state from the tool.
class ChangeNotices {
public:
    virtual ~ChangeNotices() = default;
    // The caption of the Copy item of the table's pop-up menu.
    virtual void SetCopyCaption(const std::string& /*caption*/) {}
    virtual void ControlsChanged() {}                  // check boxes, decoder modes and lists
    virtual void UsedValuesChanged() {}                // a capture took the range, time and decoder values
    virtual void StageChanged() {}                     // expert mode or the control stage
    virtual void ZoomChanged() {}                      // the time scale of the lanes
    virtual void TableRowChanged(int /*row*/) {}       // 0: every row
    virtual void TableCursorChanged(int /*col*/, int /*row*/) {}
    virtual void TableFocusRequested() {}
    virtual void TableWriteChanged() {}                // the table write's status or end
    virtual void ReadBackChanged() {}                  // the read-back started, moved on or ended
    virtual void PortSearchChanged() {}                // the port search moved on or ended
    virtual void ImportChanged() {}                    // the import started, moved on or ended
    // The wave data grid (Tool::WaveGrid): its cells from (col0, row0) to
    // (col1, row1) were rewritten, its current cell moved, the pattern
    // statistics or the slots' protocols changed. A pulse arriving changes
    // cells and the current cell, so these come at the board's pace.
    virtual void WaveGridCellsChanged(int /*col0*/, int /*row0*/, int /*col1*/, int /*row1*/) {}
    virtual void WaveGridCurrentChanged() {}
    virtual void WaveGridStatsChanged() {}
    virtual void WaveGridProtocolChanged() {}
};

// One-shot timers: a new start replaces a pending one of the same kind.
class TimerHost {
public:
    virtual ~TimerHost() = default;
    virtual void StartTimer(ToolTimer /*timer*/, std::uint32_t /*ms*/) {}
    virtual void StopTimer(ToolTimer /*timer*/) {}
};

class SoundView {
public:
    virtual ~SoundView() = default;
    // Asynchronous; never waited for.
    virtual void PlaySound(Sound sound) = 0;
};

class View : public Questions,
             public StatusView,
             public LogView,
             public WaveDrawing,
             public ChangeNotices,
             public TimerHost,
             public SoundView {};

// The answer where nobody is there to ask (qmx5ctl): a question is declined,
// so that nothing is done that a person would have had to agree to.
inline MsgAnswer DeclinedAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::YesNo:
        return MsgAnswer::No;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
        return MsgAnswer::Cancel;
    default:
        return MsgAnswer::Ok;
    }
}

}  // namespace qmx5

#pragma once
// Every effect of the learning outward: the board, dialogs, sounds, the learn
// indicator, the progress bar, the waveform lanes and the wave data window.
// The main window implements it; MessageBox, PlaySound, SetStatusPanel,
// AppendLog and ClearLog have the signatures of View so that one window
// class can implement both. All texts are UTF-8.
#include <string>

#include "shell/view.h"

namespace qmx5 {

class LearningHost {
public:
    virtual ~LearningHost() = default;

    // One command line to the board (framed by the link).
    virtual void SendCommand(const std::string& text) = 0;

    virtual MsgAnswer MessageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                                 MsgButtons buttons) = 0;
    // Asynchronous; never waited for.
    virtual void PlaySound(Sound sound) = 0;
    // The notice dialog, shown modally with the given caption and message and
    // its box "次回から表示しない" cleared first; returns whether that box was
    // ticked when the dialog closed (by OK or by the close box).
    virtual bool ShowNotice(const std::string& caption, const std::string& message) = 0;

    virtual void SetStatusPanel(int panel, const std::string& text) = 0;
    virtual void AppendLog(const std::string& line) = 0;
    virtual void ClearLog() = 0;

    // The learn indicator pnlAnalyze: on is lime with "学習 On", off the
    // button face with "学習 Off"; repaint at once.
    virtual void ShowLearnState(bool on) = 0;

    // The progress bar pgBar, range 0..512.
    virtual void ShowProgress() = 0;  // position 0, visible
    virtual void SetProgress(int position) = 0;
    virtual void HideProgress() = 0;

    // The waveform lanes.
    virtual void DrawWaveSlot(int slot, int index) = 0;
    virtual void ClearWaveLanes(int which) = 0;  // 0, 1, or 2 for both
    // Blue text at x = 10, y = slot x 50 + 2.
    virtual void DrawLaneCaption(int slot, const std::string& text) = 0;
    // The sample grid of the decoding mode that is checked (Eiritsu, Philips
    // or Serial) over the lane of `slot`.
    virtual void DrawSampleGrid(int slot) = 0;

    // The wave data window.
    virtual void ShowPulseInGrid(int slot, int index) = 0;
    virtual void ClearWaveGrid(int which) = 0;  // 0, 1, or 2 for both; cells only
    virtual void SetLogicCell(int slot, int index, const std::string& text) = 0;

    // The caption of the Copy item of the table's pop-up menu.
    virtual void SetCopyCaption(const std::string& caption) = 0;
};

}  // namespace qmx5

#pragma once
// Expert mode and then the full control stage, as a user reaches them with
// double clicks on the status bar and the control panel: every row of the
// control panel shows.
#include "app/shell/main_window.h"

inline void ShowFullControls(TfrmMain& window)
{
    window.sBarDblClick();
    window.pnlContDblClick();
    window.pnlContDblClick();
}

// Every control the window has shown at once: the full stage, the serial
// decoder's lists (the most of any mode) and the progress bar of a capture.
inline void ShowEveryControl(TfrmMain& window)
{
    ShowFullControls(window);
    window.ckSerial->click();
    window.ShowProgress();
}

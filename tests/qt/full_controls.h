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

// The main window's part of the waveform notices: the marker lines to the
// lanes, the wave data grid's changes to the wave data window.
#include "app/shell/main_window.h"
#include "app/table/wave_data_window.h"
#include "app/table/wave_view.h"

void TfrmMain::ToggleMarkerLines(const std::vector<qmx5::MarkerToggle>& lines)
{
    waveView_->ToggleMarkerLines(lines);
}

void TfrmMain::WaveGridCellsChanged(int col0, int row0, int col1, int row1)
{
    if (frmWave_)
        frmWave_->CellsChanged(col0, row0, col1, row1);
}

void TfrmMain::WaveGridCurrentChanged()
{
    if (frmWave_)
        frmWave_->CurrentChanged();
}

void TfrmMain::WaveGridStatsChanged()
{
    if (frmWave_)
        frmWave_->StatsChanged();
}

void TfrmMain::WaveGridProtocolChanged()
{
    if (frmWave_)
        frmWave_->ProtocolChanged();
}

#pragma once
// The wave panel's "Print" and "Save" buttons: both captures on one printed
// page, and the pulse list file.
#include <QFileDialog>
#include <QFont>
#include <QWidget>

#include "decode/recognition.h"
#include "base/wave_buffer.h"
#include "table/learn_table.h"

class QPaintDevice;

// What the printout is made of.
struct WavePrintSource {
    const qmx5::WaveBuffer& Wave;
    const qmx5::LearnTable& Table;
    int ZoomDivisor;
    const qmx5::DecoderControls& Decoders;
    QFont Font;  // the receive log's font
};

// The job name the printout carries.
QString WavePrintJobName();

// The page is laid out in dots of a 600 dpi printer and scaled to the
// device's resolution (a printer's, a PDF's), so every printer shows the
// same picture. Returns false when the device could not be started.
bool PrintWave(QPaintDevice& device, const WavePrintSource& source);

// btnWavePrintClick: the print dialog (from the print module), then
// PrintWave on the chosen printer.
void PrintWaveWithDialog(QWidget* parent, const WavePrintSource& source);

// The save dialog as the "Save" button shows it: the table file filters with
// "*.Txt" chosen and the default extension "Txt".
void SetUpPulseListDialog(QFileDialog& dialog);

// btnWaveSaveClick: the save dialog, then the pulse list under the chosen
// path; cancel does nothing, a failed write shows nothing.
void SavePulseListWithDialog(QWidget* parent, const qmx5::WaveBuffer& wave, const qmx5::LearnTable& table);

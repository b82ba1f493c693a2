#pragma once
// The printed waveform page, in printer dots (x right, y down, origin at the
// top left of the printable area): both capture slots one above the other,
// each under a caption from the learning table, with the sample overlay of
// the Eiritsu or Philips/Serial decoding mode.
#include <string>
#include <vector>

#include "decode/recognition.h"
#include "base/wave_buffer.h"

namespace qmx5 {

class LearnTable;

constexpr int kPrintLeft = 250;         // time 0 of every wave
constexpr int kPrintTop = 250;          // top of the first block
constexpr int kPrintPulseHeight = 80;
constexpr const char* kPrintJobSuffix = "[ Wave Date ]";

// Microseconds per printer dot: ZoomDivisor x 10 / 25, at least 1.
int PrintScaleFor(int zoomDivisor);
// Width of the wave pen: 4 minus the zoom index, 1 when that is negative.
int PrintPenWidthFor(int zoomDivisor);

enum class PrintItemKind {
    WaveLine,    // green, solid, the wave pen's width
    SampleLine,  // black, dotted, width 1
    Caption,     // black text, top left at (X0, Y0)
    SampleText,  // grey text, top left at (X0, Y0)
};

struct PrintItem {
    PrintItemKind Kind = PrintItemKind::WaveLine;
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    std::string Text;  // UTF-8
    bool operator==(const PrintItem&) const = default;
};

struct WavePrintInput {
    int ZoomDivisor = 200;
    DecoderControls Controls;  // mode boxes and the Ts, Tw, Bits texts
    int TextHeight = 0;        // the font's character height in dots
    int PageWidth = 0;         // printable width in dots
};

// Everything the page shows, in drawing order. Slots whose LastIndex is 0
// are left out; with neither slot holding a capture the page stays empty.
std::vector<PrintItem> LayOutWavePrint(const WaveBuffer& wave, const LearnTable& table, const WavePrintInput& input);

}  // namespace qmx5

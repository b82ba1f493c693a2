#pragma once
// Where the samples of the time-sliced decoders fall on a slot's waveform
// lane, and what each one read: dotted silver lines with a digit below.
#include <string>
#include <vector>

#include "decode/recognition.h"

namespace qmx5 {

struct SampleMark {
    int X = 0;        // the dotted vertical line from (X, Top) to (X, Bottom)
    int Top = 0;
    int Bottom = 0;
    std::string Label;  // "0" or "1"; empty for a line whose sample could not be taken
    int LabelX = 0;
    int LabelY = 0;
    bool operator==(const SampleMark&) const = default;
};

// The sample grid of the checked mode (Eiritsu before Philips before Serial)
// over the lane of `slot`, for a time scale of `zoomDivisor` microseconds per
// pixel on an image `imageWidth` pixels wide. Empty when no mode is checked,
// the slot holds no capture, `rowResult` (the Result cell of the slot's
// table row) holds a pulse-distance result ("Tm:"), or the scale is 150 or
// coarser.
std::vector<SampleMark> SampleGrid(const WaveBuffer& wave, int slot, const DecoderControls& controls,
                                   int zoomDivisor, int imageWidth, const std::string& rowResult);

}  // namespace qmx5

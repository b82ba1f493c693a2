#pragma once
// The frame structure of each pulse-distance format: which symbols at fixed
// positions name the format, which symbols carry its bits, and how the bits
// are cut into groups.
#include "base/wave_buffer.h"

namespace qmx5 {

// What the format test of one format number found.
struct FormatFound {
    int Name;        // FormatIndex; FmtUnknown when no condition held
    int Start = 1;   // first symbol of the bit loop
    int End = 0;     // the bit loop stops before this symbol
    int FirstGroup = 8;  // bits in the first group
};

// The conditions of format number n, in their order, over the capture in
// `slot` (wave supplies DataEnd). Positions past the end of a short capture
// are read as the store holds them.
FormatFound TestPulseFormat(int n, const WaveBuffer& wave, const WaveSlot& slot);

// What follows a completed group of `width` bits that ended at symbol `index`.
struct NextGroup {
    int Width;
    bool Stop = false;      // decoding ends here
    bool SkipNext = false;  // the symbol after the group is not read
};
NextGroup NextGroupAfter(int width, int name, int index);

}  // namespace qmx5

#pragma once
// Captures for the waveform tests.
#include <initializer_list>

#include "base/wave_buffer.h"

namespace qmx5::testing {

// Stores the pulses as a capture in `slot`, as the wave intake leaves them.
inline void FillSlot(WaveBuffer& wave, int slot, std::initializer_list<Pulse> pulses, int symbol = 0)
{
    WaveSlot& s = wave.Slots[slot];
    int k = 0;
    for (const Pulse& p : pulses) {
        s.Pulses[k] = p;
        s.Symbols[k] = symbol;
        ++k;
    }
    s.Symbols[k] = 0;
    s.LastIndex = k - 1;
}

}  // namespace qmx5::testing

#pragma once
// A remote-control code as pulse trains: a carrier, the part sent once and
// the part repeated while the button is held. A pulse is (mark, whole period)
// in microseconds, as the board's wave-data lines have it.
#include <cstdint>
#include <vector>

#include "base/wave_buffer.h"

namespace qmx5 {

struct IrSignal {
    std::int32_t CarrierTenths = 0;  // 0.1 kHz
    std::vector<Pulse> Once;
    std::vector<Pulse> Repeat;
};

// Builds pulses from alternating marks and spaces in microseconds: marks
// that follow marks (and spaces that follow spaces) join into one.
class PulseBuilder {
public:
    void Mark(std::int64_t us);
    void Space(std::int64_t us);
    // Stretches the space after the last mark so that the pulses since
    // `FrameStart` last `period` microseconds (a frame sent on a fixed beat).
    void PadFrameTo(std::int64_t period);
    void StartFrame();
    // The pulses so far; a last mark without a space gets `finalGap`.
    std::vector<Pulse> Take(std::int64_t finalGap = 0);

private:
    std::vector<Pulse> pulses_;
    std::int64_t mark_ = 0;
    std::int64_t space_ = 0;
    std::int64_t frameStart_ = 0;  // time from the start at the beginning of the frame
    std::int64_t elapsed_ = 0;
    void Flush();
};

}  // namespace qmx5

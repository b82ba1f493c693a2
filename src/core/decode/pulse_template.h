#pragma once
// The timing templates of the pulse-distance formats and the test of a
// capture's first patterns against them.
#include <cstdint>

#include "base/wave_buffer.h"

namespace qmx5 {

constexpr int kPulseFormats = 30;  // format numbers 0 to 29

struct TimeBounds {
    std::int32_t Min = 0, Max = 0;  // both inclusive
    bool Holds(std::int32_t value) const { return Min <= value && value <= Max; }
};

// Reference times of one format number, in microseconds, with their bounds.
struct TimingTemplate {
    TimeBounds LeaderHigh, LeaderWidth;
    TimeBounds High0, Width0;  // bit 0
    TimeBounds High1, Width1;  // bit 1

    bool HasLeader() const { return LeaderHigh.Min >= 1; }
    // Equal mark bounds: the bits differ by their period (pulse-distance
    // coding); otherwise by their mark (pulse-width coding).
    bool PulseDistance() const { return High0.Min == High1.Min; }
};

// The template of format number n (0 to 29); numbers without timing give a
// template of zeros, and so does any other n.
TimingTemplate LoadTimingTemplate(int n);

// Whether the patterns of `slot` fit the template of format number n: the
// leader (when the template has one), then the two data-bit patterns after it.
bool MatchTimingTemplate(int n, const TimingTemplate& timing, const WaveSlot& slot);

}  // namespace qmx5

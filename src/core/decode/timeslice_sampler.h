#pragma once
// Sampling a capture at fixed time steps, for the time-sliced decoders and
// their sample grids. Time 0 is the start of pulse 0; each pulse starts where
// the one before it ends and is marked for its first `High` microseconds.
#include <cstdint>
#include <optional>

#include "base/wave_buffer.h"

namespace qmx5 {

class Sampler {
public:
    explicit Sampler(const WaveSlot& slot);

    // The level at time t (times must not decrease between calls): true in
    // the mark, false in the space. The sampler moves on by at most one pulse
    // per sample; empty when that move would go past the slot's last pulse.
    std::optional<bool> Sample(std::int64_t t);

    // After a frame's last sample, with t stepped past it: the start of the
    // first pulse that starts at or after t, where the next frame begins.
    std::int64_t AlignFrame(std::int64_t t);

    // Pulses passed by the frame alignment so far.
    int FramePulse() const { return framePulse_; }
    int LastIndex() const { return lastIndex_; }

private:
    const WaveSlot& slot_;
    int lastIndex_;
    int pulse_ = 0;
    std::int64_t pulseEnd_;
    int framePulse_ = 0;
    std::int64_t frameStart_ = 0;
};

}  // namespace qmx5

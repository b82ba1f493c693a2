#include "decode/timeslice_sampler.h"

#include <algorithm>

namespace qmx5 {

Sampler::Sampler(const WaveSlot& slot)
    : slot_(slot),
      lastIndex_(std::clamp(slot.LastIndex, 0, kSlotPulses)),
      pulseEnd_(slot.Pulses[0].Width)
{
}

std::optional<bool> Sampler::Sample(std::int64_t t)
{
    if (t > pulseEnd_) {
        if (pulse_ + 1 > lastIndex_)
            return std::nullopt;
        ++pulse_;
        pulseEnd_ += slot_.Pulses[pulse_].Width;
    }
    const Pulse& pulse = slot_.Pulses[pulse_];
    return t < pulseEnd_ - pulse.Width + pulse.High;
}

std::int64_t Sampler::AlignFrame(std::int64_t t)
{
    // Past the last pulse every user of the alignment stops, so the sum need
    // not go on into pulses that are not part of the capture.
    while (frameStart_ < t && framePulse_ <= lastIndex_) {
        frameStart_ += slot_.Pulses[framePulse_].Width;
        ++framePulse_;
    }
    return frameStart_;
}

}  // namespace qmx5

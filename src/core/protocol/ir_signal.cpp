#include "protocol/ir_signal.h"

#include <algorithm>
#include <limits>

namespace qmx5 {

void PulseBuilder::Flush()
{
    constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
    if (mark_ > 0)
        pulses_.push_back({static_cast<std::int32_t>(std::min(mark_, kMost)),
                           static_cast<std::int32_t>(std::min(mark_ + space_, kMost))});
    mark_ = 0;
    space_ = 0;
}

void PulseBuilder::Mark(std::int64_t us)
{
    if (space_ > 0)
        Flush();
    mark_ += us;
    elapsed_ += us;
}

void PulseBuilder::Space(std::int64_t us)
{
    // A space before the first mark is no part of any pulse, and the time
    // of a frame counts from its first mark.
    if (mark_ == 0 && pulses_.empty())
        return;
    if (mark_ > 0)
        space_ += us;
    elapsed_ += us;
}

void PulseBuilder::StartFrame()
{
    frameStart_ = elapsed_;
}

void PulseBuilder::PadFrameTo(std::int64_t period)
{
    const std::int64_t used = elapsed_ - frameStart_;
    if (used < period)
        Space(period - used);
}

std::vector<Pulse> PulseBuilder::Take(std::int64_t finalGap)
{
    if (mark_ > 0 && space_ == 0)
        space_ = finalGap;
    Flush();
    elapsed_ = 0;
    frameStart_ = 0;
    std::vector<Pulse> pulses;
    pulses.swap(pulses_);
    return pulses;
}

}  // namespace qmx5

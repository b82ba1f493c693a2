#include "exchange/ir_signal.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace qmx5 {
namespace {

// The widest numbers the wave-data line's fields can carry.
constexpr std::int64_t kMaxHigh = 99'999;
constexpr std::int64_t kMaxWidth = 999'999;

std::int32_t Clamp(std::int64_t value, std::int64_t most)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, most));
}

}  // namespace

std::vector<Pulse> HeldPulses(const IrSignal& signal)
{
    std::vector<Pulse> pulses(signal.Once);
    std::int64_t time = 0;
    for (const Pulse& pulse : pulses)
        time += pulse.Width;
    const auto full = [&] { return pulses.size() >= kSlotPulses; };
    if (!signal.Repeat.empty()) {
        while (time < kHeldTime && !full()) {
            for (const Pulse& pulse : signal.Repeat) {
                pulses.push_back(pulse);
                time += pulse.Width;
            }
        }
    }
    if (pulses.size() > kSlotPulses)
        pulses.resize(kSlotPulses);
    return pulses;
}

TranscriptCapture CaptureOf(const IrSignal& signal)
{
    return CaptureOfPulses(HeldPulses(signal), signal.CarrierTenths);
}

TranscriptCapture CaptureOfPulses(const std::vector<Pulse>& pulses, std::int32_t carrierTenths)
{
    TranscriptCapture capture;
    capture.Lines.reserve(pulses.size() + 1);
    char line[64];
    for (std::size_t i = 0; i < pulses.size(); ++i) {
        std::snprintf(line, sizeof line, "[%03d],%05d,%06d", static_cast<int>(i), Clamp(pulses[i].High, kMaxHigh),
                      Clamp(pulses[i].Width, kMaxWidth));
        capture.Lines.emplace_back(line);
    }
    std::snprintf(line, sizeof line, "Ave. Carry:%d.%dkHz", carrierTenths / 10, carrierTenths % 10);
    capture.Lines.emplace_back(line);
    return capture;
}

std::int32_t CarrierTenthsOfHz(std::int64_t hz)
{
    return static_cast<std::int32_t>((hz + 50) / 100);
}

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

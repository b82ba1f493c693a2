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

}  // namespace qmx5

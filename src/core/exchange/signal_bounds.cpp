#include "exchange/signal_bounds.h"

#include "shell/messages.h"

namespace qmx5 {

std::optional<Reason> CarrierProblem(std::int64_t hz)
{
    if (hz < kMinCarrierHz || hz > kMaxCarrierHz)
        return Reason{"a carrier of " + std::to_string(hz) + " Hz is outside 10 kHz to 500 kHz",
                      CarrierOutOfRangeText(hz)};
    return std::nullopt;
}

std::optional<Reason> DurationProblem(std::int64_t us)
{
    if (us <= 0)
        return Reason{"a mark or space of no length", kZeroDurationText};
    if (us > kMaxDuration)
        return Reason{"a mark or space of " + std::to_string(us) + " us is longer than 10 s",
                      DurationTooLongText(us)};
    return std::nullopt;
}

std::optional<Reason> SignalProblem(const IrSignal& signal)
{
    if (auto problem = CarrierProblem(std::int64_t{signal.CarrierTenths} * 100))
        return problem;
    for (const std::vector<Pulse>* part : {&signal.Once, &signal.Repeat}) {
        for (const Pulse& pulse : *part) {
            if (auto problem = DurationProblem(pulse.High))
                return problem;
            if (auto problem = DurationProblem(std::int64_t{pulse.Width} - pulse.High))
                return problem;
        }
    }
    return std::nullopt;
}

}  // namespace qmx5

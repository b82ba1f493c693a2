#include "exchange/signal_bounds.h"

namespace qmx5 {

std::optional<std::string> CarrierProblem(std::int64_t hz)
{
    if (hz < kMinCarrierHz || hz > kMaxCarrierHz)
        return "a carrier of " + std::to_string(hz) + " Hz is outside 10 kHz to 500 kHz";
    return std::nullopt;
}

std::optional<std::string> DurationProblem(std::int64_t us)
{
    if (us <= 0)
        return std::string("a mark or space of no length");
    if (us > kMaxDuration)
        return "a mark or space of " + std::to_string(us) + " us is longer than 10 s";
    return std::nullopt;
}

std::optional<std::string> SignalProblem(const IrSignal& signal)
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

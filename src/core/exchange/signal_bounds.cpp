#include "exchange/signal_bounds.h"

namespace qmx5 {

std::optional<Reason> CarrierProblem(std::int64_t hz)
{
    if (hz < kMinCarrierHz || hz > kMaxCarrierHz)
        return Reason{"a carrier of " + std::to_string(hz) + " Hz is outside 10 kHz to 500 kHz",
                      "キャリア " + std::to_string(hz) + " Hz は 10 kHz から 500 kHz の範囲外です"};
    return std::nullopt;
}

std::optional<Reason> DurationProblem(std::int64_t us)
{
    if (us <= 0)
        return Reason{"a mark or space of no length", "長さ 0 のマークまたはスペースがあります"};
    if (us > kMaxDuration)
        return Reason{"a mark or space of " + std::to_string(us) + " us is longer than 10 s",
                      std::to_string(us) + " us のマークまたはスペースは 10 秒より長すぎます"};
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

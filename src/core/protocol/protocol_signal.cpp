/*
 * Renders a compiled protocol with a filled environment into a signal: the IRP gives signed
 * durations for the part sent once and the part repeated, and both go through the same conversion
 * into pulses.
 */
#include "protocol/protocol_signal.h"

#include <cmath>

namespace qmx5 {
namespace {

// A part that ends on a mark still needs a silence after it.
constexpr std::int64_t kClosingGapUs = 100'000;

// The sign carries the kind: 564 becomes a mark of 564 us and -1692 a space of 1692 us. Zero takes
// the space branch. Lengths are rounded to whole microseconds, one by one.
std::vector<Pulse> Pulses(const std::vector<double>& durations)
{
    PulseBuilder out;
    for (const double us : durations) {
        if (us > 0)
            out.Mark(std::llround(us));
        else
            out.Space(std::llround(-us));
    }
    return out.Take(kClosingGapUs);
}

}  // namespace

std::optional<IrSignal> RenderSignal(const CompiledProtocol& protocol, irp::Environment env)
{
    const std::optional<irp::Rendered> rendered = irp::Render(protocol.Irp, std::move(env));
    if (!rendered)
        return std::nullopt;
    IrSignal signal;
    // The carrier is kept in tenths of a kilohertz: 38400 Hz becomes 384, and 38123 Hz rounds to
    // 381.
    signal.CarrierTenths = static_cast<std::int32_t>(std::llround(protocol.Irp.CarrierHz / 100));
    signal.Once = Pulses(rendered->Once);
    signal.Repeat = Pulses(rendered->Repeat);
    return signal;
}

}  // namespace qmx5

// Every protocol of the table, rendered with parameter values at the edges
// of their ranges and between, held like a button, jittered as a receiver
// does, is analysed back to a code that renders the very same signal. A new
// row is tested by being added.
#include <gtest/gtest.h>

#include <random>

#include "exchange/ir_signal.h"
#include "protocol/protocol_analysis.h"
#include "protocol/protocol_render.h"

namespace qmx5 {
namespace {

// Each mark and space off by up to `us` and 1% more (XMP's symbols are 136
// us apart: the finest steps in the table).
std::vector<Pulse> Jittered(std::vector<Pulse> pulses, double us, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> off(-1, 1);
    const auto jitter = [&](double d) { return d + off(random) * (us + 0.01 * d); };
    for (Pulse& pulse : pulses) {
        const double mark = jitter(pulse.High);
        const double space = jitter(pulse.Width - pulse.High);
        pulse.High = static_cast<std::int32_t>(mark);
        pulse.Width = static_cast<std::int32_t>(mark + space);
    }
    return pulses;
}

// Receivers lengthen marks and shorten spaces by about the same time.
std::vector<Pulse> Stretched(std::vector<Pulse> pulses, int us)
{
    for (Pulse& pulse : pulses)
        pulse.High += us;
    return pulses;
}

// Values for each parameter: all at their least, all at their most, and
// mixed values between.
std::vector<ProtocolCall> Calls(const ProtocolInfo& info)
{
    std::vector<ProtocolCall> calls(4, ProtocolCall{info.Name, {}});
    std::mt19937_64 random(info.Name.size() * 7919);
    for (const ProtocolParameterInfo& p : info.Parameters) {
        std::uniform_int_distribution<long long> pick(p.Min, p.Max);
        calls[0].Parameters.emplace_back(p.Name, p.Min);
        calls[1].Parameters.emplace_back(p.Name, p.Max);
        calls[2].Parameters.emplace_back(p.Name, pick(random));
        calls[3].Parameters.emplace_back(p.Name, pick(random));
    }
    return calls;
}

// Two signals a capture cannot tell apart: carriers within 2 kHz, the same
// marks and spaces, the silences between frames (10 ms and more) of any
// length.
bool Indistinguishable(const IrSignal& a, const IrSignal& b)
{
    constexpr std::int32_t kFrameGapUs = 10000;
    const std::vector<Pulse> x = HeldPulses(a), y = HeldPulses(b);
    const std::size_t n = std::min<std::size_t>({x.size(), y.size(), 100});
    if (n == 0 || std::abs(a.CarrierTenths - b.CarrierTenths) > 20)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t spaceX = x[i].Width - x[i].High, spaceY = y[i].Width - y[i].High;
        if (x[i].High != y[i].High || (spaceX != spaceY && (spaceX < kFrameGapUs || spaceY < kFrameGapUs)))
            return false;
    }
    return true;
}

std::string Text(const ProtocolCall& call)
{
    std::string text = call.Protocol;
    for (const auto& [name, value] : call.Parameters)
        text += ' ' + name + '=' + std::to_string(value);
    return text;
}

IrSignal Render(const ProtocolCall& call)
{
    auto rendered = RenderProtocol(call);
    if (const auto* error = std::get_if<RenderError>(&rendered))
        ADD_FAILURE() << Text(call) << ": " << error->Text();
    return std::holds_alternative<IrSignal>(rendered) ? std::get<IrSignal>(rendered) : IrSignal{};
}

TEST(ProtocolRoundTrip, EveryRowIsAnalysedBackToItsOwnSignal)
{
    const std::vector<ProtocolInfo> list = ProtocolList();
    ASSERT_GT(list.size(), 60u);
    for (const ProtocolInfo& info : list) {
        for (const ProtocolCall& call : Calls(info)) {
            const IrSignal signal = Render(call);
            ASSERT_FALSE(signal.Once.empty()) << Text(call);
            const std::vector<Pulse> held = HeldPulses(signal);
            const double carrierHz = signal.CarrierTenths * 100.0;
            const std::vector<std::vector<Pulse>> captures{held, Jittered(held, 30, 1), Jittered(held, 30, 2),
                                                           Stretched(held, 80)};
            for (std::size_t i = 0; i < captures.size(); ++i) {
                const std::optional<ProtocolMatch> match = AnalyzeProtocol(captures[i], carrierHz);
                ASSERT_TRUE(match) << Text(call) << " capture " << i << " gives nothing";
                // Another row may win by its declared preference; it must
                // then be a signal no capture tells from this one.
                const IrSignal again = Render({match->Name, match->Fields});
                EXPECT_TRUE(Indistinguishable(again, signal))
                    << Text(call) << " capture " << i << " -> " << ProtocolText(match);
            }
        }
    }
}

TEST(ProtocolRoundTrip, ACaptureCutAtTheSlotSizeStillCounts)
{
    for (const ProtocolInfo& info : ProtocolList()) {
        const ProtocolCall call = Calls(info)[2];
        const IrSignal signal = Render(call);
        std::vector<Pulse> held = HeldPulses(signal);
        if (held.size() < static_cast<std::size_t>(kSlotPulses))
            continue;
        const std::optional<ProtocolMatch> match = AnalyzeProtocol(held, signal.CarrierTenths * 100.0);
        ASSERT_TRUE(match) << Text(call);
    }
}

}  // namespace
}  // namespace qmx5

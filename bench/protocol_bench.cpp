// Protocol analysis of one learning: a full slot of 512 pulses against every
// row of the table, goal under 50 us: an RC6 hold (bi-phase), a Sony hold
// and a NEC2 hold (whole frames repeated to the end of the slot), and a
// capture no protocol fits (the NEC rows deep into it). Rendering one code
// from its parameters, goal under 20 us.
#include <benchmark/benchmark.h>

#include <vector>

#include "base/wave_buffer.h"
#include "protocol/protocol_analysis.h"
#include "protocol/protocol_render.h"

namespace {

// Marks and spaces (+/-, microseconds) into the board's pulses.
std::vector<qmx5::Pulse> ToPulses(const std::vector<int>& durations)
{
    std::vector<qmx5::Pulse> pulses;
    for (std::size_t i = 0; i + 1 < durations.size() && pulses.size() < qmx5::kSlotPulses; i += 2)
        pulses.push_back({durations[i], durations[i] - durations[i + 1]});
    return pulses;
}

void Put(std::vector<int>& durations, int us)
{
    if (!durations.empty() && (durations.back() > 0) == (us > 0))
        durations.back() += us;
    else
        durations.push_back(us);
}

// RC6 mode 0, D=4 F=12, held: 444 us half bits, most significant bit first.
std::vector<qmx5::Pulse> Rc6Hold()
{
    std::vector<int> d;
    const auto bit = [&d](int value, int half) {
        Put(d, value ? half : -half);
        Put(d, value ? -half : half);
    };
    while (d.size() < 2 * qmx5::kSlotPulses + 2) {
        Put(d, 6 * 444);
        Put(d, -2 * 444);
        bit(1, 444);
        for (int i = 0; i < 3; ++i)
            bit(0, 444);
        bit(1, 888);
        for (int i = 7; i >= 0; --i)
            bit((4 >> i) & 1, 444);
        for (int i = 7; i >= 0; --i)
            bit((12 >> i) & 1, 444);
        Put(d, -80000);
    }
    return ToPulses(d);
}

// A NEC leader and then 40-bit frames: close to NEC, no protocol.
std::vector<qmx5::Pulse> NoProtocol()
{
    std::vector<int> d;
    while (d.size() < 2 * qmx5::kSlotPulses + 2) {
        d.push_back(9000);
        d.push_back(-4500);
        for (int i = 0; i < 40; ++i) {
            d.push_back(560);
            d.push_back((i * 7) % 3 ? -560 : -1690);
        }
        d.push_back(560);
        d.push_back(-40000);
    }
    return ToPulses(d);
}

void BM_ProtocolRc6Hold(benchmark::State& state)
{
    const std::vector<qmx5::Pulse> pulses = Rc6Hold();
    if (qmx5::ProtocolText(qmx5::AnalyzeProtocol(pulses)) != "RC6 D=4 F=12 T=1") {
        state.SkipWithError("the capture was not named RC6");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(qmx5::AnalyzeProtocol(pulses));
}
BENCHMARK(BM_ProtocolRc6Hold);

void BM_ProtocolNoneFits(benchmark::State& state)
{
    const std::vector<qmx5::Pulse> pulses = NoProtocol();
    if (qmx5::AnalyzeProtocol(pulses)) {
        state.SkipWithError("a protocol was named");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(qmx5::AnalyzeProtocol(pulses));
}
BENCHMARK(BM_ProtocolNoneFits);

// The held capture of a rendered code, cut at the slot's size.
std::vector<qmx5::Pulse> Held(const char* code)
{
    const auto call = std::get<qmx5::ProtocolCall>(qmx5::ParseProtocolCall(code));
    const auto signal = std::get<qmx5::IrSignal>(qmx5::RenderProtocol(call));
    std::vector<qmx5::Pulse> pulses = signal.Once;
    while (pulses.size() < qmx5::kSlotPulses)
        pulses.insert(pulses.end(), signal.Repeat.begin(), signal.Repeat.end());
    pulses.resize(qmx5::kSlotPulses);
    return pulses;
}

void AnalyzeHeld(benchmark::State& state, const char* code)
{
    const std::vector<qmx5::Pulse> pulses = Held(code);
    if (pulses.size() < qmx5::kSlotPulses || qmx5::ProtocolText(qmx5::AnalyzeProtocol(pulses)) != code) {
        state.SkipWithError("the capture does not fill the slot or is not named back");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(qmx5::AnalyzeProtocol(pulses));
}
BENCHMARK_CAPTURE(AnalyzeHeld, Nec2, "NEC2 D=4 F=8");
BENCHMARK_CAPTURE(AnalyzeHeld, Sony12, "Sony12 D=1 F=21");

void Render(benchmark::State& state, const char* code)
{
    const auto call = std::get<qmx5::ProtocolCall>(qmx5::ParseProtocolCall(code));
    if (!std::holds_alternative<qmx5::IrSignal>(qmx5::RenderProtocol(call))) {
        state.SkipWithError("not rendered");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(qmx5::RenderProtocol(call));
}
BENCHMARK_CAPTURE(Render, Nec1, "NEC1 D=4 F=8");
BENCHMARK_CAPTURE(Render, Xmp, "XMP D=5 S=0 F=4660");
BENCHMARK_CAPTURE(Render, Rc6, "RC6 D=4 F=12 T=1");

}  // namespace

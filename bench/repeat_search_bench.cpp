// The judgement's repeat search over a whole capture that never repeats: the
// search asked after every one of 512 pulses, carried from pulse to pulse
// against the same search started from scratch each time.
#include <benchmark/benchmark.h>

#include "core/learning/repeat_search_reference.h"
#include "learning/repeat_search.h"

namespace {

using qmx5::kSlotPulses;
using qmx5::testing::Symbols;

// Two symbols in an order that never settles into a repeat up to the end.
Symbols NeverRepeating()
{
    Symbols symbols{};
    unsigned state = 12345;
    for (int i = 0; i < kSlotPulses; ++i) {
        state = state * 1103515245u + 12345u;
        symbols[i] = static_cast<int>((state >> 16) & 1);
    }
    return symbols;
}

// The symbols as they stand after each pulse: the new one, then a 0.
template <typename Search>
void WholeCapture(benchmark::State& state, Search search)
{
    const Symbols all = NeverRepeating();
    for (auto _ : state) {
        Symbols growing{};
        for (int index = 0; index < kSlotPulses; ++index) {
            growing[index] = all[index];
            growing[index + 1] = 0;
            benchmark::DoNotOptimize(search(growing, index));
        }
    }
}

void BM_RepeatSearchCarriedPerCapture(benchmark::State& state)
{
    qmx5::RepeatFinder finder;
    WholeCapture(state, [&finder](const Symbols& s, int last) { return finder.Find(s, last); });
}

void BM_RepeatSearchFromScratchPerCapture(benchmark::State& state)
{
    WholeCapture(state, [](const Symbols& s, int last) { return qmx5::testing::SearchFromScratch(s, last); });
}

}  // namespace

BENCHMARK(BM_RepeatSearchCarriedPerCapture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepeatSearchFromScratchPerCapture)->Unit(benchmark::kMicrosecond);

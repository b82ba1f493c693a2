#pragma once
// The judgement's repeat search as it was first written: every start walks
// from its beginning on every call. The carried search must answer exactly
// as this one does; the tests compare the two, and a benchmark sets their
// costs side by side.
#include <algorithm>
#include <array>
#include <cstdint>

#include "learning/repeat_search.h"

namespace qmx5::testing {

using Symbols = std::array<std::int32_t, kSlotPulses + 1>;

// The search from scratch: every start walks from its beginning on every call.
inline RepeatSearch SearchFromScratch(const Symbols& symbols, std::int32_t lastIndex)
{
    const std::int32_t n = std::min<std::int32_t>(lastIndex, kSlotPulses);
    for (std::int32_t start = 0; start < n; ++start) {
        std::int32_t period = 1;
        std::int32_t count = 0;
        std::int32_t x = start;
        while (x + 2 * period < n) {
            const auto first = symbols.begin() + x;
            if (std::equal(first, first + period, first + period)) {
                x += period;
                ++count;
            } else {
                ++period;
                count = 0;
            }
        }
        if (count > 0)
            return {start, period, count};
    }
    return {};
}

}  // namespace qmx5::testing

#include "learning/repeat_search.h"

#include <algorithm>

namespace qmx5 {

RepeatSearch FindRepeat(const std::array<std::int32_t, kSlotPulses + 1>& symbols, std::int32_t lastIndex)
{
    const std::int32_t n = std::min<std::int32_t>(lastIndex, kSlotPulses);
    for (std::int32_t start = 0; start < n; ++start) {
        std::int32_t period = 1;
        std::int32_t count = 0;
        std::int32_t x = start;
        // A mismatch makes the period longer and starts the count again, so
        // the count that survives is the run of repetitions up to the end.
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

}  // namespace qmx5

#include "learning/repeat_search.h"

#include <algorithm>

namespace qmx5 {

bool RepeatFinder::StillValid(const std::array<std::int32_t, kSlotPulses + 1>& symbols, std::int32_t n) const
{
    if (n < n_)
        return false;
    // A walk run to n_ has read the symbols below n_ - 1 at most.
    const std::int32_t readEnd = std::max<std::int32_t>(n_ - 1, 0);
    return std::equal(read_.begin(), read_.begin() + readEnd, symbols.begin());
}

RepeatSearch RepeatFinder::Find(const std::array<std::int32_t, kSlotPulses + 1>& symbols, std::int32_t lastIndex)
{
    const std::int32_t n = std::clamp<std::int32_t>(lastIndex, 0, kSlotPulses);
    if (!StillValid(symbols, n)) {
        n_ = 0;
        started_ = 0;
    }
    const std::int32_t readFrom = std::max<std::int32_t>(n_ - 1, 0);
    const std::int32_t readEnd = std::max<std::int32_t>(n - 1, 0);
    if (readEnd > readFrom)
        std::copy(symbols.begin() + readFrom, symbols.begin() + readEnd, read_.begin() + readFrom);
    n_ = n;

    for (std::int32_t start = 0; start < n; ++start) {
        if (start == started_) {
            walks_[start] = Walk{start, 1, 0};
            ++started_;
        }
        Walk& walk = walks_[start];
        // A mismatch makes the period longer and starts the count again, so
        // the count that survives is the run of repetitions up to the end.
        while (walk.X + 2 * walk.Period < n) {
            const auto first = symbols.begin() + walk.X;
            if (std::equal(first, first + walk.Period, first + walk.Period)) {
                walk.X += walk.Period;
                ++walk.Count;
            } else {
                ++walk.Period;
                walk.Count = 0;
            }
        }
        if (walk.Count > 0)
            return {start, walk.Period, walk.Count};
    }
    return {};
}

}  // namespace qmx5

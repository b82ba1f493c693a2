#include "link/clock.h"

#include <chrono>
#include <ctime>

namespace qmx5 {

std::uint32_t SteadyClock::NowMs() const
{
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::uint32_t SteadyClock::BusyMs() const
{
#if defined(CLOCK_THREAD_CPUTIME_ID)
    timespec used{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used) == 0)
        return static_cast<std::uint32_t>(static_cast<std::uint64_t>(used.tv_sec) * 1000 + used.tv_nsec / 1000000);
#endif
    // Without a thread clock the wall clock stands in: a budget then also
    // counts time spent waiting, which only makes it end sooner.
    return NowMs();
}

}  // namespace qmx5

#include "link/clock.h"

#include <chrono>

namespace qmx5 {

std::uint32_t SteadyClock::NowMs() const
{
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace qmx5

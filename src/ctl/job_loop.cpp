/*
 * Keeps the tool's timers as wrapping millisecond deadlines, and runs a single turn of waiting,
 * reading the port and firing what is due.
 */
#include "job_loop.h"

#include <algorithm>

namespace qmx5::ctl {

int TimerDeadlines::MsUntilNext(std::uint32_t longestMs) const
{
    std::uint32_t wait = longestMs;
    // The signed difference survives a wrap of the clock: due at 5 with the clock at 0xFFFFFFFB
    // gives 10 ms. An overdue timer gives 0.
    for (const auto& [timer, when] : due_)
        wait = std::min<std::uint32_t>(wait, std::max<std::int32_t>(0, static_cast<std::int32_t>(when - clock_.NowMs())));
    return static_cast<int>(wait);
}

void TimerDeadlines::FireDue(Tool& tool)
{
    for (auto it = due_.begin(); it != due_.end();) {
        if (static_cast<std::int32_t>(it->second - clock_.NowMs()) > 0) {
            ++it;
            continue;
        }
        const ToolTimer timer = it->first;
        // Erased before the handler runs; erasing afterwards would lose a restart of the same
        // timer.
        due_.erase(it);
        tool.OnTimer(timer);
        it = due_.begin();  // the handler may have started timers
    }
}

bool RunJobTurn(Tool& tool, PosixPort& port, TimerDeadlines& timers, std::uint32_t longestMs,
                const std::function<bool()>& interrupted)
{
    port.WaitReadable(timers.MsUntilNext(longestMs));
    if (interrupted())
        return false;
    tool.PortReadable();
    timers.FireDue(tool);
    return true;
}

}  // namespace qmx5::ctl

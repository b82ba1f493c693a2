#pragma once
// The loop a qmx5ctl command runs one of the tool's jobs in, as the window's
// event loop would: wait for a byte from the board or the next of the tool's
// timers, then let the tool read the port and fire the timers that are due.
#include <cstdint>
#include <functional>
#include <map>

#include "link/clock.h"
#include "posix_port.h"
#include "tool/tool.h"

namespace qmx5::ctl {

// The tool's timers as deadlines on the clock; the command's view forwards
// its StartTimer and StopTimer here.
class TimerDeadlines {
public:
    explicit TimerDeadlines(const Clock& clock) : clock_(clock) {}
    void Start(ToolTimer timer, std::uint32_t ms) { due_[timer] = clock_.NowMs() + ms; }
    void Stop(ToolTimer timer) { due_.erase(timer); }
    // Milliseconds until the next timer is due, at most `longestMs`.
    int MsUntilNext(std::uint32_t longestMs) const;
    // Fires every timer that is due, also those a handler starts already due.
    void FireDue(Tool& tool);

private:
    const Clock& clock_;
    std::map<ToolTimer, std::uint32_t> due_;
};

// One turn of the loop, waiting at most `longestMs`. When `interrupted`
// holds after the wait, the tool is left alone and the turn returns false.
bool RunJobTurn(Tool& tool, PosixPort& port, TimerDeadlines& timers, std::uint32_t longestMs,
                const std::function<bool()>& interrupted);

}  // namespace qmx5::ctl

#pragma once
#include <cstdint>

namespace qmx5 {

// Milliseconds from a steady clock. Every time-out of the system reads it,
// so tests drive them with a fake clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint32_t NowMs() const = 0;
    // Milliseconds of processor time this thread used: what its own work
    // took, without the time it waited (a modal box open, the machine busy
    // with other programs).
    virtual std::uint32_t BusyMs() const = 0;
};

class SteadyClock final : public Clock {
public:
    std::uint32_t NowMs() const override;
    std::uint32_t BusyMs() const override;
};

}  // namespace qmx5

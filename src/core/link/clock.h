#pragma once
#include <cstdint>

namespace qmx5 {

// Milliseconds from a steady clock. Every time-out of the system reads it,
// so tests drive them with a fake clock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint32_t NowMs() const = 0;
};

class SteadyClock final : public Clock {
public:
    std::uint32_t NowMs() const override;
};

}  // namespace qmx5

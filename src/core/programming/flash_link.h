#pragma once
// Carries bytes between the port and a FlashUpdate: what the update sends or
// asks of the line goes to the port at once, in order, and what it wants
// shown is handed back to the caller. The receive loop must be stopped, so
// that this alone reads the port.
#include <cstdint>
#include <vector>

#include "link/port.h"
#include "programming/flash_update.h"

namespace qmx5 {

class FlashLink {
public:
    FlashLink(FlashUpdate& update, Port& port) : update_(update), port_(port) {}

    // Drops the bytes waiting from before, starts the update; returns what is
    // to be shown.
    std::vector<FlashAction> Start(std::uint32_t nowMs);
    // Feeds every waiting byte (or, with none, lets the time-out and a stop
    // request count); returns what is to be shown. A line speed change takes
    // effect before the next byte is fed; bytes already taken stay in hand.
    std::vector<FlashAction> Poll(std::uint32_t nowMs);

private:
    void Carry(std::vector<FlashAction>& shown);

    FlashUpdate& update_;
    Port& port_;
};

}  // namespace qmx5

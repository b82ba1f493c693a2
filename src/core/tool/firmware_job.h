#pragma once
// The firmware update as a job: the update and the carrying of its bytes
// between the port and the board, passes planned by time so that a silent
// board's time-out is seen even when no byte wakes the job. The window, the
// tool and qmx5ctl flash all run it the same way: Start, then a Pass at each
// received byte and whenever NextPassMs has gone by, until it is no longer
// Running.
#include <cstdint>
#include <vector>

#include "link/port.h"
#include "programming/flash_inputs.h"
#include "programming/flash_link.h"
#include "programming/flash_update.h"

namespace qmx5 {

class FirmwareJob {
public:
    // A pass runs at least this often while the board is silent.
    static constexpr std::uint32_t kMaxPassGapMs = 100;

    // `port` is open at the boot loader's line settings and read by this
    // job alone while it runs.
    FirmwareJob(FlashInputs inputs, Port& port);
    FirmwareJob(const FirmwareJob&) = delete;
    FirmwareJob& operator=(const FirmwareJob&) = delete;

    // Each returns what is to be shown, in order.
    std::vector<FlashAction> Start(std::uint32_t nowMs);
    std::vector<FlashAction> Pass(std::uint32_t nowMs);
    // Taken at the next pass, between two bytes.
    void RequestStop() { update_.RequestStop(); }

    bool Running() const { return update_.Running(); }
    FlashEnd End() const { return update_.End(); }
    // Milliseconds until the next pass is due without a byte.
    std::uint32_t NextPassMs(std::uint32_t nowMs) const;
    const FlashUpdate& Update() const { return update_; }

private:
    FlashUpdate update_;
    FlashLink link_;
};

// What the firmware update shows while it runs; the tool hands it each
// pass's actions and, once, the end.
class FlashScreen {
public:
    virtual ~FlashScreen() = default;
    virtual void Show(const std::vector<FlashAction>& actions) = 0;
    // The update as it ended; the tool has let go of the job, so that
    // nothing done here reaches it.
    virtual void Ended(const FlashUpdate& update) = 0;
};

}  // namespace qmx5

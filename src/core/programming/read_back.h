#pragma once
// Reading the board's table back: "Twl:nnn" for slots 1 to 250, half a
// second each for the replies to arrive; a reply containing "Error" ends it.
// The replies are only shown in the receive log; the table keeps its cells.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/clock.h"
#include "programming/transmit_host.h"
#include "shell/messages.h"
#include "table/learn_table.h"

namespace qmx5 {

// btnTableLoadClick before the first slot: refuses with the port notice
// when the port is closed, asks, and turns the learn indicator off.
// True when the read-back should run.
bool PrepareReadBack(TransmitHost& host);

struct ReadBackStep {
    std::vector<std::string> lines;         // to send, in order
    std::optional<std::uint32_t> wakeInMs;  // call OnTimer again after this long
    bool ended = false;
};

class ReadBack {
public:
    static constexpr std::uint32_t kSlotWaitMs = 500;

    ReadBack(LearnTable& table, const Clock& clock) : table_(table), clock_(clock) {}

    ReadBackStep Start();
    // Every line added to the receive log while the read-back runs.
    void OnLine(const std::string& text) { lastLine_ = text; }
    ReadBackStep OnTimer();
    // The user stopped it: it ends at once, as after the last slot.
    ReadBackStep Stop() { return Running() ? Finish() : ReadBackStep{}; }

    bool Running() const { return slot_ != 0; }
    // The slot asked last; 0 when idle.
    int Slot() const { return slot_; }

private:
    ReadBackStep Ask(int slot);
    ReadBackStep Finish();

    LearnTable& table_;
    const Clock& clock_;
    int slot_ = 0;
    std::uint32_t askedMs_ = 0;
    std::optional<std::string> lastLine_;
};

}  // namespace qmx5

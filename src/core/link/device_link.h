#pragma once
// The serial link: opening and closing the port from the port record,
// sending framed commands, and the receive path (bytes to lines to the
// dispatcher), including the lost-link report.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/clock.h"
#include "link/dispatcher.h"
#include "link/line_cutter.h"
#include "link/port.h"
#include "shell/link_state.h"
#include "shell/settings.h"
#include "shell/view.h"

namespace qmx5 {

class DeviceLink {
public:
    // `expertMode`, when given, is the tool's expert mode: a short write is
    // reported only then.
    DeviceLink(RS232C& rs, Port& port, Clock& clock, Questions& questions, StatusView& status,
               Dispatcher& dispatcher, const bool* expertMode = nullptr)
        : rs_(rs), port_(port), clock_(clock), questions_(questions), status_(status), dispatcher_(dispatcher),
          expertMode_(expertMode) {}

    bool OpenPort(bool startReceiver);
    void ClosePort();
    void ShowPortName();

    // Frames and writes one command line; silent when the port is closed
    // or the link was found lost.
    void SendCommand(const std::string& command);
    // Raw bytes for the boot loader; nothing when the port is closed.
    void PortWrite(const std::vector<std::uint8_t>& bytes);

    // One poll of the receive path: takes the waiting bytes, dispatches
    // complete lines, flushes a partial line after RecvTout of silence, and
    // ends the link when a line error was found. A line's handler may open a
    // modal box whose event loop polls again: that inner poll returns at
    // once, and the outer one reads on, in order, every byte that arrived
    // meanwhile, so no byte waits for the board to send more.
    // Once lines took kLineBudgetMs of processor time, the poll ends after
    // the line it is on and keeps the rest of the bytes, in order, for the
    // next poll: a burst of lines never holds the window's event loop much
    // longer than that. A modal box's time counts for nothing: the loop ran
    // meanwhile.
    void PollPort();
    // When the next poll is due even without new bytes, in ms from now: at
    // once while taken bytes wait; for a partial line, at its silence
    // flush; nothing otherwise.
    std::optional<std::uint32_t> MsUntilFlush() const;

    static constexpr std::uint32_t kLineBudgetMs = 8;

    // What the port and the receive path are doing now.
    const LinkState& State() const { return state_; }

    bool ReportOpenErrors = false;
    // Called once a lost link was reported and its box closed; the port is
    // closed by then. What ran on the link ends here, after the box.
    std::function<void()> onLinkLost;
    // True while the lost-link box is open.
    bool ReportingLostLink() const { return reportingLostLink_; }

private:
    void EndAfterLostLink();
    // False when the port closed or the receive path stopped under a handler.
    bool Receiving() const { return state_.PortOpen && state_.RecvThreadRunning; }
    bool HasPending() const { return pendingAt_ < pending_.size(); }
    void DropPending();
    void ReadWaiting();

    RS232C& rs_;
    LinkState state_;
    Port& port_;
    Clock& clock_;
    Questions& questions_;  // open failures, send errors, the lost link
    StatusView& status_;    // the port panel
    Dispatcher& dispatcher_;
    const bool* expertMode_;
    LineCutter cutter_;
    // Bytes taken from the port and not yet cut into lines, from pendingAt_.
    std::vector<std::uint8_t> pending_;
    std::size_t pendingAt_ = 0;
    // The last poll ended on its budget: the port may hold more, already
    // announced, so the next poll is due at once.
    bool budgetSpent_ = false;
    bool polling_ = false;
    bool reportingLostLink_ = false;
};

// The text of the lost-link and failed-reopen messages.
std::string PortClosedMessage(const std::string& portName);

}  // namespace qmx5

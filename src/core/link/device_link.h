#pragma once
// The serial link: opening and closing the port from the port record,
// sending framed commands, and the receive path (bytes to lines to the
// dispatcher), including the lost-link report.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/clock.h"
#include "link/dispatcher.h"
#include "link/line_cutter.h"
#include "link/port.h"
#include "shell/settings.h"
#include "shell/view.h"

namespace qmx5 {

class DeviceLink {
public:
    DeviceLink(RS232C& rs, Port& port, Clock& clock, View& view, Dispatcher& dispatcher)
        : rs_(rs), port_(port), clock_(clock), view_(view), dispatcher_(dispatcher) {}

    bool OpenPort(bool startReceiver);
    void ClosePort();
    void ShowPortName();

    // Frames and writes one command line; silent when the port is closed.
    void SendCommand(const std::string& command);
    // Raw bytes for the boot loader; nothing when the port is closed.
    void PortWrite(const std::vector<std::uint8_t>& bytes);

    // One poll of the receive path: takes the waiting bytes, dispatches every
    // complete line, flushes a partial line after RecvTout of silence, and
    // ends the link when a line error was found.
    void PollPort();
    // When the next poll is due even without new bytes (silence flush), in ms
    // from now; nothing when no partial line waits.
    std::optional<std::uint32_t> MsUntilFlush() const;

    bool ReportOpenErrors = false;
    bool ExpertMode = false;

private:
    void EndAfterLostLink();

    RS232C& rs_;
    Port& port_;
    Clock& clock_;
    View& view_;
    Dispatcher& dispatcher_;
    LineCutter cutter_;
};

// The text of the lost-link and failed-reopen messages.
std::string PortClosedMessage(const std::string& portName);

}  // namespace qmx5

#pragma once
// What the programming commands (fire test, table write, read-back, the
// waveform editor's IR Out) need of the tool around them.
#include <functional>
#include <string>

#include "shell/messages.h"
#include "shell/view.h"

namespace qmx5 {

struct TransmitHost {
    Questions& questions;                                // message boxes
    std::function<bool()> portOpen;                      // RS232C::PortOpen
    std::function<void(const std::string&)> sendCommand; // SendCommand: one line, device bytes
    std::function<void(const std::string&)> appendLog;   // receive log, UTF-8, keeps its size rule
    std::function<void()> showLearnOff;                  // ShowLearnState(false)
};


// Shows the "set up the port" notice when the port is closed; true when open.
bool RequirePortOpen(TransmitHost& host);

// Sends a line given in UTF-8 (table cells and typed text may hold more
// than ASCII) as the board's code page, and logs it when asked.
void SendLine(TransmitHost& host, const std::string& utf8Line, bool log);

}  // namespace qmx5

#include "link/device_link.h"

#include "link/display_text.h"
#include "link/framing.h"
#include "shell/messages.h"

namespace qmx5 {

std::string PortClosedMessage(const std::string& portName)
{
    return PortClosedText(portName);
}

bool DeviceLink::OpenPort(bool startReceiver)
{
    ClosePort();
    if (!port_.Open(rs_.PortName, ApplyLineSettings(rs_))) {
        if (ReportOpenErrors) {
            // The port may say why, such as a missing access right.
            const std::string problem = port_.OpenProblem();
            questions_.MessageBox(problem.empty() ? "Can't Open " + rs_.PortName + "   " : problem, "Warning",
                                  MsgIcon::Warning, MsgButtons::Ok);
        }
        status_.SetStatusPanel(kPortPanel, rs_.PortName + ":OFF");
        state_.LinkLost = true;
        state_.PortOpen = false;
        state_.RecvThreadRunning = false;
        return false;
    }
    state_.PortOpen = true;
    if (startReceiver) {
        cutter_.Reset(DelimiterCode(rs_.RecvDlmt));
        DropPending();
        state_.LinkLost = false;
        state_.RecvThreadRunning = true;
    }
    if (ReportOpenErrors)
        ShowPortName();
    return true;
}

void DeviceLink::ClosePort()
{
    if (!state_.PortOpen)
        return;
    state_.RecvThreadRunning = false;  // the receive path stops; a partial line is dropped
    cutter_.Reset(DelimiterCode(rs_.RecvDlmt));
    DropPending();
    port_.Close();
    state_.PortOpen = false;
}

void DeviceLink::DropPending()
{
    pending_.clear();
    pendingAt_ = 0;
    budgetSpent_ = false;
}

void DeviceLink::ShowPortName()
{
    status_.SetStatusPanel(kPortPanel, rs_.PortName);
}

void DeviceLink::SendCommand(const std::string& command)
{
    // After a failed send the line is lost: the rest of a sequence is
    // dropped rather than each line failing with a box of its own.
    if (!state_.PortOpen || state_.LinkLost)
        return;
    const auto line = FrameCommand(rs_, command);
    if (port_.TakeLineError()) {
        questions_.MessageBox("Send ClearCommError dwErrorMask != 0", "Q-MX5 Tool", MsgIcon::None, MsgButtons::Ok);
        state_.LinkLost = true;
        return;
    }
    const std::size_t written = port_.Write(line);
    if (written != line.size() && expertMode_ && *expertMode_)
        status_.SetStatusPanel(kFilePanel, "sendLen:" + std::to_string(line.size()) + " ResultLen:" + std::to_string(written));
}

void DeviceLink::PortWrite(const std::vector<std::uint8_t>& bytes)
{
    if (!state_.PortOpen)
        return;
    if (port_.TakeLineError()) {
        questions_.MessageBox("Send ClearCommError dwErrorMask != 0", "Q-MX5 Tool", MsgIcon::None, MsgButtons::Ok);
        state_.LinkLost = true;
        return;
    }
    port_.Write(bytes);
}

void DeviceLink::PollPort()
{
    if (polling_ || !Receiving())
        return;
    polling_ = true;
    if (!state_.LinkLost && port_.TakeLineError()) {
        dispatcher_.Log(rs_.PortName + " : Close");
        state_.LinkLost = true;
    }
    if (!state_.LinkLost) {
        ReadWaiting();
        // Bytes still waiting may end the partial line: it is not silent.
        if (Receiving() && !state_.LinkLost && !HasPending() && !budgetSpent_) {
            if (auto line = cutter_.FlushIfSilent(clock_.NowMs(), SilenceTimeoutMs(rs_.RecvTout)))
                dispatcher_.DispatchLine(DisplayText(*line));
        }
        // A handler's modal box may have hidden a line error from this poll.
        if (Receiving() && !state_.LinkLost && port_.TakeLineError()) {
            dispatcher_.Log(rs_.PortName + " : Close");
            state_.LinkLost = true;
        }
    }
    polling_ = false;
    if (state_.LinkLost && Receiving())
        EndAfterLostLink();
}

void DeviceLink::ReadWaiting()
{
    // Processor time is what holds the event loop up.
    std::uint32_t start = clock_.BusyMs();
    budgetSpent_ = false;
    while (true) {
        if (!HasPending()) {
            pending_ = port_.TakeWaiting();
            pendingAt_ = 0;
            if (pending_.empty())
                return;
        }
        // The byte is taken before its line is handled: the handler may
        // close the port, which drops whatever still waits.
        const std::uint8_t byte = pending_[pendingAt_++];
        const std::uint32_t wallBefore = clock_.NowMs();
        if (auto line = cutter_.Feed(byte, wallBefore)) {
            const std::uint32_t busyBefore = clock_.BusyMs();
            dispatcher_.DispatchLine(DisplayText(*line));
            // A handler may have closed the port (a dialog, a lost link).
            if (!Receiving())
                return;
            // A handler that waited (a modal box open while the event loop
            // ran) held nothing up: what arrived meanwhile is read as the
            // box closes, within a budget of its own.
            const std::uint32_t busy = clock_.BusyMs();
            if ((clock_.NowMs() - wallBefore) - (busy - busyBefore) >= kLineBudgetMs)
                start = busy;
            if (busy - start >= kLineBudgetMs) {
                budgetSpent_ = true;
                return;
            }
        }
    }
}

std::optional<std::uint32_t> DeviceLink::MsUntilFlush() const
{
    // A poll under way (a handler's modal box is open) reads on once the
    // box closes, and its caller asks again then; a wake-up meanwhile
    // would only spin.
    if (!state_.RecvThreadRunning || polling_)
        return std::nullopt;
    if (HasPending() || budgetSpent_)
        return 0;
    if (!cutter_.HasPartial())
        return std::nullopt;
    const std::uint32_t elapsed = clock_.NowMs() - cutter_.LastByteMs();
    const std::uint32_t timeout = SilenceTimeoutMs(rs_.RecvTout);
    return elapsed > timeout ? 0 : timeout - elapsed + 1;
}

void DeviceLink::EndAfterLostLink()
{
    status_.SetStatusPanel(kPortPanel, rs_.PortName + ":OFF");
    // The flags first: closing may report the dead line again.
    state_.PortOpen = false;
    state_.RecvThreadRunning = false;
    port_.Close();
    reportingLostLink_ = true;
    questions_.MessageBox(PortClosedMessage(rs_.PortName), kConfirmCaption, MsgIcon::Warning, MsgButtons::Ok);
    reportingLostLink_ = false;
    if (onLinkLost)
        onLinkLost();
}

}  // namespace qmx5

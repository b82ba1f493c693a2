#include "programming/flash_link.h"

#include <utility>

namespace qmx5 {

std::vector<FlashAction> FlashLink::Start(std::uint32_t nowMs)
{
    std::vector<FlashAction> shown;
    // Bytes left from before the run (a board that went on talking after a
    // failure) must not pass for the answer to the wake-up. A port that is
    // not open fails the run at its first line change.
    if (port_.IsOpen())
        port_.TakeWaiting();
    update_.Start(nowMs);
    Carry(shown);
    return shown;
}

std::vector<FlashAction> FlashLink::Poll(std::uint32_t nowMs)
{
    std::vector<FlashAction> shown;
    if (port_.TakeLineError()) {
        update_.LineLost();
    } else {
        const std::vector<std::uint8_t> bytes = port_.TakeWaiting();
        if (bytes.empty())
            update_.Tick(nowMs);
        for (const std::uint8_t byte : bytes) {
            if (!update_.Running())
                break;
            update_.Feed(byte, nowMs);
            Carry(shown);
        }
    }
    Carry(shown);
    return shown;
}

// A write the port does not take whole, or a speed it refuses, is a lost line:
// the board would wait for bytes that never come.
void FlashLink::Carry(std::vector<FlashAction>& shown)
{
    bool lineFailed = false;
    for (FlashAction& action : update_.TakeActions()) {
        if (const auto* send = std::get_if<FlashSend>(&action))
            lineFailed = lineFailed || port_.Write(send->bytes) != send->bytes.size();
        else if (const auto* line = std::get_if<FlashSwitchLine>(&action))
            lineFailed = lineFailed || !port_.Reconfigure(line->settings);
        else
            shown.push_back(std::move(action));
    }
    if (lineFailed) {
        update_.LineLost();
        Carry(shown);
    }
}

}  // namespace qmx5

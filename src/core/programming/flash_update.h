#pragma once
// The firmware update through the board's boot loader, as a machine without
// I/O: it takes the received bytes and the time, and hands back the bytes to
// send, the line-speed changes and what to show, in order. First the
// write-control program goes out at 19200 baud, byte by byte against its
// echo; once it runs, the image follows at 57600 baud in 128-byte blocks,
// every byte again checked by its echo.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "link/port.h"
#include "programming/rom_image.h"
#include "shell/messages.h"

namespace qmx5 {

struct FlashSend {
    std::vector<std::uint8_t> bytes;
};
// Change the line settings of the open port, keeping every byte received.
struct FlashSwitchLine {
    LineSettings settings;
};
struct FlashStatus {
    int panel;  // 0 to 2 of the dialog's status bar
    std::string text;
};
struct FlashProgressRange {
    int max;
};
struct FlashProgress {
    int value;
};
// A line for the main window's receive log.
struct FlashLog {
    std::string line;
};
// The closing message box; its caption is kFlashMessageCaption.
struct FlashMessage {
    std::string text;
};

using FlashAction = std::variant<FlashSend, FlashSwitchLine, FlashStatus, FlashProgressRange,
                                 FlashProgress, FlashLog, FlashMessage>;


enum class FlashEnd {
    Running,
    Completed,
    TimedOut,   // the board stayed silent for the state's time-out
    WrongByte,  // an answer or echo that was not the expected byte
    Stopped,    // the user's stop request
    LineLost,   // the port reported an error or vanished
};

class FlashUpdate {
public:
    // `program` is the write-control program (at most 0xFFFF bytes, its size
    // goes out as two bytes); `image` holds at least one block.
    FlashUpdate(std::vector<std::uint8_t> program, RomImage image);

    // Switches to 19200 baud and sends the ten wake-up bytes.
    void Start(std::uint32_t nowMs);
    // One pass of the procedure with one received byte.
    void Feed(std::uint8_t byte, std::uint32_t nowMs);
    // One pass without a byte: only the time-out and the stop request count.
    void Tick(std::uint32_t nowMs);
    // Taken at the next pass, never in the middle of a byte.
    void RequestStop() { stopRequested_ = true; }
    // The port failed: the run ends at once, where it stands.
    void LineLost();

    std::vector<FlashAction> TakeActions();

    FlashEnd End() const { return end_; }
    bool Running() const { return end_ == FlashEnd::Running; }
    int State() const { return state_; }
    // Milliseconds until the current time-out falls (0 when it has).
    std::uint32_t MsUntilTimeout(std::uint32_t nowMs) const;
    // The last progress text, "Tout", or at the end the closing message.
    const std::string& MessageText() const { return message_; }
    std::size_t BlocksDone() const { return block_; }
    std::size_t BlockCount() const { return image_.BlockCount(); }
    std::size_t ProgramBytesSent() const { return programSent_; }
    std::size_t ProgramSize() const { return program_.size(); }

private:
    bool Pass(std::uint32_t nowMs);
    void Handle(std::uint8_t byte);
    void HandleBlockByte(std::uint8_t byte);
    void Send(std::uint8_t byte);
    void Status(int panel, std::string text);
    void ProgressText(int panel, std::string text);
    void Fail(FlashEnd end);
    void Finish();

    std::vector<std::uint8_t> program_;
    RomImage image_;
    std::vector<FlashAction> actions_;
    FlashEnd end_ = FlashEnd::Running;
    int state_ = 0;
    bool stopRequested_ = false;
    std::string message_ = "NG";
    std::uint32_t lastHandledMs_ = 0;
    std::uint8_t lastByte_ = 0;  // most recent byte received or sent
    std::uint8_t expected_ = 0;
    std::size_t programSent_ = 0;
    std::size_t block_ = 0;
    int addressCounter_ = 0;
    std::size_t dataIndex_ = 0;
    std::string blockLog_;
};

}  // namespace qmx5

#include "programming/flash_update.h"

#include <utility>

#include "base/text_format.h"
#include "programming/flash_protocol.h"
#include "shell/messages.h"

namespace qmx5 {
namespace {

using namespace flash;

constexpr const char* kTimeoutText = "Tout";

}  // namespace

FlashUpdate::FlashUpdate(std::vector<std::uint8_t> program, RomImage image)
    : program_(std::move(program)), image_(std::move(image))
{
}

void FlashUpdate::Start(std::uint32_t nowMs)
{
    actions_.push_back(FlashSwitchLine{kProgramLine});
    actions_.push_back(FlashProgressRange{static_cast<int>(program_.size())});
    Status(0, "");
    Status(1, "");
    Status(2, kFlashProgramPhaseText);
    actions_.push_back(FlashSend{std::vector<std::uint8_t>(kSyncCount, kSync)});
    lastByte_ = kSync;
    state_ = kWaitSync;
    lastHandledMs_ = nowMs;
}

void FlashUpdate::Feed(std::uint8_t byte, std::uint32_t nowMs)
{
    if (!Pass(nowMs))
        return;
    lastByte_ = byte;
    Handle(byte);
    lastHandledMs_ = nowMs;
}

void FlashUpdate::Tick(std::uint32_t nowMs)
{
    Pass(nowMs);
}

void FlashUpdate::LineLost()
{
    if (Running())
        Fail(FlashEnd::LineLost);
}

std::vector<FlashAction> FlashUpdate::TakeActions()
{
    return std::exchange(actions_, {});
}

std::uint32_t FlashUpdate::MsUntilTimeout(std::uint32_t nowMs) const
{
    const std::uint32_t timeout = kStateTimeoutMs[static_cast<std::size_t>(state_)];
    const std::uint32_t quiet = nowMs - lastHandledMs_;
    return quiet >= timeout ? 0 : timeout - quiet;
}

// The checks at the head of every pass: silence first, then a stop request.
bool FlashUpdate::Pass(std::uint32_t nowMs)
{
    if (!Running())
        return false;
    if (nowMs - lastHandledMs_ > kStateTimeoutMs[static_cast<std::size_t>(state_)]) {
        message_ = kTimeoutText;
        Fail(FlashEnd::TimedOut);
        return false;
    }
    if (stopRequested_) {
        Fail(FlashEnd::Stopped);
        return false;
    }
    return true;
}

// Up to the end of the program transfer a stray byte is ignored; from the
// program's answer on, anything unexpected ends the run.
void FlashUpdate::Handle(std::uint8_t byte)
{
    switch (state_) {
    case kWaitSync:
        if (byte == kSync) {
            Send(kHello);
            state_ = kWaitHelloReply;
        }
        return;
    case kWaitHelloReply:
        if (byte == kHelloReply) {
            Send(static_cast<std::uint8_t>(program_.size() >> 8));
            state_ = kWaitSizeHighEcho;
        }
        return;
    case kWaitSizeHighEcho:
        if (byte == expected_) {
            Send(static_cast<std::uint8_t>(program_.size() & 0xFF));
            actions_.push_back(FlashProgress{0});
            state_ = kProgramEcho;
        }
        return;
    case kProgramEcho:
        if (byte != expected_)
            return;
        if (programSent_ == program_.size()) {
            state_ = kWaitProgramRun;
            return;
        }
        Send(program_[programSent_++]);
        actions_.push_back(FlashProgress{static_cast<int>(programSent_)});
        ProgressText(1, FormatText("Bin:%d / %d", static_cast<int>(programSent_),
                               static_cast<int>(program_.size())));
        return;
    case kWaitProgramRun:
        if (byte != kHelloReply)
            return Fail(FlashEnd::WrongByte);
        actions_.push_back(FlashSwitchLine{kImageLine});
        expected_ = kReady;
        actions_.push_back(FlashProgressRange{static_cast<int>(image_.BlockCount())});
        actions_.push_back(FlashProgress{0});
        ProgressText(1, FormatText("Size:H'%05X", static_cast<unsigned>(image_.BlockCount() * kRomBlockSize)));
        Status(2, kFlashImagePhaseText);
        block_ = 0;
        state_ = kWaitBlockReady;
        return;
    case kWaitFinalAck:
        if (byte != kBlockDone)
            return Fail(FlashEnd::WrongByte);
        Send(kImageEnd);
        Status(0, "OK");
        actions_.push_back(FlashProgress{static_cast<int>(image_.BlockCount())});
        message_ = kFlashCompletedText;
        end_ = FlashEnd::Completed;
        Finish();
        return;
    default:
        HandleBlockByte(byte);
    }
}

// One block: STX, four address bytes from the highest down, 128 data bytes,
// each sent against the echo of the one before. Every echo but that of STX
// goes to the block's log line, a colon after the address.
void FlashUpdate::HandleBlockByte(std::uint8_t byte)
{
    if (byte != expected_)
        return Fail(FlashEnd::WrongByte);
    switch (state_) {
    case kWaitBlockReady:
        Send(kBlockStart);
        blockLog_.clear();
        addressCounter_ = 3;
        state_ = kAddressEcho;
        return;
    case kAddressEcho:
        if (addressCounter_ < 3)
            blockLog_ += FormatText("%02X", byte);
        Send(static_cast<std::uint8_t>(image_.blocks[block_].address >> (8 * addressCounter_)));
        if (addressCounter_ == 0) {
            dataIndex_ = 0;
            state_ = kDataEcho;
        } else {
            --addressCounter_;
        }
        return;
    case kDataEcho:
        blockLog_ += FormatText("%02X", byte);
        if (dataIndex_ == 0)
            blockLog_ += ':';
        Send(image_.blocks[block_].data[dataIndex_++]);
        if (dataIndex_ == kRomBlockSize) {
            ++block_;
            state_ = kLastDataEcho;
        }
        return;
    case kLastDataEcho:
        blockLog_ += FormatText("%02X", byte);
        actions_.push_back(FlashProgress{static_cast<int>(block_)});
        ProgressText(0, FormatText("H'%05X", static_cast<unsigned>(block_ * kRomBlockSize)));
        expected_ = kBlockDone;
        state_ = block_ < image_.BlockCount() ? kWaitBlockReady : kWaitFinalAck;
        return;
    }
}

void FlashUpdate::Send(std::uint8_t byte)
{
    actions_.push_back(FlashSend{{byte}});
    lastByte_ = byte;
    expected_ = byte;
}

void FlashUpdate::Status(int panel, std::string text)
{
    actions_.push_back(FlashStatus{panel, std::move(text)});
}

void FlashUpdate::ProgressText(int panel, std::string text)
{
    message_ = text;
    Status(panel, std::move(text));
}

// Says where the run failed: the state and the last byte in panel 0 and,
// in the image transfer, the block, the awaited byte and the position in
// the block in panel 2 and the block's echoes in the log.
void FlashUpdate::Fail(FlashEnd end)
{
    end_ = end;
    Status(0, FormatText("%s:%d (%02X)", message_.c_str(), state_, lastByte_));
    if (state_ <= kWaitProgramRun) {
        message_ = kFlashTransferFailedText;
    } else {
        const std::size_t counter =
            state_ == kAddressEcho ? static_cast<std::size_t>(addressCounter_) : dataIndex_;
        Status(2, FormatText("HexLno:%d v:%02X n:%d", static_cast<int>(block_), expected_,
                         static_cast<int>(counter)));
        if (!blockLog_.empty())
            actions_.push_back(FlashLog{blockLog_ + ":NG"});
        message_ = kFlashWriteFailedText;
    }
    Finish();
}

void FlashUpdate::Finish()
{
    actions_.push_back(FlashMessage{message_});
    actions_.push_back(FlashProgress{0});
}

}  // namespace qmx5

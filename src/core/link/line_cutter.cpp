#include "link/line_cutter.h"

namespace qmx5 {

std::uint32_t SilenceTimeoutMs(std::int32_t recvTout)
{
    return recvTout < 0 ? 0 : static_cast<std::uint32_t>(recvTout);
}

void LineCutter::Reset(int delimiterCode)
{
    delimiter_ = delimiterCode;
    line_.clear();
    line_.reserve(kMaxLine + 4);
}

std::vector<std::uint8_t> LineCutter::TakeLine()
{
    std::vector<std::uint8_t> out;
    out.swap(line_);
    line_.reserve(kMaxLine + 4);
    return out;
}

std::optional<std::vector<std::uint8_t>> LineCutter::Feed(std::uint8_t byte, std::uint32_t nowMs)
{
    line_.push_back(byte);
    lastByteMs_ = nowMs;
    bool complete = line_.size() > kMaxLine;
    switch (delimiter_) {
    case 1: complete = complete || byte == 0x03; break;
    case 2: complete = complete || byte == 0x0D; break;
    case 3: complete = complete || byte == 0x0A; break;
    case 4:
        if (byte == 0x0A && line_.size() > 1 && line_[line_.size() - 2] == 0x0D) {
            line_.resize(line_.size() - 2);
            if (line_.empty())
                line_.push_back(0x20);
            complete = true;
        }
        break;
    default: break;
    }
    if (complete)
        return TakeLine();
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> LineCutter::FlushIfSilent(std::uint32_t nowMs, std::uint32_t timeoutMs)
{
    if (line_.empty() || static_cast<std::uint32_t>(nowMs - lastByteMs_) <= timeoutMs)
        return std::nullopt;
    return TakeLine();
}

}  // namespace qmx5

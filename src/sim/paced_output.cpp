#include "paced_output.h"

#include <termios.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace qmx5::sim {

namespace {

constexpr int kBitsPerByte = 10;  // start bit, eight data bits, stop bit

}  // namespace

void PacedOutput::SetBaudRate(int baud)
{
    byteTime_ = baud > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(
                               static_cast<std::int64_t>(kBitsPerByte) * 1'000'000'000 / baud))
                         : Clock::duration::zero();
}

void PacedOutput::Add(std::string bytes, Clock::time_point notBefore, Clock::time_point now, bool capture)
{
    if (bytes.empty())
        return;
    if (queue_.empty())
        wireFree_ = std::max(wireFree_, now);  // an idle wire starts afresh
    queue_.push_back({std::move(bytes), 0, notBefore, capture});
}

std::string PacedOutput::TakeDue(Clock::time_point now)
{
    std::string due;
    while (!queue_.empty()) {
        Chunk& chunk = queue_.front();
        const Clock::time_point start = std::max(wireFree_, chunk.notBefore);
        if (now < start + byteTime_)
            break;
        std::size_t count = chunk.bytes.size() - chunk.sent;
        if (byteTime_ > Clock::duration::zero())
            count = std::min<std::size_t>(count, static_cast<std::size_t>((now - start) / byteTime_));
        due.append(chunk.bytes, chunk.sent, count);
        chunk.sent += count;
        wireFree_ = start + byteTime_ * static_cast<std::int64_t>(count);
        if (chunk.sent < chunk.bytes.size())
            break;
        queue_.pop_front();
    }
    return due;
}

std::optional<PacedOutput::Clock::time_point> PacedOutput::NextDue() const
{
    if (queue_.empty())
        return std::nullopt;
    return std::max(wireFree_, queue_.front().notBefore) + byteTime_;
}

void PacedOutput::DropCapture()
{
    std::erase_if(queue_, [](const Chunk& chunk) { return chunk.capture && chunk.sent == 0; });
}

int BaudOfSpeed(unsigned speed)
{
    static constexpr std::array<std::pair<speed_t, int>, 16> kSpeeds = {{
        {B300, 300}, {B600, 600}, {B1200, 1200}, {B2400, 2400}, {B4800, 4800}, {B9600, 9600},
        {B19200, 19200}, {B38400, 38400}, {B57600, 57600}, {B115200, 115200}, {B230400, 230400},
        {B460800, 460800}, {B500000, 500000}, {B576000, 576000}, {B921600, 921600}, {B1000000, 1000000},
    }};
    for (const auto& [code, baud] : kSpeeds) {
        if (code == speed)
            return baud;
    }
    return 0;
}

}  // namespace qmx5::sim

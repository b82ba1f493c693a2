#pragma once
// Cuts received bytes into lines by the receive delimiter, the 4096-byte
// limit and the silence time-out.
#include <cstdint>
#include <optional>
#include <vector>

namespace qmx5 {

// The silence after which a partial line is handed on, from the setting
// RecvTout: a negative setting means no wait at all.
std::uint32_t SilenceTimeoutMs(std::int32_t recvTout);

class LineCutter {
public:
    static constexpr std::size_t kMaxLine = 4096;  // a line is complete at kMaxLine + 1 bytes

    // delimiterCode: 0 none, 1 ETX, 2 CR, 3 LF, 4 CRLF.
    void Reset(int delimiterCode);
    // Takes one byte received at `nowMs`; returns the line it completed.
    std::optional<std::vector<std::uint8_t>> Feed(std::uint8_t byte, std::uint32_t nowMs);
    // The partial line, once more than `timeoutMs` passed since its last byte.
    std::optional<std::vector<std::uint8_t>> FlushIfSilent(std::uint32_t nowMs, std::uint32_t timeoutMs);

    bool HasPartial() const { return !line_.empty(); }
    std::uint32_t LastByteMs() const { return lastByteMs_; }

private:
    std::vector<std::uint8_t> TakeLine();

    std::vector<std::uint8_t> line_;
    int delimiter_ = 4;
    std::uint32_t lastByteMs_ = 0;
};

}  // namespace qmx5

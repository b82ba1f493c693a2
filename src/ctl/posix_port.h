#pragma once
// The serial port on a POSIX system through termios: raw bytes, no flow
// control, DTR and RTS held inactive, never blocking.
#include <cstdint>
#include <string>
#include <vector>

#include "link/port.h"

namespace qmx5::ctl {

class PosixPort final : public Port {
public:
    PosixPort() = default;
    ~PosixPort() override;
    PosixPort(const PosixPort&) = delete;
    PosixPort& operator=(const PosixPort&) = delete;

    // `name` is a device path, or a name under /dev ("ttyACM0").
    bool Open(const std::string& name, const LineSettings& settings) override;
    void Close() override;
    bool IsOpen() const override { return fd_ >= 0; }
    // Applies at once, without draining or flushing either queue.
    bool Reconfigure(const LineSettings& settings) override;
    std::size_t Write(const std::vector<std::uint8_t>& bytes) override;
    std::vector<std::uint8_t> TakeWaiting() override;
    // A vanished device (a hung-up terminal), or framing, parity or overrun
    // errors counted by the driver since the last call.
    bool TakeLineError() override;

    // Waits up to `timeoutMs` until bytes (or a hang-up) can be taken; a
    // closed port or a hang-up returns at once.
    void WaitReadable(int timeoutMs);
    // The other end hung up or the device is gone (seen by a wait, a read or
    // a write); stays set until the port is opened again.
    bool HungUp() const { return hungUp_; }
    // Why the last Open or Reconfigure failed.
    const std::string& LastError() const { return lastError_; }

private:
    bool Apply(const LineSettings& settings);
    bool ErrorCountsGrew();
    bool Fail(const std::string& what);
    void ReadInto(std::vector<std::uint8_t>& bytes);

    int fd_ = -1;
    int waitFd_ = -1;  // the same line, blocking: for waits
    bool lineError_ = false;
    bool hungUp_ = false;
    bool countsErrors_ = false;
    std::uint64_t errorCount_ = 0;
    std::string lastError_;
    std::vector<std::uint8_t> readAhead_;  // read by a wait, not yet taken
};

}  // namespace qmx5::ctl

#pragma once
// The serial port as the core sees it. The tool implements it with QSerialPort,
// qmx5ctl with termios, the tests with a fake that records every write.
#include <cstdint>
#include <string>
#include <vector>

namespace qmx5 {

enum class Parity { None, Odd, Even };

// The line settings actually applied to the port (already mapped from RS232C).
struct LineSettings {
    int baudRate = 57600;
    int dataBits = 8;
    int stopBits = 1;
    Parity parity = Parity::None;
};

class Port {
public:
    virtual ~Port() = default;
    // Opens the device named by `name` (a port name or a device path).
    virtual bool Open(const std::string& name, const LineSettings& settings) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // Changes the line settings of the open port without closing it and
    // without dropping bytes already received.
    virtual bool Reconfigure(const LineSettings& settings) = 0;
    // Writes bytes; returns how many were accepted.
    virtual std::size_t Write(const std::vector<std::uint8_t>& bytes) = 0;
    // Takes every byte that is waiting; never blocks.
    virtual std::vector<std::uint8_t> TakeWaiting() = 0;
    // True once when a line error (framing, overrun, a vanished device) is
    // pending; reading it clears it.
    virtual bool TakeLineError() = 0;
    // After a failed Open: what the user can do about it (a permission to
    // get, say); empty when there is nothing more to say than that it failed.
    virtual std::string OpenProblem() const { return {}; }
};

}  // namespace qmx5

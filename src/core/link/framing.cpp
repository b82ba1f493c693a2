#include "link/framing.h"

#include <algorithm>
#include <array>

namespace qmx5 {

std::vector<std::uint8_t> HeaderBytes(const std::string& sendHead)
{
    if (sendHead == "STX")
        return {0x02};
    return {};
}

std::vector<std::uint8_t> DelimiterBytes(const std::string& sendDlmt)
{
    switch (DelimiterCode(sendDlmt)) {
    case 1: return {0x03};
    case 2: return {0x0D};
    case 3: return {0x0A};
    case 4: return {0x0D, 0x0A};
    default: return {};
    }
}

int DelimiterCode(const std::string& name)
{
    if (name == "ETX") return 1;
    if (name == "CR") return 2;
    if (name == "LF") return 3;
    if (name == "CRLF") return 4;
    return 0;
}

int HeaderIndex(const std::string& name)
{
    return name == "STX" ? 1 : 0;
}

std::vector<std::uint8_t> FrameCommand(const RS232C& rs, const std::string& command)
{
    std::vector<std::uint8_t> line = HeaderBytes(rs.SendHead);
    line.insert(line.end(), command.begin(), command.end());
    const auto dlmt = DelimiterBytes(rs.SendDlmt);
    line.insert(line.end(), dlmt.begin(), dlmt.end());
    return line;
}

LineSettings ApplyLineSettings(const RS232C& rs)
{
    static constexpr std::array<int, 10> kRates = {1200, 2400, 4800, 9600, 19200,
                                                   38400, 56000, 57600, 76800, 115200};
    LineSettings settings;
    const bool known = std::find(kRates.begin(), kRates.end(), rs.BaudRate) != kRates.end();
    settings.baudRate = known ? rs.BaudRate : 57600;
    settings.dataBits = rs.ByteSize == 8 ? 8 : 7;
    settings.stopBits = rs.StopBits == 1 ? 1 : 2;
    settings.parity = rs.Parity == "ODD" ? Parity::Odd : rs.Parity == "EVEN" ? Parity::Even : Parity::None;
    return settings;
}

}  // namespace qmx5

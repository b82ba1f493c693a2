#pragma once
// How command lines are framed on the wire, and how the names of the port
// record map onto line settings.
#include <cstdint>
#include <string>
#include <vector>

#include "link/port.h"
#include "shell/settings.h"

namespace qmx5 {

// "STX" gives 0x02; any other name nothing.
std::vector<std::uint8_t> HeaderBytes(const std::string& sendHead);
// "ETX", "CR", "LF", "CRLF"; any other name nothing. Names compare exactly.
std::vector<std::uint8_t> DelimiterBytes(const std::string& sendDlmt);
// Position of a delimiter name in the lists "無し", "ETX", "CR", "LF", "CRLF".
int DelimiterCode(const std::string& name);
// Position of a header name in the list "無し", "STX".
int HeaderIndex(const std::string& name);

// Header + command + delimiter, as one write.
std::vector<std::uint8_t> FrameCommand(const RS232C& rs, const std::string& command);

// The line settings applied for the values of the record.
LineSettings ApplyLineSettings(const RS232C& rs);

}  // namespace qmx5

#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace qmx5 {

// The display text of a received line: a control byte (0x00-0x1F, 0x7F)
// shows as " 0Dh"; a printable byte follows a control byte after a blank.
// The result holds the device's bytes (Shift-JIS passes through unchanged).
std::string DisplayText(const std::vector<std::uint8_t>& line);

}  // namespace qmx5

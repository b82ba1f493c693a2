#pragma once
// The board's analysis summary line, "Ave." followed by the carrier: the
// carrier text starts at position 12 (1-based) and runs up to "kHz".
#include <string>
#include <string_view>

namespace qmx5 {

// The carrier text exactly as the line carries it; when "kHz" is missing or
// starts before position 12, the four characters from position 12.
std::string CarrierText(std::string_view line);

}  // namespace qmx5

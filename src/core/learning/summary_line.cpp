/*
 * Cuts the carrier text out of a summary line by position and unit.
 */
#include "learning/summary_line.h"

#include "learning/wave_line.h"

namespace qmx5 {

std::string CarrierText(std::string_view line)
{
    constexpr std::size_t kCarrierStart = 12;  // 1-based
    const std::size_t unit = line.find("kHz");
    if (unit == std::string_view::npos || unit + 1 < kCarrierStart)
        return std::string(FieldAt(line, kCarrierStart, kCarrierStart + 3));
    // In "Ave.  Freq:38.0kHz" unit is 15, so the four characters from offset 11 give "38.0".
    return std::string(line.substr(kCarrierStart - 1, unit - (kCarrierStart - 1)));
}

}  // namespace qmx5

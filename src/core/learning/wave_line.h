#pragma once
// The board's wave-data line: one captured pulse, fields by position
// ("[000],00560,001120": index at 2-4, High at 7-11, Width at 13-18, 1-based).
#include <cstdint>
#include <string_view>

namespace qmx5 {

struct WaveLine {
    std::int32_t Index = 0;
    std::int32_t High = 0;   // microseconds
    std::int32_t Width = 0;  // microseconds
};

// A field that is missing or not a decimal integer reads as 0; characters
// after position 18 are not examined.
WaveLine ParseWaveLine(std::string_view line);

// The field text at 1-based positions first..last, shorter when the line ends.
std::string_view FieldAt(std::string_view line, std::size_t first, std::size_t last);

}  // namespace qmx5

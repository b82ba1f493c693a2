#pragma once
// Numbers in the texts the board sends and the user types.
#include <cstdint>
#include <optional>
#include <string_view>

namespace qmx5 {

// A decimal integer: leading blanks, an optional sign, digits and nothing
// after them. Empty when the text is anything else or does not fit.
std::optional<std::int32_t> ParseInt(std::string_view text);
inline std::int32_t ParseIntOr(std::string_view text, std::int32_t fallback)
{
    return ParseInt(text).value_or(fallback);
}

// The value of one hexadecimal digit, either case; empty for any other character.
std::optional<int> HexDigitValue(char c);

// A non-negative decimal number with an optional "." fraction, blanks around
// it allowed, in tenths truncated toward zero ("38.0" 380, "56.87" 568).
// Empty when the text is anything else or the tenths do not fit.
std::optional<std::int32_t> ParseTenths(std::string_view text);

}  // namespace qmx5

/*
 * Parses numbers strictly: a text either is a number as a whole or gives an empty result. ParseInt
 * and ParseTenths both accumulate in 64 bits and check the 32-bit limit at each digit, so a long
 * row of digits cannot overflow. ParseInt refuses trailing blanks, ParseTenths drops them.
 */
#include "base/text_number.h"

#include <cstdint>
#include <limits>

namespace qmx5 {
namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view SkipLeadingBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    return text;
}

}  // namespace

std::optional<std::int32_t> ParseInt(std::string_view text)
{
    text = SkipLeadingBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        if (!IsDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
        // One above kMax is let through because the sign is applied later: "-2147483648" is valid,
        // while "2147483648" is refused by the check after the loop.
        if (value > kMax + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > kMax || value < -kMax - 1)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<int> HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return std::nullopt;
}

std::optional<std::int32_t> ParseTenths(std::string_view text)
{
    text = SkipLeadingBlanks(text);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    std::int64_t tenths = 0;
    int digits = 0;
    std::size_t i = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
        tenths = tenths * 10 + (text[i] - '0');
        if (tenths * 10 > kMax)
            return std::nullopt;
    }
    tenths *= 10;
    if (i < text.size() && text[i] == '.') {
        ++i;
        // Only the first decimal counts: "56.87" is 560 + 8 = 568, and the 7 merely has to be a
        // digit.
        if (i < text.size() && IsDigit(text[i]))
            tenths += text[i] - '0';
        for (; i < text.size() && IsDigit(text[i]); ++i)
            ++digits;
    }
    // Digits on either side of the point are enough, so "5." and ".5" pass and "." does not. The
    // limit is checked again because the decimal was added since: "214748364.8" is one too many.
    if (digits == 0 || i != text.size() || tenths > kMax)
        return std::nullopt;
    return static_cast<std::int32_t>(tenths);
}

}  // namespace qmx5

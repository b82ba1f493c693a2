#include "decode/timeslice_text.h"
#include "base/text.h"

#include <cstdio>

namespace qmx5 {

std::string ByteWithBlank(unsigned value)
{
    char text[4];
    std::snprintf(text, sizeof text, "%02X ", value & 0xFFu);
    return text;
}

std::string TrimBlanks(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace qmx5

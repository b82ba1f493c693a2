#include "link/display_text.h"

namespace qmx5 {

std::string DisplayText(const std::vector<std::uint8_t>& line)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(line.size() + 8);
    bool afterControl = false;
    for (const std::uint8_t byte : line) {
        if (byte < 0x20 || byte == 0x7F) {
            text += ' ';
            text += kHex[byte >> 4];
            text += kHex[byte & 0x0F];
            text += 'h';
            afterControl = true;
        } else {
            if (afterControl)
                text += ' ';
            text += static_cast<char>(byte);
            afterControl = false;
        }
    }
    return text;
}

}  // namespace qmx5

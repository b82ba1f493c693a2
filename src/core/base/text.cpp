/*
 * Trims a text without copying it: the view returned points into the caller's characters, which
 * must outlive it.
 */
#include "base/text.h"

namespace qmx5 {

std::string_view TrimBlanks(std::string_view text)
{
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace qmx5

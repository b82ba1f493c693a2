#pragma once
// Text helpers every layer uses.
#include <string>
#include <string_view>

namespace qmx5 {

// `text` without its leading and trailing blanks (spaces, tabs, CR, LF).
std::string_view TrimBlanks(std::string_view text);
inline std::string Trim(std::string_view text) { return std::string(TrimBlanks(text)); }

}  // namespace qmx5

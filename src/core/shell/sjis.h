#pragma once
// Shift-JIS (code page 932) at the file and display boundaries. Inside the
// program every text is UTF-8.
#include <string>
#include <string_view>

namespace qmx5 {

// Bytes that are not valid CP932 become U+FFFD each; never throws.
std::string Cp932ToUtf8(std::string_view cp932);
// Characters CP932 cannot hold become "?"; never throws.
std::string Utf8ToCp932(std::string_view utf8);

}  // namespace qmx5

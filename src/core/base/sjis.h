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
// A text file as Windows writes one: Shift-JIS, or UTF-8 when it starts with
// the UTF-8 byte-order mark (dropped), as an editor may save it.
std::string TextFileToUtf8(std::string_view bytes);

// The characters of a UTF-8 text that CP932 cannot hold (they would not come
// back from it as they were), each once, in the order of the text; empty
// when the whole text fits. A byte that is not UTF-8 counts as U+FFFD.
std::string Cp932MissingCharacters(std::string_view utf8);
inline bool FitsCp932(std::string_view utf8) { return Cp932MissingCharacters(utf8).empty(); }

}  // namespace qmx5

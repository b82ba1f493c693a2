#pragma once
// Small helpers the readers of other tools' files share.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qmx5 {

// Calls `line(number, text)` for every line of `text` (numbers from 1),
// without the line end (LF or CR LF).
template <typename F>
void ForEachLine(std::string_view text, F&& line)
{
    int number = 0;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view current = text.substr(0, end);
        if (!current.empty() && current.back() == '\r')
            current.remove_suffix(1);
        line(++number, current);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
}

// Splits at runs of blanks (spaces and tabs).
std::vector<std::string_view> Words(std::string_view text);

// A whole decimal number of microseconds (or hertz) from 0 to 10^9.
std::optional<std::int64_t> ParseCount(std::string_view text);
// A whole number as lircd reads them: decimal, hexadecimal after "0x",
// octal after a leading "0".
std::optional<std::uint64_t> ParseLircNumber(std::string_view text);

// A code's name for the Comments cell: commas and control characters become
// blanks, blanks at both ends go.
std::string CommentName(std::string_view name);

}  // namespace qmx5

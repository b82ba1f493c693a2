#pragma once
// printf-style formatting into a string as long as the text needs: a fixed
// buffer would cut a long text off without a word.
#include <cstdio>
#include <string>

namespace qmx5 {

template <typename... Values>
std::string FormatText(const char* form, Values... values)
{
    const int size = std::snprintf(nullptr, 0, form, values...);
    if (size <= 0)
        return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    // The terminating zero goes where the string keeps its own.
    std::snprintf(text.data(), text.size() + 1, form, values...);
    return text;
}

}  // namespace qmx5

#include "link/send_box.h"

#include <algorithm>

#include "base/sjis.h"

namespace qmx5 {

void AddToSendHistory(std::vector<std::string>& history, const std::string& text)
{
    if (std::find(history.begin(), history.end(), text) == history.end())
        history.push_back(text);
}

std::optional<std::string> LogTextToCommand(const std::string& text)
{
    const std::string t = text.substr(0, 200);
    if (t.compare(0, 2, "m:") != 0)
        return std::nullopt;
    // Fields start after "m:"; each ends at a comma, and the next begins
    // after the comma and a two-character key such as "d:". A comma within
    // those two characters ends a field before it starts: an empty field.
    std::string fields[3];
    int found = 0;
    std::size_t start = 2;
    for (std::size_t i = 2; i < 199 && i < t.size() && found < 3; ++i) {
        if (t[i] == ',') {
            fields[found++] = i > start ? t.substr(start, i - start) : std::string();
            start = i + 3;
        }
    }
    return "Tm:" + fields[0] + ",d:" + fields[1] + ",f:" + fields[2];
}

std::string SendBoxCommand(const std::string& utf8Text)
{
    return Utf8ToCp932(utf8Text);
}

std::size_t LogDoubleClickStart(std::u16string_view log, std::size_t wordStart)
{
    wordStart = std::min(wordStart, log.size());
    const std::size_t newline = wordStart == 0 ? std::u16string_view::npos : log.rfind(u'\n', wordStart - 1);
    const std::size_t lineStart = newline == std::u16string_view::npos ? 0 : newline + 1;
    return log.substr(lineStart).starts_with(u"m:") ? lineStart : wordStart;
}

}  // namespace qmx5

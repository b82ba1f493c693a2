#include "link/send_box.h"

#include <algorithm>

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
    // after the comma and a two-character key such as "d:".
    std::string fields[3];
    int found = 0;
    std::size_t start = 2;
    for (std::size_t i = 2; i < 199 && i < t.size() && found < 3; ++i) {
        if (t[i] == ',') {
            fields[found++] = t.substr(start, i - start);
            start = i + 3;
        }
    }
    return "Tm:" + fields[0] + ",d:" + fields[1] + ",f:" + fields[2];
}

}  // namespace qmx5

#include "protocol/irp_layout.h"

#include <cctype>
#include <charconv>

namespace qmx5 {
namespace {

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    while (!text.empty()) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            break;
        text.remove_prefix(at + 1);
    }
    return parts;
}

// Locale-free: the table's "4.5" reads the same under any user locale.
double Number(std::string_view text)
{
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// "16", "-4.5" (units), "-68u" (microseconds).
double Duration(std::string_view text, double unitUs)
{
    if (text.ends_with('u'))
        return Number(text.substr(0, text.size() - 1));
    return Number(text) * unitUs;
}

LayoutItem Bits(std::string_view text)
{
    LayoutItem item;
    item.Type = LayoutItem::Kind::Bits;
    if (text.starts_with('!')) {
        item.Wide = true;
        text.remove_prefix(1);
    }
    if (text.starts_with('~')) {
        item.Complement = true;
        text.remove_prefix(1);
    }
    const std::vector<std::string_view> parts = Split(text, ':');
    if (std::isdigit(static_cast<unsigned char>(parts[0][0])))
        item.Constant = static_cast<std::uint64_t>(Number(parts[0]));
    else
        item.Field = parts[0][0];
    item.Width = static_cast<int>(Number(parts[1]));
    if (item.Width < 0) {
        item.Reversed = true;
        item.Width = -item.Width;
    }
    if (parts.size() > 2)
        item.Offset = static_cast<int>(Number(parts[2]));
    return item;
}

}  // namespace

std::vector<LayoutItem> ParseLayout(std::string_view text, double unitUs)
{
    std::vector<LayoutItem> items;
    for (std::string_view token : Split(text, ',')) {
        if (token == "_")
            items.push_back({});
        else if (token.find(':') != std::string_view::npos)
            items.push_back(Bits(token));
        else
            items.push_back({.Type = LayoutItem::Kind::Duration, .Us = Duration(token, unitUs)});
    }
    return items;
}

Alphabet ParseAlphabet(std::string_view text, double unitUs)
{
    Alphabet symbols;
    for (std::string_view symbol : Split(text, '|')) {
        std::vector<double>& durations = symbols.emplace_back();
        for (std::string_view token : Split(symbol, ','))
            durations.push_back(Duration(token, unitUs));
    }
    return symbols;
}

}  // namespace qmx5

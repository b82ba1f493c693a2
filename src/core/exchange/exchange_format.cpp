#include "exchange/exchange_format.h"

#include "exchange/flipper_format.h"
#include "exchange/lirc_format.h"
#include "exchange/text_lines.h"

namespace qmx5 {
namespace {

struct FormatEntry {
    ExchangeFormat Format;
    const char* Name;
};

constexpr FormatEntry kFormats[] = {
    {ExchangeFormat::Pronto, "pronto"},
    {ExchangeFormat::Flipper, "flipper"},
    {ExchangeFormat::Lirc, "lirc"},
};

bool HexWord(std::string_view word)
{
    return word.size() == 4 && word.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

}  // namespace

std::optional<ExchangeFormat> FormatByName(std::string_view name)
{
    for (const FormatEntry& entry : kFormats) {
        if (name == entry.Name)
            return entry.Format;
    }
    return std::nullopt;
}

const char* FormatName(ExchangeFormat format)
{
    for (const FormatEntry& entry : kFormats) {
        if (entry.Format == format)
            return entry.Name;
    }
    return "";
}

std::optional<ExchangeFormat> DetectFormat(std::string_view text)
{
    std::optional<ExchangeFormat> found;
    bool decided = false;
    ForEachLine(text, [&](int, std::string_view line) {
        if (decided)
            return;
        line = TrimBlanks(line);
        if (line.empty())
            return;
        if (line.starts_with("Filetype:")) {
            found = ExchangeFormat::Flipper;
            decided = true;
            return;
        }
        const std::vector<std::string_view> words = Words(line.substr(0, line.find('#')));
        if (words.size() >= 2 && words[0] == "begin" && words[1] == "remote") {
            found = ExchangeFormat::Lirc;
            decided = true;
            return;
        }
        if (line.front() == '#')
            return;
        // A Pronto line, perhaps after a name and a tab or a colon.
        std::size_t cut = line.find('\t');
        if (cut == std::string_view::npos)
            cut = line.find(':');
        const std::vector<std::string_view> code = Words(cut == std::string_view::npos ? line : line.substr(cut + 1));
        if (code.size() >= 4 && HexWord(code[0]) && HexWord(code[1])) {
            found = ExchangeFormat::Pronto;
            decided = true;
        }
        // Other text may come before a lircd.conf's first remote.
    });
    return found;
}

ImportedCodes ReadCodes(std::string_view text, std::optional<ExchangeFormat> format)
{
    if (!format)
        format = DetectFormat(text);
    if (!format) {
        ImportedCodes none;
        none.Errors.push_back({0, "neither Pronto Hex, a Flipper IR file nor a lircd.conf"});
        return none;
    }
    switch (*format) {
    case ExchangeFormat::Pronto:
        return ReadPronto(text);
    case ExchangeFormat::Flipper:
        return ReadFlipper(text);
    case ExchangeFormat::Lirc:
        return ReadLirc(text);
    }
    return {};
}

std::string WriteCodes(ExchangeFormat format, const std::vector<NamedSignal>& codes)
{
    switch (format) {
    case ExchangeFormat::Pronto:
        return WritePronto(codes);
    case ExchangeFormat::Flipper:
        return WriteFlipper(codes);
    case ExchangeFormat::Lirc:
        return WriteLirc(codes);
    }
    return {};
}

}  // namespace qmx5

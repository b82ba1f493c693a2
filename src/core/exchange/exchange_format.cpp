#include "exchange/exchange_format.h"
#include "base/text.h"

#include "exchange/flipper_format.h"
#include "exchange/lirc_format.h"
#include "exchange/text_lines.h"
#include "shell/messages.h"

#include <algorithm>
#include <sstream>
#include <streambuf>

namespace qmx5 {
namespace {

struct FormatEntry {
    ExchangeFormat Format;
    const char* Name;
    const char* Extension;
};

constexpr FormatEntry kFormats[] = {
    {ExchangeFormat::Pronto, "pronto", ".txt"},
    {ExchangeFormat::Flipper, "flipper", ".ir"},
    {ExchangeFormat::Lirc, "lirc", ".lircd.conf"},
};

bool HexWord(std::string_view word)
{
    return word.size() == 4 && word.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

}  // namespace

const char* FormatExtension(ExchangeFormat format)
{
    for (const FormatEntry& entry : kFormats) {
        if (entry.Format == format)
            return entry.Extension;
    }
    return "";
}

std::string WithExtension(const std::string& path, ExchangeFormat format)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
    // A leading dot names a hidden file, not an extension.
    if (name.empty() || name.find('.', 1) != std::string_view::npos)
        return path;
    return path + FormatExtension(format);
}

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

namespace {

// What the first line that is neither blank nor a comment says the format
// is; nothing yet for blank and comment lines.
enum class Verdict { Undecided, Unknown, Decided };

Verdict Judge(std::string_view line, std::optional<ExchangeFormat>& found)
{
    line = TrimBlanks(line);
    if (line.empty())
        return Verdict::Undecided;
    if (line.starts_with("Filetype:")) {
        found = ExchangeFormat::Flipper;
        return Verdict::Decided;
    }
    const std::vector<std::string_view> words = Words(line.substr(0, line.find('#')));
    if (words.size() >= 2 && words[0] == "begin" && words[1] == "remote") {
        found = ExchangeFormat::Lirc;
        return Verdict::Decided;
    }
    if (line.front() == '#')
        return Verdict::Undecided;
    // A Pronto line, perhaps after a name and a tab or a colon.
    std::size_t cut = line.find('\t');
    if (cut == std::string_view::npos)
        cut = line.find(':');
    const std::vector<std::string_view> code = Words(cut == std::string_view::npos ? line : line.substr(cut + 1));
    if (code.size() >= 4 && HexWord(code[0]) && HexWord(code[1])) {
        found = ExchangeFormat::Pronto;
        return Verdict::Decided;
    }
    return Verdict::Unknown;
}

// The bytes already taken from a stream to find its format, then the rest of
// the stream, so that the format's reader sees the whole file.
class ReplayBuffer : public std::streambuf {
public:
    ReplayBuffer(std::string taken, std::streambuf* rest) : taken_(std::move(taken)), rest_(rest)
    {
        setg(taken_.data(), taken_.data(), taken_.data() + taken_.size());
    }

protected:
    int_type underflow() override
    {
        if (gptr() < egptr())
            return traits_type::to_int_type(*gptr());
        const std::streamsize got = rest_ ? rest_->sgetn(chunk_, sizeof chunk_) : 0;
        if (got <= 0)
            return traits_type::eof();
        setg(chunk_, chunk_, chunk_ + got);
        return traits_type::to_int_type(*gptr());
    }

private:
    std::string taken_;
    std::streambuf* rest_;
    char chunk_[1 << 16];
};

// Lines taken to find a format before it counts as none.
constexpr int kDetectLines = 10'000;
constexpr std::size_t kDetectBytes = 1 << 20;

}  // namespace

std::optional<ExchangeFormat> DetectFormat(std::string_view text)
{
    std::istringstream in{std::string(text.substr(0, std::min<std::size_t>(text.size(), 1 << 20)))};
    std::string taken;
    return DetectFormat(in, taken);
}

std::optional<ExchangeFormat> DetectFormat(std::istream& in, std::string& taken)
{
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    std::optional<ExchangeFormat> found;
    std::string line;
    for (int number = 1; number <= kDetectLines && taken.size() < kDetectBytes && ReadStreamLine(in, line); ++number) {
        taken += line;
        taken += '\n';
        std::string_view text(line);
        if (number == 1 && text.starts_with(kByteOrderMark))
            text.remove_prefix(kByteOrderMark.size());
        // Other text may come before a lircd.conf's first remote.
        if (Judge(text, found) == Verdict::Decided)
            break;
    }
    return found;
}

void ReadCodes(std::istream& in, CodeSink& sink, std::optional<ExchangeFormat> format)
{
    std::string taken;
    if (!format)
        format = DetectFormat(in, taken);
    if (!format) {
        sink.Error({0, Reason{"neither Pronto Hex, a Flipper IR file nor a lircd.conf",
                              kUnknownFormatText}});
        return;
    }
    ReplayBuffer replay(std::move(taken), in.rdbuf());
    std::istream whole(&replay);
    switch (*format) {
    case ExchangeFormat::Pronto:
        ReadPronto(whole, sink);
        break;
    case ExchangeFormat::Flipper:
        ReadFlipper(whole, sink);
        break;
    case ExchangeFormat::Lirc:
        ReadLirc(whole, sink);
        break;
    }
}

ImportedCodes ReadCodes(std::string_view text, std::optional<ExchangeFormat> format)
{
    std::istringstream in{std::string(text)};
    CollectingSink sink;
    ReadCodes(in, sink, format);
    return sink.Take();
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

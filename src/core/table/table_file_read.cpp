#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

#include "base/sjis.h"
#include "base/text_number.h"
#include "shell/messages.h"
#include "table/table_file.h"

namespace qmx5 {
namespace {

constexpr std::size_t kHeaderSearch = 254;  // the header is looked for in this much of line 1


// A decimal integer: leading blanks, an optional sign, digits, nothing else,
// within 32 bits.
std::optional<std::int32_t> DecimalValue(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool IsCp932LeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The character at `pos` for a message: both bytes of a double-byte one.
std::string_view CharacterAt(std::string_view text, std::size_t pos)
{
    if (pos >= text.size())
        return {};
    const bool pair = IsCp932LeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size();
    return text.substr(pos, pair ? 2 : 1);
}

// The text that is not a number, for the message box that stops the reading.
struct BadNumber {
    std::string text;  // Shift-JIS as in the file
};

// Names the offending part, or the whole value when that part is missing.
BadNumber Offending(std::string_view part, std::string_view value)
{
    return BadNumber{std::string(part.empty() ? value : part)};
}

class EntryLineReader {
public:
    EntryLineReader(LearnTable& table, int row) : table_(table), row_(row), record_(table.Record(row)) {}

    // Fills the row from the line (without its line end). A bad pattern or
    // data number ends the line early; what was read before it stays.
    std::optional<BadNumber> Read(std::string line)
    {
        // The last field always ends with a comma, even where the file left it out.
        if (line.empty() || line.back() != ',')
            line += ',';
        // An older form has a two-digit label and no Result field.
        const bool shortLabel = line.size() > 3 && line[3] == ']';
        std::size_t pos = shortLabel ? 5 : 6;
        std::optional<BadNumber> bad;
        while (!bad && pos < line.size()) {
            const std::size_t comma = line.find(',', pos);
            if (comma == std::string::npos)
                break;
            bad = Field(std::string_view(line).substr(pos, comma - pos), shortLabel);
            pos = comma + 1;
        }
        table_.SetRecord(row_, record_);
        return bad;
    }

private:
    std::optional<BadNumber> Field(std::string_view field, bool shortLabel)
    {
        if (k_ <= 3) {
            table_.SetCellFromFile(k_, row_, field);
            k_ = (k_ == 3 && shortLabel) ? 5 : k_ + 1;
            return std::nullopt;
        }
        // A known key says which field this is; otherwise it is the one expected next.
        const std::string_view key = field.substr(0, 4);
        if (key == "Twc:")
            k_ = 5;
        else if (key == "Twb:")
            k_ = 6;
        else if (key == "Twr:")
            k_ = 7;
        else if (key == "Twp:")
            k_ = 8;
        else if (key == "Twd:")
            k_ = 9;
        const std::string_view value = field.size() > 4 ? field.substr(4) : std::string_view();
        switch (k_) {
        case 4:
            table_.SetCellFromFile(ColResult, row_, field);
            k_ = 5;
            break;
        case 5:
            record_.Carrier = DecimalValue(value).value_or(0);
            k_ = 6;
            break;
        case 6:
            // Data holds 512 symbols; a larger count would send readers past it.
            record_.DataSize = std::clamp<std::int32_t>(DecimalValue(value).value_or(0), 0, kRecordData);
            k_ = 7;
            break;
        case 7:
            record_.Repeat = DecimalValue(value).value_or(0);
            k_ = 8;
            break;
        case 8:
            return Pattern(value);
        case 9:
            k_ = 10;
            return Data(value);
        default:
            break;
        }
        return std::nullopt;
    }

    // "i:HHHHH WWWWWW": the index digit, the mark time from the third
    // character up to the blank and the width after it. A number wider than
    // its column, which the writer puts down in full, is read in full too.
    std::optional<BadNumber> Pattern(std::string_view value)
    {
        const std::optional<int> index = value.empty() ? std::nullopt : HexDigitValue(value[0]);
        if (!index)
            return Offending(CharacterAt(value, 0), value);
        const std::string_view times = value.size() > 2 ? value.substr(2) : std::string_view();
        const std::size_t blank = times.find(' ');
        const std::string_view highText = times.substr(0, blank);
        const std::string_view widthText = blank == std::string_view::npos ? std::string_view() : times.substr(blank + 1);
        const std::optional<std::int32_t> high = DecimalValue(highText);
        if (!high)
            return Offending(highText, value);
        const std::optional<std::int32_t> width = DecimalValue(widthText);
        if (!width)
            return Offending(widthText, value);
        record_.PatternHigh[*index] = *high;
        record_.PatternWidth[*index] = *width;
        if (*index == kRecordPatterns - 1)
            k_ = 9;
        return std::nullopt;
    }

    std::optional<BadNumber> Data(std::string_view value)
    {
        const std::size_t count = std::min<std::size_t>(value.size(), kRecordData);
        for (std::size_t i = 0; i < count; ++i) {
            const std::optional<int> symbol = HexDigitValue(value[i]);
            if (!symbol)
                return Offending(CharacterAt(value, i), value);
            record_.Data[i] = static_cast<std::uint8_t>(*symbol);
        }
        return std::nullopt;
    }

    LearnTable& table_;
    int row_;
    CodeRecord record_;
    int k_ = 1;
};

void ClearTable(LearnTable& table)
{
    for (int row = 1; row <= kTableRows; ++row) {
        for (int col = ColCarry; col <= ColResult; ++col)
            table.SetCell(col, row, std::string());
        table.SetRecord(row, CodeRecord{});
    }
}

// Consumes line 1 whole, however long, and tells whether the header is in
// its first 254 characters.
bool ReadHeaderLine(std::istream& in)
{
    std::string start;
    char c;
    while (in.get(c) && c != '\n') {
        if (start.size() < kHeaderSearch)
            start += c;
    }
    return start.find(kTableFileHeader) != std::string::npos;
}

}  // namespace

TableReadResult ReadTableFile(const std::string& path, LearnTable& table, Questions& questions, ReceiveLog& log,
                              bool logEntries)
{
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return TableReadResult::NotOpened;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return TableReadResult::NotOpened;
    if (!ReadHeaderLine(in) &&
        questions.MessageBox(kNotTableFileQuestion, kWarningCaption, MsgIcon::Question, MsgButtons::OkCancel) !=
            MsgAnswer::Ok)
        return TableReadResult::Declined;

    ClearTable(table);
    log.Clear();
    std::string line;
    for (int row = 1; row <= kTableRows && std::getline(in, line); ++row) {
        if (line.empty() || line[0] != '[')
            break;
        if (line.back() == '\r')
            line.pop_back();
        if (const std::optional<BadNumber> bad = EntryLineReader(table, row).Read(std::move(line))) {
            questions.MessageBox(BadNumberText(Cp932ToUtf8(bad->text)), kToolCaption, MsgIcon::Error, MsgButtons::Ok);
            return TableReadResult::Stopped;
        }
    }

    if (logEntries) {
        for (int row = 1; row <= kTableRows; ++row) {
            if (table.Record(row).Carrier != 0)
                log.Append(TableLogLine(row, table.Record(row)));
        }
    }
    return TableReadResult::Read;
}

}  // namespace qmx5

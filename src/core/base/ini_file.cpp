/*
 * Parses INI text into sections of untouched lines with an index of folded names, and reads or
 * changes values through that index. Parse fills both; Find is the lookup that Value, Set and
 * AddMissingFrom share, and a new key goes through SectionFor and Append, which keep index and
 * lines in step. Names and values are UTF-8 for the caller and Shift-JIS inside. Section 0 has no
 * header and holds the lines before the first section; they get no key, so they are written back
 * but never found.
 */
#include "base/ini_file.h"

#include <fstream>
#include <iterator>

#include "base/text_number.h"
#include "base/sjis.h"
#include "base/safe_file_writer.h"

namespace qmx5 {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// True for the first byte of a double-byte character. The gap between the two ranges holds the
// single-byte katakana.
bool IsCp932LeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// A name in Shift-JIS with its ASCII letters in lower case; the second byte
// of a double-byte character is left as it is, since it is no letter there.
std::string Folded(std::string_view cp932)
{
    std::string folded(cp932);
    // The bytes 83 41 are one character; lowering the 41 to 61 would make it another one, so the
    // byte after a lead byte is skipped.
    for (std::size_t i = 0; i < folded.size(); ++i) {
        const auto c = static_cast<unsigned char>(folded[i]);
        if (IsCp932LeadByte(c))
            ++i;
        else if (c >= 'A' && c <= 'Z')
            folded[i] = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

std::string FoldedName(const std::string& utf8) { return Folded(Utf8ToCp932(utf8)); }

// The name of a "[name]" line; nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line)
{
    const std::string_view t = Trimmed(line);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    const std::size_t close = t.find(']');
    // Without a closing bracket the rest of the line is the name: "[Main" and "[ Main ] x" both
    // give "Main".
    return Trimmed(close == std::string_view::npos ? t.substr(1) : t.substr(1, close - 1));
}

// The name of a "key=value" line; empty for any other line.
std::string KeyOf(std::string_view line)
{
    const std::string_view t = Trimmed(line);
    const std::size_t eq = line.find('=');
    // A line such as "=5" passes this test but has an empty name, so it too counts as a line
    // without a key.
    if (t.empty() || t.front() == ';' || eq == std::string_view::npos)
        return {};
    return Folded(Trimmed(line.substr(0, eq)));
}

std::string WithoutLineBreaks(std::string text)
{
    for (char& c : text) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return text;
}

}  // namespace

IniFile IniFile::Load(const std::string& path, IniRules rules)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Parse({}, rules);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Parse(bytes, rules);
}

IniFile IniFile::Parse(std::string_view bytes, IniRules rules)
{
    IniFile ini;
    ini.rules_ = rules;
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    // Declared outside the block because bytes becomes a view into it and is read until the loop
    // ends.
    std::string converted;
    if (rules.utf8WithMark && bytes.starts_with(kUtf8Mark)) {
        // Held as Shift-JIS like every other file; written back so.
        converted = Utf8ToCp932(bytes.substr(kUtf8Mark.size()));
        bytes = converted;
    }
    // Added first, so that sections_.back() is valid for lines before any header.
    ini.sections_.push_back({});
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        // A last line without a line end is still taken, while a text that ends in a line end
        // yields no extra empty line.
        const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        start = next;
        if (const auto name = SectionName(line)) {
            // Sections of the same name stay separate, indexed in file order.
            ini.sectionIndex_[Folded(*name)].push_back(ini.sections_.size());
            ini.sections_.push_back({std::string(line), {}, {}});
            continue;
        }
        Section& section = ini.sections_.back();
        Line entry{std::string(line), section.header.empty() ? std::string() : KeyOf(line)};
        // emplace leaves an existing entry alone, so the first of two lines with the same key is
        // the one that counts.
        if (!entry.key.empty())
            section.keys.emplace(entry.key, section.lines.size());
        section.lines.push_back(std::move(entry));
    }
    return ini;
}

std::optional<IniFile::Place> IniFile::Find(const std::string& foldedSection, const std::string& foldedKey) const
{
    const auto sections = sectionIndex_.find(foldedSection);
    if (sections == sectionIndex_.end())
        return std::nullopt;
    // A key that stands only in the second section of a name is still found; one in both comes
    // from the first.
    for (const std::size_t s : sections->second) {
        const Section& section = sections_[s];
        if (const auto key = section.keys.find(foldedKey); key != section.keys.end())
            return Place{s, key->second};
    }
    return std::nullopt;
}

std::optional<std::string> IniFile::Value(const std::string& section, const std::string& key) const
{
    const auto place = Find(FoldedName(section), FoldedName(key));
    if (!place)
        return std::nullopt;
    const Line* line = &sections_[place->section].lines[place->line];
    // Cut at the first '=', so "a = b=c" gives "b=c".
    std::string_view value = Trimmed(std::string_view(line->bytes).substr(line->bytes.find('=') + 1));
    // Both ends must be the same quote, and a lone quote character stays. Trimming came before, so
    // blanks inside the quotes are kept.
    if (rules_.unquote && value.size() >= 2 && (value.front() == '"' || value.front() == '\'')
        && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return Cp932ToUtf8(value);
}

std::string IniFile::Text(const std::string& section, const std::string& key, const std::string& fallback) const
{
    return Value(section, key).value_or(fallback);
}

int IniFile::Integer(const std::string& section, const std::string& key, int fallback) const
{
    const auto value = Value(section, key);
    if (!value)
        return fallback;
    return ParseInt(*value).value_or(fallback);
}

IniFile::Section& IniFile::SectionFor(const std::string& foldedSection, const std::string& header)
{
    // The lookup creates an empty entry for an unknown name, which is filled at once. The returned
    // reference points into sections_ and holds only until the next section is added.
    auto& indices = sectionIndex_[foldedSection];
    if (indices.empty()) {
        indices.push_back(sections_.size());
        sections_.push_back({header, {}, {}});
    }
    return sections_[indices.front()];
}

void IniFile::Append(Section& section, Line line)
{
    // Blank lines that part this section from the next stay after it; they
    // hold no key, so the keys' places do not move.
    std::size_t at = section.lines.size();
    // With the lines "a=1", "b=2" and a blank one, at goes from 3 to 2: the new line takes place 2
    // and the blank one moves to 3.
    while (at > 0 && Trimmed(section.lines[at - 1].bytes).empty())
        --at;
    // Must come before the insert, which moves the line and its key away.
    section.keys.emplace(line.key, at);
    section.lines.insert(section.lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

void IniFile::Set(const std::string& section, const std::string& key, const std::string& value)
{
    const std::string sectionName = WithoutLineBreaks(Utf8ToCp932(section));
    const std::string keyName = WithoutLineBreaks(Utf8ToCp932(key));
    const std::string foldedSection = Folded(sectionName);
    const std::string foldedKey = Folded(keyName);
    std::string bytes = keyName + "=" + WithoutLineBreaks(Utf8ToCp932(value));
    if (const auto place = Find(foldedSection, foldedKey)) {
        // Only the bytes change: the folded key is the same, so the line's key and the index still
        // hold.
        sections_[place->section].lines[place->line].bytes = std::move(bytes);
        return;
    }
    Append(SectionFor(foldedSection, "[" + sectionName + "]"), {std::move(bytes), foldedKey});
}

void IniFile::AddMissingFrom(const IniFile& other)
{
    for (const Section& section : other.sections_) {
        if (section.header.empty())
            continue;
        // The header was either recognised by SectionName in Parse or built with brackets in Set,
        // so there is a name to read.
        const std::string foldedSection = Folded(*SectionName(section.header));
        for (const Line& line : section.lines) {
            // Find sees the keys added so far, so a key that `other` holds twice is added once,
            // from its first line.
            if (line.key.empty() || Find(foldedSection, line.key))
                continue;
            Append(SectionFor(foldedSection, section.header), line);
        }
    }
}

std::string IniFile::Bytes() const
{
    std::string bytes;
    for (const Section& section : sections_) {
        if (!section.header.empty())
            bytes += section.header + "\r\n";
        for (const Line& line : section.lines)
            bytes += line.bytes + "\r\n";
    }
    return bytes;
}

// An empty result from SaveFileSafely counts as success.
bool IniFile::Save(const std::string& path) const
{
    // Replaced whole: a failure (a full disk) leaves the old file as it was.
    return SaveFileSafely(path, Bytes()).empty();
}

}  // namespace qmx5

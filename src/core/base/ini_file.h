#pragma once
// An INI file read and written the way the Windows profile functions treat
// it: "[Section]" lines and "Key=Value" lines, section and key names that
// match without regard to case, values without their surrounding blanks.
// Shift-JIS on disk, CR LF line ends when written.
//
// The document keeps the file's lines as they were read, byte for byte:
// setting a key replaces its line where it stands or adds it at the end of
// its section (a new section goes at the end), and every other line,
// including values that are not valid Shift-JIS, is written back unchanged.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qmx5 {

// How values are read. The tool takes a value as it stands; the install
// menu's medium, prepared on Windows, may quote a value or be saved as UTF-8
// with a byte-order mark.
struct IniRules {
    bool unquote = false;       // one pair of surrounding '"' or '\'' is not part of a value
    bool utf8WithMark = false;  // a text that starts with the UTF-8 mark is read as UTF-8
};

class IniFile {
public:
    // Reads `path`; a missing or unreadable file gives an empty document.
    static IniFile Load(const std::string& path, IniRules rules = {});
    // The document of a file's bytes.
    static IniFile Parse(std::string_view bytes, IniRules rules = {});

    // Values in UTF-8 (bytes that are not Shift-JIS read as U+FFFD).
    std::optional<std::string> Value(const std::string& section, const std::string& key) const;
    std::string Text(const std::string& section, const std::string& key, const std::string& fallback) const;
    // A missing value or one that is not a decimal integer gives `fallback`.
    int Integer(const std::string& section, const std::string& key, int fallback) const;

    // `value` in UTF-8; a line break in it would start a line of its own, so
    // CR and LF are written as blanks.
    void Set(const std::string& section, const std::string& key, const std::string& value);
    // Adds every key of `other` that this document lacks, after the keys of
    // its section here (a section new here goes at the end), in `other`'s
    // order, with its line exactly as `other` holds it.
    void AddMissingFrom(const IniFile& other);

    // The file's bytes: every line ends with CR LF.
    std::string Bytes() const;
    // Replaces the file by the whole document, never rewriting it in place;
    // false when the file could not be written (the old one then stays).
    bool Save(const std::string& path) const;

private:
    struct Line {
        std::string bytes;  // as in the file, without its line end
        std::string key;    // the key's folded name; empty for any other line
    };
    struct Section {
        std::string header;  // the "[name]" line as in the file; empty before the first section
        std::vector<Line> lines;
        std::unordered_map<std::string, std::size_t> keys;  // folded key: its first line
    };
    struct Place {
        std::size_t section;
        std::size_t line;
    };
    std::optional<Place> Find(const std::string& foldedSection, const std::string& foldedKey) const;
    Section& SectionFor(const std::string& foldedSection, const std::string& header);
    // Adds a key line after the section's last line that is not blank.
    static void Append(Section& section, Line line);

    IniRules rules_;
    std::vector<Section> sections_;
    std::unordered_map<std::string, std::vector<std::size_t>> sectionIndex_;  // folded name: its sections
};

}  // namespace qmx5

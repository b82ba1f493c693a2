#pragma once
// A small INI reader and writer: "[Section]" lines and "Key=Value" lines,
// Shift-JIS on disk, CR LF line ends when written. Keys keep their order.
#include <optional>

#include "learning/text_number.h"
#include <string>
#include <utility>
#include <vector>

namespace qmx5 {

class IniFile {
public:
    // Reads `path`; a missing or unreadable file gives an empty document.
    static IniFile Load(const std::string& path);

    std::optional<std::string> Value(const std::string& section, const std::string& key) const;
    std::string Text(const std::string& section, const std::string& key, const std::string& fallback) const;
    // A missing value or one that is not a decimal integer gives `fallback`.
    int Integer(const std::string& section, const std::string& key, int fallback) const;

    void Set(const std::string& section, const std::string& key, const std::string& value);
    // Adds every key of `other` that this document lacks, after the keys of
    // its section here (a section new here goes at the end), in `other`'s order.
    void AddMissingFrom(const IniFile& other);
    // Replaces the file by the whole document, never rewriting it in place;
    // false when the file could not be written (the old one then stays).
    bool Save(const std::string& path) const;

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
    };
    std::vector<Section> sections_;
};


}  // namespace qmx5

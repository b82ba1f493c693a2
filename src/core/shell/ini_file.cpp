#include "shell/ini_file.h"

#include <fstream>
#include <sstream>

#include "shell/sjis.h"
#include "table/learn_table.h"
#include "table/table_file_save.h"

namespace qmx5 {
namespace {

bool SameName(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

IniFile IniFile::Load(const std::string& path)
{
    IniFile ini;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ini;
    std::stringstream raw;
    raw << in.rdbuf();
    std::istringstream lines(Cp932ToUtf8(raw.str()));
    std::string line;
    Section* current = nullptr;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string t = Trim(line);
        if (t.empty() || t[0] == ';')
            continue;
        if (t.front() == '[' && t.back() == ']') {
            ini.sections_.push_back({t.substr(1, t.size() - 2), {}});
            current = &ini.sections_.back();
            continue;
        }
        const auto eq = line.find('=');
        if (current == nullptr || eq == std::string::npos)
            continue;
        // Blanks around a value are not part of it, as with the system's INI reader.
        current->entries.emplace_back(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
    }
    return ini;
}

std::optional<std::string> IniFile::Value(const std::string& section, const std::string& key) const
{
    for (const Section& s : sections_) {
        if (!SameName(s.name, section))
            continue;
        for (const auto& [k, v] : s.entries) {
            if (SameName(k, key))
                return v;
        }
    }
    return std::nullopt;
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

void IniFile::Set(const std::string& section, const std::string& key, const std::string& value)
{
    Section* target = nullptr;
    for (Section& s : sections_) {
        if (SameName(s.name, section))
            target = &s;
    }
    if (target == nullptr) {
        sections_.push_back({section, {}});
        target = &sections_.back();
    }
    for (auto& [k, v] : target->entries) {
        if (SameName(k, key)) {
            v = value;
            return;
        }
    }
    target->entries.emplace_back(key, value);
}

void IniFile::AddMissingFrom(const IniFile& other)
{
    for (const Section& s : other.sections_) {
        for (const auto& [k, v] : s.entries) {
            if (!Value(s.name, k))
                Set(s.name, k, v);
        }
    }
}

bool IniFile::Save(const std::string& path) const
{
    std::string text;
    for (const Section& s : sections_) {
        text += "[" + s.name + "]\r\n";
        for (const auto& [k, v] : s.entries)
            text += k + "=" + v + "\r\n";
    }
    // Replaced whole: a failure (a full disk) leaves the old file as it was.
    return SaveFileSafely(path, Utf8ToCp932(text)).empty();
}

}  // namespace qmx5

// Arbitrary bytes as the install menu's INI file, read by the medium's rules:
// reading never fails, a key written into it reads back as written, and the
// document written out reads back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr qmx5::IniRules kMedium{.unquote = true, .utf8WithMark = true};
    qmx5::IniFile ini = qmx5::IniFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size), kMedium);
    const std::string name = ini.Text("FILE", "APP_NAME", "none");
    const std::string expected = name.empty() ? "x" : "written";
    ini.Set("FILE", "APP_NAME", expected);
    const std::string bytes = ini.Bytes();
    const qmx5::IniFile again = qmx5::IniFile::Parse(bytes, kMedium);
    if (again.Text("FILE", "APP_NAME", "none") != expected || again.Bytes() != bytes)
        std::abort();
    return 0;
}

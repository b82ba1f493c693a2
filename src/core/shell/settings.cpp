#include "shell/settings.h"

#include <cstdio>
#include <string_view>

#include "base/text_number.h"
#include "base/ini_file.h"
#include "base/sjis.h"

namespace qmx5 {
namespace {

// A text the settings file's Shift-JIS cannot hold, or one with a control
// character (a line break would start lines of its own in the file), is
// stored as this marker and its UTF-8 bytes, those outside printable ASCII
// and "%" as "%XX"; every other text is stored plain, as before.
constexpr std::string_view kUtf8Marker = "%UTF-8%";

bool HasControlCharacter(const std::string& value)
{
    for (const char c : value) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    }
    return false;
}

std::string StoredText(const std::string& value)
{
    if (FitsCp932(value) && !HasControlCharacter(value) && !value.starts_with(kUtf8Marker))
        return value;
    std::string stored(kUtf8Marker);
    for (const char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F || c == '%') {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", byte);
            stored += escape;
        } else {
            stored += c;
        }
    }
    return stored;
}

std::string ValueOf(const std::string& stored)
{
    if (!stored.starts_with(kUtf8Marker))
        return stored;
    std::string value;
    for (std::size_t i = kUtf8Marker.size(); i < stored.size(); ++i) {
        const auto high = i + 2 < stored.size() && stored[i] == '%' ? HexDigitValue(stored[i + 1]) : std::nullopt;
        const auto low = high ? HexDigitValue(stored[i + 2]) : std::nullopt;
        if (low) {
            value += static_cast<char>(*high * 16 + *low);
            i += 2;
        } else {
            value += stored[i];
        }
    }
    return value;
}

std::string TextOf(const IniFile& ini, const char* section, const char* key, const std::string& fallback)
{
    return ValueOf(ini.Text(section, key, fallback));
}

}  // namespace

std::string SettingsPathFor(const std::string& programPath)
{
    const auto slash = programPath.find_last_of("/\\");
    const auto dot = programPath.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return programPath.substr(0, dot) + ".ini";
    return programPath + ".ini";
}

Settings LoadSettings(const std::string& iniPath, const std::string& programDir, const std::string& defaultPort)
{
    const IniFile ini = IniFile::Load(iniPath);
    Settings s;
    RS232C& rs = s.Port;
    rs.PortName = TextOf(ini, "COMPORT", "PortName", "");
    if (rs.PortName.empty())
        rs.PortName = defaultPort;
    rs.BaudRate = ini.Integer("COMPORT", "BaudRate", 57600);
    rs.ByteSize = ini.Integer("COMPORT", "ByteSize", 8);
    rs.StopBits = ini.Integer("COMPORT", "StopBits", 1);
    rs.Parity = TextOf(ini, "COMPORT", "Parity__", "NONE");
    rs.SendHead = TextOf(ini, "COMPORT", "SendHead", kNoFramingByteName);
    rs.SendDlmt = TextOf(ini, "COMPORT", "SendDlmt", "CRLF");
    rs.RecvDlmt = TextOf(ini, "COMPORT", "RecvDlmt", "CRLF");
    rs.RecvTout = ini.Integer("COMPORT", "RecvTout", 100);
    s.BinPFile = TextOf(ini, "FILE", "BinPFile", DefaultBinPName);
    s.BinTFile = TextOf(ini, "FILE", "BinTFile", DefaultBinTName);
    s.RomFile = TextOf(ini, "FILE", "RomFile_", DefaultRomName);
    s.TableFileName = TextOf(ini, "FILE", "CsvFile_", "");
    s.HighRange = ini.Integer("WAVE", "H_Range_", 20);
    s.WidthRange = ini.Integer("WAVE", "W_Range_", 15);
    s.LearnTime = ini.Integer("WAVE", "L_Time__", 500000);

    if (s.HighRange == 0)
        s.HighRange = 20;
    if (s.WidthRange == 0)
        s.WidthRange = 15;
    if (s.BinPFile.empty() || s.BinPFile == DefaultBinPName)
        s.BinPFile = programDir + DefaultBinPName + ".Bin";
    if (s.BinTFile.empty() || s.BinTFile == DefaultBinTName)
        s.BinTFile = programDir + DefaultBinTName + ".Bin";
    if (s.RomFile.empty() || s.RomFile == DefaultRomName)
        s.RomFile = programDir + DefaultRomName + ".S";
    return s;
}

bool SaveSettings(const std::string& iniPath, const Settings& s)
{
    // The keys go out in their order; keys of other programs or versions in
    // the same file are kept after them.
    IniFile ini;
    const RS232C& rs = s.Port;
    ini.Set("COMPORT", "PortName", StoredText(rs.PortName));
    ini.Set("COMPORT", "BaudRate", std::to_string(rs.BaudRate));
    ini.Set("COMPORT", "ByteSize", std::to_string(rs.ByteSize));
    ini.Set("COMPORT", "StopBits", std::to_string(rs.StopBits));
    ini.Set("COMPORT", "Parity__", StoredText(rs.Parity));
    ini.Set("COMPORT", "SendHead", StoredText(rs.SendHead));
    ini.Set("COMPORT", "SendDlmt", StoredText(rs.SendDlmt));
    ini.Set("COMPORT", "RecvDlmt", StoredText(rs.RecvDlmt));
    ini.Set("COMPORT", "RecvTout", std::to_string(rs.RecvTout));
    ini.Set("FILE", "BinPFile", StoredText(s.BinPFile));
    ini.Set("FILE", "BinTFile", StoredText(s.BinTFile));
    ini.Set("FILE", "RomFile_", StoredText(s.RomFile));
    ini.Set("FILE", "CsvFile_", StoredText(s.TableFileName));
    ini.Set("WAVE", "H_Range_", std::to_string(s.HighRange));
    ini.Set("WAVE", "W_Range_", std::to_string(s.WidthRange));
    ini.Set("WAVE", "L_Time__", std::to_string(s.LearnTime));
    ini.AddMissingFrom(IniFile::Load(iniPath));
    return ini.Save(iniPath);
}

}  // namespace qmx5

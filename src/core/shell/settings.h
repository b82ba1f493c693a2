#pragma once
// The port record and the persisted settings of the tool.
#include <cstdint>
#include <string>

#include "shell/messages.h"

namespace qmx5 {

// The serial-link settings as the settings file keeps them. A plain value:
// the settings dialog and the firmware update copy it whole to restore it.
// What the link is doing now is its LinkState.
struct RS232C {
    std::string PortName = "COM1";
    std::int32_t BaudRate = 57600;
    std::int32_t ByteSize = 8;
    std::int32_t StopBits = 1;
    std::string Parity = "NONE";
    std::string SendHead = kNoFramingByteName;
    std::string SendDlmt = "CRLF";
    std::string RecvDlmt = "CRLF";
    std::int32_t RecvTout = 100;
};

inline constexpr const char* DefaultBinPName = "71K8-40";
inline constexpr const char* DefaultBinTName = "KLP73051";
inline constexpr const char* DefaultRomName = "QMX5rom";

struct Settings {
    RS232C Port;
    std::string BinPFile;
    std::string BinTFile;
    std::string RomFile;
    std::string TableFileName;
    std::int32_t HighRange = 20;
    std::int32_t WidthRange = 15;
    std::int32_t LearnTime = 500000;  // microseconds
};

// The settings file: the program's path with the extension ".ini".
std::string SettingsPathFor(const std::string& programPath);

// Reads the file (missing file, section or key: defaults) and applies the
// fix-ups of the loaded values. `programDir` ends with the path separator.
// A port name not yet chosen (no key, or empty) is `defaultPort`.
Settings LoadSettings(const std::string& iniPath, const std::string& programDir,
                      const std::string& defaultPort = "COM1");

// Writes the sixteen keys in their order, Shift-JIS with CR LF line ends;
// keys of others in the old file follow them. A text Shift-JIS cannot hold
// is written as "%UTF-8%" and its UTF-8 bytes, percent-encoded, which
// LoadSettings reads back. Returns false when the file could not be written
// (the old file then stays as it was).
bool SaveSettings(const std::string& iniPath, const Settings& settings);

}  // namespace qmx5

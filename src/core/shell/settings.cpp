#include "shell/settings.h"

#include "shell/ini_file.h"

namespace qmx5 {

std::string SettingsPathFor(const std::string& programPath)
{
    const auto slash = programPath.find_last_of("/\\");
    const auto dot = programPath.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return programPath.substr(0, dot) + ".ini";
    return programPath + ".ini";
}

Settings LoadSettings(const std::string& iniPath, const std::string& programDir)
{
    const IniFile ini = IniFile::Load(iniPath);
    Settings s;
    RS232C& rs = s.Port;
    rs.PortName = ini.Text("COMPORT", "PortName", "COM1");
    rs.BaudRate = ini.Integer("COMPORT", "BaudRate", 57600);
    rs.ByteSize = ini.Integer("COMPORT", "ByteSize", 8);
    rs.StopBits = ini.Integer("COMPORT", "StopBits", 1);
    rs.Parity = ini.Text("COMPORT", "Parity__", "NONE");
    rs.SendHead = ini.Text("COMPORT", "SendHead", "無し");
    rs.SendDlmt = ini.Text("COMPORT", "SendDlmt", "CRLF");
    rs.RecvDlmt = ini.Text("COMPORT", "RecvDlmt", "CRLF");
    rs.RecvTout = ini.Integer("COMPORT", "RecvTout", 100);
    s.BinPFile = ini.Text("FILE", "BinPFile", DefaultBinPName);
    s.BinTFile = ini.Text("FILE", "BinTFile", DefaultBinTName);
    s.RomFile = ini.Text("FILE", "RomFile_", DefaultRomName);
    s.TableFileName = ini.Text("FILE", "CsvFile_", "");
    s.HighRange = ini.Integer("WAVE", "H_Range_", 20);
    s.WidthRange = ini.Integer("WAVE", "W_Range_", 15);
    s.LearnTime = ini.Integer("WAVE", "L_Time__", 500000);

    rs.PortOpen = false;
    rs.RecvThreadRunning = false;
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
    // Keys of other programs or versions in the same file are kept.
    IniFile ini = IniFile::Load(iniPath);
    const RS232C& rs = s.Port;
    ini.Set("COMPORT", "PortName", rs.PortName);
    ini.Set("COMPORT", "BaudRate", std::to_string(rs.BaudRate));
    ini.Set("COMPORT", "ByteSize", std::to_string(rs.ByteSize));
    ini.Set("COMPORT", "StopBits", std::to_string(rs.StopBits));
    ini.Set("COMPORT", "Parity__", rs.Parity);
    ini.Set("COMPORT", "SendHead", rs.SendHead);
    ini.Set("COMPORT", "SendDlmt", rs.SendDlmt);
    ini.Set("COMPORT", "RecvDlmt", rs.RecvDlmt);
    ini.Set("COMPORT", "RecvTout", std::to_string(rs.RecvTout));
    ini.Set("FILE", "BinPFile", s.BinPFile);
    ini.Set("FILE", "BinTFile", s.BinTFile);
    ini.Set("FILE", "RomFile_", s.RomFile);
    ini.Set("FILE", "CsvFile_", s.TableFileName);
    ini.Set("WAVE", "H_Range_", std::to_string(s.HighRange));
    ini.Set("WAVE", "W_Range_", std::to_string(s.WidthRange));
    ini.Set("WAVE", "L_Time__", std::to_string(s.LearnTime));
    return ini.Save(iniPath);
}

}  // namespace qmx5

#pragma once
// The menu's settings: eleven texts in section "FILE" of the INI file beside
// the program.
#include <QString>

namespace qmx5::installmenu {

struct MenuSettings {
    QString ImgLogo;    // logo picture file
    QString AppName;    // caption of the application group
    QString AppFile;    // command line of the tool's setup program
    QString AppImg;     // picture of the application
    QString AppCmt;     // text beside the application install button
    QString UsbPath;    // folder of the driver installers, ends with a separator
    QString UsbFile32;  // file name of the 32-bit driver installer
    QString UsbFile64;  // file name of the 64-bit driver installer
    QString UsbCmt;     // text file in UsbPath shown beside the driver button
    QString DocPath;    // documents folder
    QString DocCmt;     // text beside the documents button
};

inline constexpr const char* DefaultUsbComment = "USB_Driver_Comment.Txt";

// Where the menu finds its INI file and the medium's default folders.
struct MenuPaths {
    QString IniPath;    // the program's path with the extension ".ini"
    QString ExeFolder;  // the program's folder, ends with a separator
};

// `programPath` is the full path of the running program.
MenuPaths MenuPathsFor(const QString& programPath);

// Missing file, section or key: the key's default; the paths lie under the
// program's folder.
MenuSettings LoadMenuSettings(const MenuPaths& paths);

// Writes all eleven keys in their fixed order; every other line of the file
// stays as it was. False when the file could not be written: the old file
// then stays, and the menu goes on with the settings it holds.
bool SaveMenuSettings(const MenuPaths& paths, const MenuSettings& settings);

}  // namespace qmx5::installmenu

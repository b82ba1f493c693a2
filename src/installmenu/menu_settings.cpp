#include "menu_settings.h"

#include "base/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qmx5::installmenu {
namespace {

constexpr const char* Section = "FILE";

// The medium is prepared on Windows: a value may be quoted, and a file saved
// as UTF-8 with its mark.
constexpr IniRules MediumRules{.unquote = true, .utf8WithMark = true};

std::string Path(const QString& path) { return QFile::encodeName(path).toStdString(); }

struct KeyInfo {
    const char* Name;
    QString MenuSettings::*Field;
};

// The order in which SaveMenuSettings writes the keys.
constexpr KeyInfo Keys[] = {
    {"IMG_LOGO", &MenuSettings::ImgLogo},     {"APP_NAME", &MenuSettings::AppName},
    {"APP_FILE", &MenuSettings::AppFile},     {"APP_IMG_", &MenuSettings::AppImg},
    {"APP_CMT_", &MenuSettings::AppCmt},      {"USB_PATH", &MenuSettings::UsbPath},
    {"USB_FILE32", &MenuSettings::UsbFile32}, {"USB_FILE64", &MenuSettings::UsbFile64},
    {"USB_CMT_", &MenuSettings::UsbCmt},      {"DOC_PATH", &MenuSettings::DocPath},
    {"DOC_CMT_", &MenuSettings::DocCmt},
};

MenuSettings Defaults(const QString& exeFolder)
{
    MenuSettings settings;
    settings.AppFile = exeFolder + QDir::toNativeSeparators("zqmApp/Setup.exe");
    settings.UsbPath = exeFolder + QDir::toNativeSeparators("USB_Driver/STM32_VCP_DriverInstaller/");
    settings.UsbFile32 = "VCP_V1.3.1_Setup.exe";
    settings.UsbFile64 = "VCP_V1.3.1_Setup_x64.exe";
    settings.UsbCmt = DefaultUsbComment;
    settings.DocPath = exeFolder + QDir::toNativeSeparators("zqmDoc/");
    return settings;
}

}  // namespace

MenuPaths MenuPathsFor(const QString& programPath)
{
    const QFileInfo program(programPath);
    // Like changing the extension: "Menu.exe" gives "Menu.ini", "Menu" gives "Menu.ini".
    const QString base = program.suffix().isEmpty() ? program.fileName() : program.completeBaseName();
    QString folder = QDir::toNativeSeparators(program.absolutePath());
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return {folder + base + ".ini", folder};
}

MenuSettings LoadMenuSettings(const MenuPaths& paths)
{
    const IniFile ini = IniFile::Load(Path(paths.IniPath), MediumRules);
    MenuSettings settings = Defaults(paths.ExeFolder);
    for (const KeyInfo& key : Keys) {
        if (const auto value = ini.Value(Section, key.Name))
            settings.*key.Field = QString::fromStdString(*value);
    }
    return settings;
}

bool SaveMenuSettings(const MenuPaths& paths, const MenuSettings& settings)
{
    IniFile ini = IniFile::Load(Path(paths.IniPath), MediumRules);
    for (const KeyInfo& key : Keys)
        ini.Set(Section, key.Name, (settings.*key.Field).toStdString());
    return ini.Save(Path(paths.IniPath));
}

}  // namespace qmx5::installmenu

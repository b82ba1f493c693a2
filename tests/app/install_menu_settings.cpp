// The install menu's INI file: where it is, the defaults of its eleven keys,
// reading the values as Windows does and writing them back in their order.
#include "install_menu_support.h"

#include "installmenu/menu_settings.h"

#include <QtTest>

#include <unistd.h>

using namespace qmx5::installmenu;
using qmx5::installmenu::test::IniText;
using qmx5::installmenu::test::Medium;

// Checks the settings code against real files. The tests that touch a file build a Medium, a
// temporary folder of their own, turn its program path into paths with MenuPathsFor, and hand
// these to LoadMenuSettings or SaveMenuSettings. Saved files are compared as raw bytes, so the
// Shift-JIS encoding, the CR LF line ends and the order of the keys all count, while loaded values
// are compared as QString. The _data methods fill the tables whose rows QtTest feeds, one by one,
// to the method of the same name. No state is shared between the tests, so they can run in any
// order.
class InstallMenuSettings : public QObject {
    Q_OBJECT
private slots:
    void IniFileAndExeFolderComeFromTheProgramPath_data();
    void IniFileAndExeFolderComeFromTheProgramPath();
    void MissingKeysTakeTheirDefaults_data();
    void MissingKeysTakeTheirDefaults();
    void ValuesAreReadAsWindowsReadsThem();
    void SaveWritesTheElevenKeysInTheirOrder();
    void SaveKeepsTheRestOfAnExistingFile();
    void SaveToAnUnwritablePlaceFailsAndChangesNothing();
    void SaveReplacesTheFileWholeInsteadOfRewritingIt();
};

void InstallMenuSettings::IniFileAndExeFolderComeFromTheProgramPath_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("folder");
    // A program path without an extension gets ".ini" added, one with ".exe" has it replaced. The
    // folder keeps its final slash, so a relative name can be appended to it directly.
    QTest::newRow("no extension") << "/media/cd/zqmSetupMenu" << "/media/cd/zqmSetupMenu.ini" << "/media/cd/";
    QTest::newRow("exe") << "/media/cd/zqmSetupMenu.exe" << "/media/cd/zqmSetupMenu.ini" << "/media/cd/";
    // Only the last extension is replaced: "menu.v2.exe" gives "menu.v2.ini", where a cut at the
    // first dot would give "menu.ini".
    QTest::newRow("dots in the name") << "/m/menu.v2.exe" << "/m/menu.v2.ini" << "/m/";
}

void InstallMenuSettings::IniFileAndExeFolderComeFromTheProgramPath()
{
    QFETCH(QString, program);
    QFETCH(QString, ini);
    QFETCH(QString, folder);
    const MenuPaths paths = MenuPathsFor(program);
    QCOMPARE(paths.IniPath, ini);
    QCOMPARE(paths.ExeFolder, folder);
}

void InstallMenuSettings::MissingKeysTakeTheirDefaults_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("writeFile");
    // This row and the next hold the same empty bytes; writeFile alone tells a missing file from
    // an empty one. All rows expect the same defaults.
    QTest::newRow("no INI file") << QByteArray() << false;
    QTest::newRow("empty file") << QByteArray() << true;
    // The keys are known ones but stand outside [FILE]. If they were taken from here, DocPath
    // would come out empty instead of as its default.
    QTest::newRow("other section only") << IniText({"[COMPORT]", "APP_FILE=elsewhere.exe", "DOC_PATH="}) << true;
    // The next header ends [FILE], so USB_PATH=x belongs to [WAVE] and must not replace the
    // default.
    QTest::newRow("empty section") << IniText({"[FILE]", "", "[WAVE]", "USB_PATH=x"}) << true;
}

void InstallMenuSettings::MissingKeysTakeTheirDefaults()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, writeFile);
    Medium medium;
    if (writeFile)
        medium.WriteIni(ini);
    const MenuPaths paths = MenuPathsFor(medium.ProgramPath());
    const MenuSettings settings = LoadMenuSettings(paths);
    // Path() without an argument ends in '/', so it can stand for the program's folder in the
    // expected paths below.
    const QString exe = medium.Path();
    // A null and an empty QString compare equal, so these checks accept either.
    QCOMPARE(settings.ImgLogo, QString());
    QCOMPARE(settings.AppName, QString());
    QCOMPARE(settings.AppFile, exe + "zqmApp/Setup.exe");
    QCOMPARE(settings.AppImg, QString());
    QCOMPARE(settings.AppCmt, QString());
    QCOMPARE(settings.UsbPath, exe + "USB_Driver/STM32_VCP_DriverInstaller/");
    // The file names stay bare; unlike AppFile, UsbPath and DocPath, they do not get the program's
    // folder in front.
    QCOMPARE(settings.UsbFile32, QString("VCP_V1.3.1_Setup.exe"));
    QCOMPARE(settings.UsbFile64, QString("VCP_V1.3.1_Setup_x64.exe"));
    QCOMPARE(settings.UsbCmt, QString("USB_Driver_Comment.Txt"));
    QCOMPARE(settings.DocPath, exe + "zqmDoc/");
    QCOMPARE(settings.DocCmt, QString());
}

// Each line of the INI text tries one reading rule: section and key names match in any case,
// spaces around key and value are dropped, a surrounding pair of quotes is removed, the first of
// two equal keys wins, and keys of other sections are ignored.
void InstallMenuSettings::ValuesAreReadAsWindowsReadsThem()
{
    Medium medium;
    // "ツール" and "表示" in Shift-JIS; the second byte of "表" is 0x5C.
    medium.WriteIni(IniText({
        "[COMPORT]",
        "APP_NAME=not this one",
        "[file]",
        "app_name = \x83\x63\x81\x5b\x83\x8b ",
        "APP_FILE=\"D:\\zqmApp\\Setup.exe\"",
        "DOC_PATH=",
        "DOC_CMT_=\x95\x5c\x8e\xa6",
        "USB_FILE32=first",
        "USB_FILE32=second",
        "[WAVE]",
        "APP_CMT_=not this one either",
    }));
    const MenuSettings settings = LoadMenuSettings(MenuPathsFor(medium.ProgramPath()));
    QCOMPARE(settings.AppName, QString("ツール"));
    // Only the quotes go; the backslashes are not turned into slashes.
    QCOMPARE(settings.AppFile, QString("D:\\zqmApp\\Setup.exe"));
    QCOMPARE(settings.DocPath, QString());  // present but empty: no default
    // 0x5C is also the backslash, so this value comes out right only if the bytes are decoded as
    // Shift-JIS pairs and not treated one at a time.
    QCOMPARE(settings.DocCmt, QString("表示"));
    QCOMPARE(settings.UsbFile32, QString("first"));
    QCOMPARE(settings.AppCmt, QString());
}

void InstallMenuSettings::SaveWritesTheElevenKeysInTheirOrder()
{
    Medium medium;
    MenuSettings settings;
    settings.ImgLogo = "logo.bmp";
    settings.AppName = "ツール";
    settings.AppFile = "zqmApp/Setup.sh";
    settings.AppImg = "App.jpg";
    settings.AppCmt = "表示";
    settings.UsbPath = "USB/";
    settings.UsbFile32 = "a32";
    settings.UsbFile64 = "a64";
    settings.UsbCmt = "c.txt";
    // An empty value must still be written as "DOC_PATH=". Without the line the next load would
    // put the default folder back.
    settings.DocPath = "";
    settings.DocCmt = "d";
    QVERIFY(SaveMenuSettings(MenuPathsFor(medium.ProgramPath()), settings));
    // The medium has no INI file yet, so the whole file comes from the save: the [FILE] header,
    // then the keys, and nothing after the last line end.
    QCOMPARE(medium.ReadIni(), IniText({
                                   "[FILE]",
                                   "IMG_LOGO=logo.bmp",
                                   "APP_NAME=\x83\x63\x81\x5b\x83\x8b",
                                   "APP_FILE=zqmApp/Setup.sh",
                                   "APP_IMG_=App.jpg",
                                   "APP_CMT_=\x95\x5c\x8e\xa6",
                                   "USB_PATH=USB/",
                                   "USB_FILE32=a32",
                                   "USB_FILE64=a64",
                                   "USB_CMT_=c.txt",
                                   "DOC_PATH=",
                                   "DOC_CMT_=d",
                               }));
}

void InstallMenuSettings::SaveKeepsTheRestOfAnExistingFile()
{
    Medium medium;
    medium.WriteIni(IniText({
        "; prepared for the spring medium",
        "[FILE]",
        "DOC_PATH=old docs",
        "EXTRA=kept",
        "app_name=old name",
        "",
        "[OTHER]",
        "IMG_LOGO=untouched",
    }));
    const MenuPaths paths = MenuPathsFor(medium.ProgramPath());
    // Loading first fills the fields the file lacks with their defaults. The save then writes all
    // eleven, which is why defaults turn up in the expected text.
    MenuSettings settings = LoadMenuSettings(paths);
    settings.AppName = "new name";
    QVERIFY(SaveMenuSettings(paths, settings));
    // Two of the eleven keys exist in [FILE]: DOC_PATH keeps its line, and "app_name" is replaced
    // where it stands, now spelled APP_NAME. The other nine are added before the blank line that
    // precedes [OTHER], and EXTRA, the comment line and the IMG_LOGO of [OTHER] stay as they were.
    const QString exe = medium.Path();
    // Keys already in the section keep their places; the others follow its last line.
    const QByteArray expected = IniText({
        "; prepared for the spring medium",
        "[FILE]",
        "DOC_PATH=old docs",
        "EXTRA=kept",
        "APP_NAME=new name",
        "IMG_LOGO=",
        ("APP_FILE=" + exe + "zqmApp/Setup.exe").toUtf8(),
        "APP_IMG_=",
        "APP_CMT_=",
        ("USB_PATH=" + exe + "USB_Driver/STM32_VCP_DriverInstaller/").toUtf8(),
        "USB_FILE32=VCP_V1.3.1_Setup.exe",
        "USB_FILE64=VCP_V1.3.1_Setup_x64.exe",
        "USB_CMT_=USB_Driver_Comment.Txt",
        "DOC_CMT_=",
        "",
        "[OTHER]",
        "IMG_LOGO=untouched",
    });
    QCOMPARE(medium.ReadIni(), expected);
    QCOMPARE(LoadMenuSettings(paths).AppName, QString("new name"));
}

void InstallMenuSettings::SaveToAnUnwritablePlaceFailsAndChangesNothing()
{
    Medium medium;
    // A missing folder makes the save fail for every user, whereas a write-protected one would not
    // stop root.
    const MenuPaths paths = MenuPathsFor(medium.Path("no such folder/zqmSetupMenu"));
    MenuSettings settings;
    settings.AppName = "lost";
    QVERIFY(!SaveMenuSettings(paths, settings));
    QVERIFY(!QFileInfo::exists(paths.IniPath));
    QCOMPARE(LoadMenuSettings(paths).AppName, QString());
}

// A second name for the old file keeps the old contents: the file was
// replaced by a new one, so a save failing half-way leaves the old one whole.
void InstallMenuSettings::SaveReplacesTheFileWholeInsteadOfRewritingIt()
{
    Medium medium;
    const QByteArray old = IniText({"[FILE]", "APP_NAME=old name"});
    medium.WriteIni(old);
    // A hard link gives one file two names. Writing into it in place would change what both show,
    // so the link has to exist before the save. link() returns 0 on success.
    QCOMPARE(::link(QFile::encodeName(medium.IniPath()).constData(), QFile::encodeName(medium.Path("second.ini")).constData()), 0);
    const MenuPaths paths = MenuPathsFor(medium.ProgramPath());
    MenuSettings settings = LoadMenuSettings(paths);
    settings.AppName = "new name";
    QVERIFY(SaveMenuSettings(paths, settings));
    QCOMPARE(medium.Read("second.ini"), old);
    QCOMPARE(LoadMenuSettings(paths).AppName, QString("new name"));
}

// Needs no window system: the runner creates a QCoreApplication only.
QTEST_GUILESS_MAIN(InstallMenuSettings)
#include "install_menu_settings.moc"

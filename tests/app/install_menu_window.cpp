// The install menu's window as the INI file of the medium sets it up when it
// is shown: the designed form, the driver area, the documents panel, texts and
// pictures, and unreadable files.
#include "install_menu_support.h"

#include "installmenu/frm_main.h"
#include "installmenu/menu_status_bar.h"
#include "installmenu/picture_box.h"

#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace qmx5::installmenu;
using qmx5::installmenu::test::IniText;
using qmx5::installmenu::test::Medium;

namespace {

// The text expected in lblApp when the INI has no APP_CMT_. It is compared in full, the two spaces
// after the first sentence included.
const QString DesignedAppText =
    "本アプリケーションのインストールを実行します。  既にインストールされている場合は、"
    "コントロールパネルからプログラムのアンインストールを実行して下さい。";
// The text expected in lblDoc when there is no DOC_CMT_, and also when the panel is hidden because
// DOC_PATH is empty.
const QString DesignedDocText = "本アプリケーションのドキュメントファイル（PDF）が収納されているフォルダーを表示します。";

// The INI is applied when the window is shown, so a test must write its files before this call.
// The window belongs to the caller; declared after the Medium, it is destroyed before the folder
// is removed.
std::unique_ptr<TfrmMain> ShowMenu(const Medium& medium)
{
    auto menu = std::make_unique<TfrmMain>(medium.ProgramPath());
    menu->show();
    return menu;
}

}  // namespace

// Opens the real TfrmMain on a temporary medium and reads its public widgets. The usual path is to
// write the INI and the files it names into a Medium, call ShowMenu, and compare texts,
// visibility, geometry and pictures with what the INI asks for. The tables vary one key or path at
// a time, so a failing row points to one rule. The last two tests work the window with the mouse
// instead.
class InstallMenuWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void DesignedFormWithoutIni();
    void DriverAreaFollowsUsbPath_data();
    void DriverAreaFollowsUsbPath();
    void DocumentsPanel_data();
    void DocumentsPanel();
    void TextsAndPicturesComeFromTheIni();
    void UnreadableFilesLeaveTheirAreaEmpty_data();
    void UnreadableFilesLeaveTheirAreaEmpty();
    void ClickOnTheDriverTextFocusesTheDriverButton();
    void CloseButtonClosesTheWindow();
};

void InstallMenuWindow::initTestCase()
{
    // DesignedFormWithoutIni expects this same text in lblTitle. QtTest calls initTestCase once
    // before the tests, so the name is set before a window is built.
    QApplication::setApplicationDisplayName("KORVEX Application Install Menu");
}

void InstallMenuWindow::DesignedFormWithoutIni()
{
    Medium medium;
    const auto menu = ShowMenu(medium);
    QCOMPARE(menu->size(), QSize(700, 360));
    QVERIFY(menu->windowFlags().testFlag(Qt::FramelessWindowHint));
    // The panel leaves a border of 2 pixels on each side: 700 - 2 * 2 = 696 and 360 - 2 * 2 = 356.
    QCOMPARE(menu->pnlBase->geometry(), QRect(2, 2, 696, 356));
    QCOMPARE(menu->lblTitle->text(), QString("KORVEX Application Install Menu"));
    QCOMPARE(menu->lblTitle->font().pixelSize(), 32);
    QCOMPARE(menu->gboxUSB->title(), QString(" USB Driver "));
    QCOMPARE(menu->gboxApp->title(), QString(" Application "));
    QCOMPARE(menu->btnUSB->text(), QString("Driver Install"));
    QCOMPARE(menu->rb32->text(), QString("32bit"));
    QCOMPARE(menu->rb64->text(), QString("64bit"));
    QVERIFY(menu->rb32->isChecked());
    QCOMPARE(menu->btnApp->text(), QString("App. Install"));
    QCOMPARE(menu->btnDoc->text(), QString("Documents"));
    QCOMPARE(menu->btnClose->text(), QString("閉じる"));
    QCOMPARE(menu->pnlTJ->text(), QString("None Image"));
    QCOMPARE(menu->lblApp->text(), DesignedAppText);
    QCOMPARE(menu->lblDoc->text(), DesignedDocText);
    QCOMPARE(menu->edtAppName->text(), QString("Applcation Name"));
    // isHidden() asks about the widget itself, while isVisible() also depends on its parents being
    // shown.
    QVERIFY(menu->edtAppName->isHidden());
    QVERIFY(!menu->InConfigurationMode());
    // The defaults: no picture, the driver folder under the program's folder.
    QVERIFY(menu->imgApp->isHidden());
    QVERIFY(menu->pnlDoc->isVisible());
    // The default driver folder has "STM32" in its name, so without an INI the radio buttons show
    // and the button has its low height of 25.
    QVERIFY(menu->rb32->isVisible());
    QCOMPARE(menu->btnUSB->height(), 25);
}

void InstallMenuWindow::DriverAreaFollowsUsbPath_data()
{
    QTest::addColumn<QString>("usbPath");
    QTest::addColumn<bool>("radios");
    QTest::addColumn<int>("buttonHeight");
    // The rows pin down the rule: "STM32" in capitals anywhere in USB_PATH shows the radio
    // buttons; otherwise they are hidden and the button is 41 high instead of 25.
    QTest::newRow("STM32 folder") << "drivers/STM32_VCP/" << true << 25;
    QTest::newRow("other folder") << "drivers/FTDI/" << false << 41;
    QTest::newRow("lower case stm32") << "drivers/stm32/" << false << 41;
    QTest::newRow("STM32 anywhere") << "STM32/drivers/" << true << 25;
}

void InstallMenuWindow::DriverAreaFollowsUsbPath()
{
    QFETCH(QString, usbPath);
    QFETCH(bool, radios);
    QFETCH(int, buttonHeight);
    Medium medium;
    medium.WriteIni(IniText({"[FILE]", ("USB_PATH=" + medium.Path(usbPath)).toUtf8(), "USB_CMT_=note.txt"}));
    // The comment file is looked up in the USB_PATH folder, so usbPath must end in a slash. Its
    // bytes are Shift-JIS, and each CR LF becomes one line break in the memo.
    medium.Write(usbPath + "note.txt", "\x83\x68\x83\x89\x83\x43\x83\x6f\x81\x5b\r\nline 2\r\n");
    // This extra window is never shown, so its button still has the designed position. It is gone
    // again at the end of the statement.
    const int designedBottom = TfrmMain(medium.ProgramPath()).btnUSB->geometry().bottom();
    const auto menu = ShowMenu(medium);
    QCOMPARE(menu->rb32->isVisible(), radios);
    QCOMPARE(menu->rb64->isVisible(), radios);
    // The choice stays on 32 bit even when the radio buttons are hidden.
    QVERIFY(menu->rb32->isChecked());
    QCOMPARE(menu->btnUSB->height(), buttonHeight);
    // The lower edge stays put, so the taller button grows upwards by 41 - 25 = 16 pixels.
    QCOMPARE(menu->btnUSB->geometry().bottom(), designedBottom);
    QCOMPARE(menu->memoUSB->toPlainText(), QString("ドライバー\nline 2\n"));
}

void InstallMenuWindow::DocumentsPanel_data()
{
    QTest::addColumn<QByteArray>("docLines");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<QString>("text");
    // One value can hold two INI lines, as IniText only adds the last line end. With the panel
    // hidden, DOC_CMT_ is not applied and the label keeps its designed text.
    QTest::newRow("empty DOC_PATH") << QByteArray("DOC_PATH=\r\nDOC_CMT_=unused") << false << DesignedDocText;
    QTest::newRow("no DOC_CMT_") << QByteArray("DOC_PATH=docs/") << true << DesignedDocText;
    QTest::newRow("DOC_CMT_") << QByteArray("DOC_PATH=docs/\r\nDOC_CMT_=\x90\xe0\x96\xbe") << true << "説明";
}

void InstallMenuWindow::DocumentsPanel()
{
    QFETCH(QByteArray, docLines);
    QFETCH(bool, visible);
    QFETCH(QString, text);
    Medium medium;
    medium.WriteIni(IniText({"[FILE]", docLines}));
    const auto menu = ShowMenu(medium);
    QCOMPARE(menu->pnlDoc->isVisible(), visible);
    QCOMPARE(menu->lblDoc->text(), text);
}

void InstallMenuWindow::TextsAndPicturesComeFromTheIni()
{
    Medium medium;
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::white);
    logo.setPixel(5, 5, qRgb(0, 0, 255));
    // BMP keeps every pixel exactly, so single pixels can be compared below. JPEG is lossy, so of
    // the application picture only the size is checked.
    QVERIFY(logo.save(medium.Path("logo.bmp"), "BMP"));
    QImage app(30, 60, QImage::Format_RGB32);
    app.fill(Qt::darkGreen);
    QVERIFY(app.save(medium.Path("app.jpg"), "JPEG"));
    medium.WriteIni(IniText({
        "[FILE]",
        ("IMG_LOGO=" + medium.Path("logo.bmp")).toUtf8(),
        "APP_NAME=\x83\x63\x81\x5b\x83\x8b",
        ("APP_IMG_=" + medium.Path("app.jpg")).toUtf8(),
        "APP_CMT_=\x95\x5c\x8e\xa6",
    }));
    const auto menu = ShowMenu(medium);
    QCOMPARE(menu->gboxApp->title(), QString("ツール"));
    QCOMPARE(menu->lblApp->text(), QString("表示"));
    QVERIFY(menu->imgApp->isVisible());
    QCOMPARE(menu->imgApp->Picture().size(), QSize(30, 60));
    const QImage& shownLogo = menu->imgLogo->Picture();
    QCOMPARE(shownLogo.size(), QSize(40, 20));
    // The logo is transparent where its bottom-left colour is.
    QCOMPARE(qAlpha(shownLogo.pixel(0, 0)), 0);
    // The blue pixel differs from the white corner colour and stays fully opaque: qRgb sets alpha
    // to 255.
    QCOMPARE(shownLogo.pixel(5, 5), qRgb(0, 0, 255));
}

void InstallMenuWindow::UnreadableFilesLeaveTheirAreaEmpty_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("contents");
    // Empty contents mean that the file is not written at all, which makes this the missing-file
    // case.
    QTest::newRow("missing logo") << QByteArray("IMG_LOGO") << "logo.bmp" << QByteArray();
    QTest::newRow("logo not a picture") << QByteArray("IMG_LOGO") << "logo.bmp" << QByteArray("BM not really");
    QTest::newRow("missing application picture") << QByteArray("APP_IMG_") << "app.jpg" << QByteArray();
    QTest::newRow("broken JPEG") << QByteArray("APP_IMG_") << "app.jpg" << QByteArray("\xFF\xD8\xFF\xE0 cut short");
    QTest::newRow("missing driver comment") << QByteArray("USB_CMT_") << "USB_Driver_Comment.Txt" << QByteArray();
}

void InstallMenuWindow::UnreadableFilesLeaveTheirAreaEmpty()
{
    QFETCH(QByteArray, key);
    QFETCH(QString, file);
    QFETCH(QByteArray, contents);
    Medium medium;
    if (!contents.isEmpty())
        medium.Write(file, contents);
    medium.Write("comment.txt", "driver text");
    // The case's key comes first, so it wins over the comment below.
    medium.WriteIni(IniText({"[FILE]", key + '=' + file.toUtf8(), "USB_PATH=" + medium.Path().toUtf8(),
                             "USB_CMT_=comment.txt"}));
    // Picture names are relative to the current folder, as on the medium.
    const QString oldCurrent = QDir::currentPath();
    // The folder must be current while ShowMenu loads the pictures. It is put back before the
    // checks, since a failing check returns at once and would leave it changed for later tests.
    QDir::setCurrent(medium.Path());
    const auto menu = ShowMenu(medium);
    QDir::setCurrent(oldCurrent);
    // Both pictures are empty in every row: one because its file cannot be read, the other because
    // its key is absent and defaults to empty.
    QVERIFY(menu->imgLogo->Picture().isNull());
    QVERIFY(menu->imgApp->Picture().isNull());
    // Only the last row points USB_CMT_ at a missing file. In the others the driver text must
    // still load, so one bad file does not stop the rest.
    QCOMPARE(menu->memoUSB->toPlainText(), key == "USB_CMT_" ? QString() : QString("driver text"));
    QVERIFY2(menu->sBar->PanelText(1).contains(file), qPrintable(menu->sBar->PanelText(1)));
}

void InstallMenuWindow::ClickOnTheDriverTextFocusesTheDriverButton()
{
    Medium medium;
    const auto menu = ShowMenu(medium);
    // A widget has the focus only while its window is active, hence the wait below.
    QApplication::setActiveWindow(menu.get());
    QVERIFY(QTest::qWaitForWindowActive(menu.get()));
    // Puts the focus elsewhere first, so that the check at the end cannot pass without the click.
    menu->btnClose->setFocus();
    // In a scrolling text widget the viewport receives the mouse events, so the click has to go
    // there.
    QTest::mouseClick(menu->memoUSB->viewport(), Qt::LeftButton);
    QVERIFY(menu->btnUSB->hasFocus());
}

void InstallMenuWindow::CloseButtonClosesTheWindow()
{
    Medium medium;
    const auto menu = ShowMenu(medium);
    QVERIFY(menu->isVisible());
    QTest::mouseClick(menu->btnClose, Qt::LeftButton);
    QVERIFY(!menu->isVisible());
}

QTEST_MAIN(InstallMenuWindow)
#include "install_menu_window.moc"

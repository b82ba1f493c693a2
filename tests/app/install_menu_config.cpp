// The configuration mode: the status-bar double click shows the name box, and
// while it shows, the driver and application buttons and Enter in the name box
// choose files and write them into the INI file instead of starting programs.
#include "install_menu_support.h"
#include "qt/modal_answerer.h"

#include "installmenu/frm_main.h"
#include "installmenu/menu_settings.h"
#include "installmenu/menu_status_bar.h"
#include "installmenu/picture_box.h"

#include <QFileDialog>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace qmx5::installmenu;
using qmx5::installmenu::test::IniText;
using qmx5::installmenu::test::Medium;

namespace {

// Chooses `path` in the next file dialog, or cancels it when `path` is empty;
// `preset` receives the file the dialog opened with.
std::shared_ptr<bool> AnswerFileDialog(const QString& path, QString* preset = nullptr)
{
    // Only prepares the answer, so it has to be called before the click or key that opens the
    // dialog, which blocks until the dialog closes. The callers check the returned flag to see
    // that a dialog did appear. `preset` must stay alive until then.
    return AnswerNext<QFileDialog>([path, preset](QFileDialog* dialog) {
        if (preset != nullptr)
            *preset = dialog->selectedFiles().value(0);
        // Cancel; and never let the dialog ask about an absent file, modally.
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            // Rejecting comes before the check because a failed QVERIFY2 leaves the lambda at
            // once, and the dialog would stay open and block the test.
            dialog->reject();
            QVERIFY2(path.isEmpty(), "the file to choose is missing");
            return;
        }
        // Typed as a user would: selectFile() leaves a focused name box alone.
        // The dialog lists its folder in the background and may put the
        // preset name back while it does: type again until the name stays.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        // The name has to survive at least two rounds, because the first one (tries == 0) cannot
        // end the loop. With 20 ms a round, it gives up after about two seconds and lets the check
        // below decide.
        for (int tries = 0; tries < 100; ++tries) {
            name->setText(path);
            QTest::qWait(20);
            if (name->text() == path && tries > 0)
                break;
        }
        // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the file
        // dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();  // QFileDialog checks the chosen file
        // A refused file leaves the dialog open. It is closed before the failure is raised, or the
        // click that opened it would not return.
        if (dialog->isVisible()) {
            dialog->reject();
            QFAIL("the file dialog did not take the chosen file");
        }
    });
}

// A medium whose INI names recorders as installers and setup program, so a
// program started by mistake leaves its trace.
struct ConfiguredMedium {
    // Files and INI are written before the menu is built from them. The closing double click
    // leaves the menu in configuration mode, so the tests start there.
    ConfiguredMedium()
    {
        medium.WriteRecorder("STM32/Setup32.sh");
        medium.WriteRecorder("STM32/Setup64.sh");
        medium.WriteRecorder("zqmApp/Setup.sh");
        medium.WriteIni(IniText({
            "[FILE]",
            "APP_NAME=Tool",
            "APP_FILE=" + medium.Path("zqmApp/Setup.sh").toUtf8(),
            "USB_PATH=" + medium.Path("STM32/").toUtf8(),
            "USB_FILE32=Setup32.sh",
            "USB_FILE64=Setup64.sh",
            "USB_CMT_=old.txt",
        }));
        menu = std::make_unique<TfrmMain>(medium.ProgramPath());
        menu->show();
        QTest::mouseDClick(menu->sBar, Qt::LeftButton);
    }
    // Reads the INI file again instead of asking the menu, so a value that changed only in memory
    // does not pass as saved.
    MenuSettings Saved() const { return LoadMenuSettings(MenuPathsFor(medium.ProgramPath())); }
    bool AnyProgramRan() const
    {
        // A recorder that ran without arguments still counts, since an empty argument list differs
        // from no record.
        return medium.RecordedArguments("STM32/Setup32.sh") || medium.RecordedArguments("STM32/Setup64.sh") ||
               medium.RecordedArguments("zqmApp/Setup.sh");
    }

    // Declared before the menu so that it is destroyed after it: the files stay in place as long
    // as the menu exists.
    Medium medium;
    std::unique_ptr<TfrmMain> menu;
};

}  // namespace

class InstallMenuConfig : public QObject {
    Q_OBJECT
private slots:
    void StatusBarDoubleClickTogglesTheNameBox();
    void DriverChoiceIsSaved_data();
    void DriverChoiceIsSaved();
    void CancelledDriverChoiceChangesNothing();
    void SetupProgramChoiceIsSaved();
    void AFailedSaveIsToldAndCanBeRetried();
    void EnterSetsTheNameAndThePicture_data();
    void EnterSetsTheNameAndThePicture();
    void PictureNameIsFoundInTheCurrentFolderOnly();
    void CancelledPictureChoiceSavesNothing();
    void OtherKeysInTheNameBoxDoNothing();
};

// The constructor of ConfiguredMedium made the first double click, so the one here is the second
// and has to switch the mode off again.
void InstallMenuConfig::StatusBarDoubleClickTogglesTheNameBox()
{
    ConfiguredMedium config;
    TfrmMain& menu = *config.menu;
    QVERIFY(menu.InConfigurationMode());
    QVERIFY(menu.edtAppName->isVisible());
    QCOMPARE(menu.edtAppName->text(), QString("Tool"));
    QTest::mouseDClick(menu.sBar, Qt::LeftButton);
    QVERIFY(!menu.InConfigurationMode());
    QVERIFY(menu.edtAppName->isHidden());
}

// `radios` tells whether the 32/64-bit buttons are expected after the choice: STM32_new keeps
// them, so the folder need not be named exactly STM32, while FTDI hides them.
void InstallMenuConfig::DriverChoiceIsSaved_data()
{
    QTest::addColumn<bool>("check64");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("radios");
    QTest::newRow("32bit, other driver") << false << "FTDI/CDM_Setup.sh" << false;
    QTest::newRow("64bit, STM32 driver") << true << "STM32_new/VCP_x64.sh" << true;
}

void InstallMenuConfig::DriverChoiceIsSaved()
{
    QFETCH(bool, check64);
    QFETCH(QString, chosen);
    QFETCH(bool, radios);
    ConfiguredMedium config;
    TfrmMain& menu = *config.menu;
    // The chosen file has to exist, or AnswerFileDialog cancels and fails.
    config.medium.WriteRecorder(chosen);
    const QFileInfo chosenFile(config.medium.Path(chosen));
    const QString folder = chosenFile.absolutePath() + '/';
    // The INI names old.txt as the comment file. Saving USB_Driver_Comment.Txt instead shows that
    // the name was taken from the chosen folder.
    config.medium.Write(QFileInfo(chosen).path() + "/USB_Driver_Comment.Txt", "new comment");
    // Has to come before the click: the checked button decides which file the dialog opens with
    // and which entry is replaced.
    if (check64)
        menu.rb64->setChecked(true);
    QString preset;
    const auto answered = AnswerFileDialog(chosenFile.absoluteFilePath(), &preset);
    QTest::mouseClick(menu.btnUSB, Qt::LeftButton);
    QVERIFY(*answered);
    QCOMPARE(preset, config.medium.Path(check64 ? "STM32/Setup64.sh" : "STM32/Setup32.sh"));
    QVERIFY(!config.AnyProgramRan());

    const MenuSettings saved = config.Saved();
    QCOMPARE(saved.UsbPath, folder);
    // Only the entry of the checked architecture is replaced, although the folder is shared. In
    // the 64-bit row UsbFile64 becomes VCP_x64.sh, while UsbFile32 stays Setup32.sh and now
    // belongs to STM32_new.
    QCOMPARE(saved.UsbFile32, check64 ? QString("Setup32.sh") : chosenFile.fileName());
    QCOMPARE(saved.UsbFile64, check64 ? chosenFile.fileName() : QString("Setup64.sh"));
    QCOMPARE(saved.UsbCmt, QString("USB_Driver_Comment.Txt"));
    QCOMPARE(menu.sBar->PanelText(1), folder + chosenFile.fileName());
    // The driver area follows the new folder at once.
    QCOMPARE(menu.rb32->isVisible(), radios);
    // The button is 25 pixels high with the radio buttons shown and 41 without them.
    QCOMPARE(menu.btnUSB->height(), radios ? 25 : 41);
    QCOMPARE(menu.memoUSB->toPlainText(), QString("new comment"));
}

void InstallMenuConfig::CancelledDriverChoiceChangesNothing()
{
    ConfiguredMedium config;
    // Comparing the raw bytes also catches a rewrite that keeps the values but changes the layout
    // of the file.
    const QByteArray before = config.medium.ReadIni();
    const auto answered = AnswerFileDialog(QString());
    QTest::mouseClick(config.menu->btnUSB, Qt::LeftButton);
    QVERIFY(*answered);
    QCOMPARE(config.medium.ReadIni(), before);
    QCOMPARE(config.menu->Settings().UsbPath, config.medium.Path("STM32/"));
    QVERIFY(!config.AnyProgramRan());
}

void InstallMenuConfig::SetupProgramChoiceIsSaved()
{
    ConfiguredMedium config;
    // The space in the name checks that such a path is saved and shown whole, without quotes.
    const QString chosen = config.medium.WriteRecorder("newApp/Setup v2.sh");
    QString preset;
    const auto answered = AnswerFileDialog(chosen, &preset);
    QTest::mouseClick(config.menu->btnApp, Qt::LeftButton);
    QVERIFY(*answered);
    QCOMPARE(preset, config.medium.Path("zqmApp/Setup.sh"));
    QCOMPARE(config.menu->sBar->PanelText(1), chosen);
    QCOMPARE(config.Saved().AppFile, chosen);
    QVERIFY(!config.AnyProgramRan());
    // AnyProgramRan() knows the three configured recorders but not the one just chosen, so that
    // one is checked separately.
    QVERIFY(!config.medium.RecordedArguments("newApp/Setup v2.sh"));
}

// The INI file cannot be written (a link that leads nowhere stands in its
// place): the user is told, and Retry saves once the place is free again.
void InstallMenuConfig::AFailedSaveIsToldAndCanBeRetried()
{
    ConfiguredMedium config;
    const QString ini = config.medium.IniPath();
    // The INI file has to go first, since QFile::link() does not replace an existing file.
    QVERIFY(QFile::remove(ini));
    QVERIFY(QFile::link("zqmSetupMenu.ini", ini));
    const QString chosen = config.medium.WriteRecorder("newApp/Setup.sh");
    const auto fileAnswered = AnswerFileDialog(chosen);
    QString told;
    // Removes the link before pressing Retry, so that the next attempt finds the place free.
    // QFile::remove() deletes the link itself, not what it points to.
    const auto boxAnswered = AnswerNext<QMessageBox>([&](QMessageBox* box) {
        told = box->text();
        QFile::remove(ini);
        box->button(QMessageBox::Retry)->click();
    });
    QTest::mouseClick(config.menu->btnApp, Qt::LeftButton);
    QVERIFY(*fileAnswered);
    QTRY_VERIFY(*boxAnswered);
    QVERIFY2(told.contains(QDir::toNativeSeparators(ini)), qPrintable(told));
    QCOMPARE(config.Saved().AppFile, chosen);
}

void InstallMenuConfig::EnterSetsTheNameAndThePicture_data()
{
    // An empty name is saved as empty, and the caption falls back to "Application" on the screen.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::newRow("a name") << "Q-MX5 ツール" << "Q-MX5 ツール";
    QTest::newRow("empty") << "" << "Application";
}

void InstallMenuConfig::EnterSetsTheNameAndThePicture()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    ConfiguredMedium config;
    TfrmMain& menu = *config.menu;
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(config.medium.Path("app.bmp"), "BMP"));
    QVERIFY(menu.imgApp->isHidden());
    menu.edtAppName->setText(name);
    const QString oldCurrent = QDir::currentPath();
    // The picture is saved as a bare file name and looked up in the current folder, so the medium
    // has to be the current folder while Enter is handled. The old folder is restored before the
    // checks, which may leave the function early.
    QDir::setCurrent(config.medium.Path());
    const auto answered = AnswerFileDialog(config.medium.Path("app.bmp"));
    QTest::keyClick(menu.edtAppName, Qt::Key_Return);
    QDir::setCurrent(oldCurrent);
    QVERIFY(*answered);
    QCOMPARE(menu.gboxApp->title(), caption);
    QVERIFY(menu.imgApp->isVisible());
    // The unequal sides of 16 by 8 show that this very picture was loaded.
    QCOMPARE(menu.imgApp->Picture().size(), QSize(16, 8));
    const MenuSettings saved = config.Saved();
    QCOMPARE(saved.AppName, name);
    QCOMPARE(saved.AppImg, QString("app.bmp"));
}

void InstallMenuConfig::PictureNameIsFoundInTheCurrentFolderOnly()
{
    ConfiguredMedium config;
    QImage picture(16, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // QImage::save() does not create folders.
    QDir().mkpath(config.medium.Path("pictures"));
    QVERIFY(picture.save(config.medium.Path("pictures/app.jpg"), "JPEG"));
    const QString oldCurrent = QDir::currentPath();
    QDir::setCurrent(config.medium.Path());
    const auto answered = AnswerFileDialog(config.medium.Path("pictures/app.jpg"));
    QTest::keyClick(config.menu->edtAppName, Qt::Key_Return);
    QDir::setCurrent(oldCurrent);
    QVERIFY(*answered);
    // Only app.jpg is kept of pictures/app.jpg. The current folder, the medium's root, has no such
    // file, so the picture stays empty and the status bar names the file.
    QCOMPARE(config.Saved().AppImg, QString("app.jpg"));
    QVERIFY(config.menu->imgApp->Picture().isNull());
    QVERIFY(config.menu->sBar->PanelText(1).contains("app.jpg"));
}

void InstallMenuConfig::CancelledPictureChoiceSavesNothing()
{
    ConfiguredMedium config;
    const QByteArray before = config.medium.ReadIni();
    config.menu->edtAppName->setText("Renamed");
    const auto answered = AnswerFileDialog(QString());
    QTest::keyClick(config.menu->edtAppName, Qt::Key_Return);
    QVERIFY(*answered);
    // The new caption appears even though the file choice is cancelled, but the INI stays as it
    // was: the rename lives only in the open menu.
    QCOMPARE(config.menu->gboxApp->title(), QString("Renamed"));
    QCOMPARE(config.medium.ReadIni(), before);
}

void InstallMenuConfig::OtherKeysInTheNameBoxDoNothing()
{
    ConfiguredMedium config;
    const QByteArray before = config.medium.ReadIni();
    // A letter and a Tab: the text being typed must not reach the caption, and leaving the box
    // must not count as Enter. No dialog answer is prepared because neither key may open one.
    QTest::keyClicks(config.menu->edtAppName, "x\t");
    QCOMPARE(config.menu->gboxApp->title(), QString("Tool"));
    QCOMPARE(config.medium.ReadIni(), before);
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(InstallMenuConfig)
#include "install_menu_config.moc"

// Starting the installers, the setup program and the documents folder: the
// menu waits for each program, keeps the clicked button disabled meanwhile,
// says when a program cannot start, and never hands a command line to a shell.
#include "install_menu_support.h"
#include "qt/modal_answerer.h"

#include "installmenu/frm_main.h"
#include "installmenu/menu_status_bar.h"
#include "installmenu/run_and_wait.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace qmx5::installmenu;
using qmx5::installmenu::test::IniText;
using qmx5::installmenu::test::Medium;

namespace {

// Answers the "cannot start" message with OK after checking it, and runs
// `whileShown` while it is open.
template <typename Check>
std::shared_ptr<bool> ExpectCannotStartMessage(Check whileShown)
{
    // Has to be called before the program is started, because the message blocks the caller.
    // `whileShown` runs before OK is clicked, while the starting code is still waiting. It may
    // refer to the caller's locals, which therefore have to outlive the message.
    return AnswerNext<QMessageBox>([whileShown](QMessageBox* box) {
        QCOMPARE(box->text(), QString("Can't Process Start!"));
        QCOMPARE(box->windowTitle(), QString("Warnning"));
        QCOMPARE(box->icon(), QMessageBox::Warning);
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        whileShown();
        box->button(QMessageBox::Ok)->click();
    });
}

}  // namespace

class InstallMenuRun : public QObject {
    Q_OBJECT
private slots:
    void RunAndWaitWaitsForTheProgramToEnd();
    void ProgramThatCannotStartIsReported_data();
    void ProgramThatCannotStartIsReported();
    void CommandLinesAreSplitWithoutAShell_data();
    void CommandLinesAreSplitWithoutAShell();
    void FileNameWithShellCharactersRunsAsItIs();
    void AppButtonRunsTheSetupProgram();
    void AppButtonIsDisabledWhileTheMessageShows();
    void UsbButtonRunsTheCheckedArchitecture_data();
    void UsbButtonRunsTheCheckedArchitecture();
    void DocumentsButtonOpensTheFolder_data();
    void DocumentsButtonOpensTheFolder();
};

void InstallMenuRun::RunAndWaitWaitsForTheProgramToEnd()
{
    Medium medium;
    // The script writes slow.sh.done, named after its own path, only after 0.3 seconds. If
    // RunAndWait returned early, the file would not be there yet.
    medium.WriteScript("slow.sh", "sleep 0.3\necho finished > \"$0.done\"\n");
    QVERIFY(RunAndWait(ParseCommandLine(medium.Path("slow.sh")), nullptr));
    QCOMPARE(medium.Read("slow.sh.done"), QByteArray("finished\n"));
}

void InstallMenuRun::ProgramThatCannotStartIsReported_data()
{
    // Empty contents mean that no file is written: the first row names nothing that exists and the
    // third names the folder made by the test. The second is a text file that cannot be run.
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("missing") << "none/Setup.exe" << QByteArray();
    QTest::newRow("not executable") << "plain.txt" << QByteArray("just text");
    QTest::newRow("a folder") << "folder/" << QByteArray();
}

void InstallMenuRun::ProgramThatCannotStartIsReported()
{
    QFETCH(QString, relative);
    QFETCH(QByteArray, contents);
    Medium medium;
    if (!contents.isEmpty())
        medium.Write(relative, contents);
    QDir().mkpath(medium.Path("folder"));
    const auto answered = ExpectCannotStartMessage([] {});
    // False comes back only after the message has been closed, so the flag can be checked directly
    // afterwards.
    QVERIFY(!RunAndWait(ParseCommandLine(medium.Path(relative)), nullptr));
    QVERIFY(*answered);
}

void InstallMenuRun::CommandLinesAreSplitWithoutAShell_data()
{
    // `tail` follows the program path, and `arguments` is what the program has to receive. Spaces
    // split and double quotes hold a part together and disappear; other characters are ordinary
    // text. So " $(touch pwned)" gives the two arguments "$(touch" and "pwned)".
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no arguments") << "" << QStringList();
    QTest::newRow("semicolon") << " ; touch pwned" << QStringList{";", "touch", "pwned"};
    QTest::newRow("and") << " && touch pwned" << QStringList{"&&", "touch", "pwned"};
    QTest::newRow("substitution") << " $(touch pwned)" << QStringList{"$(touch", "pwned)"};
    QTest::newRow("backquotes and pipe") << " `touch pwned` | touch pwned" << QStringList{"`touch", "pwned`", "|", "touch", "pwned"};
    QTest::newRow("quoted") << " \"a b\" c" << QStringList{"a b", "c"};
}

void InstallMenuRun::CommandLinesAreSplitWithoutAShell()
{
    QFETCH(QString, tail);
    QFETCH(QStringList, arguments);
    Medium medium;
    const QString program = medium.WriteRecorder("record.sh");
    const QString oldCurrent = QDir::currentPath();
    // If a shell did run "touch pwned", the file would appear in the current folder. Making that
    // the medium lets the last check find it. The old folder is restored before the first check
    // that can leave the function.
    QDir::setCurrent(medium.Path());
    const bool started = RunAndWait(ParseCommandLine(program + tail), nullptr);
    QDir::setCurrent(oldCurrent);
    QVERIFY(started);
    const auto recorded = medium.RecordedArguments("record.sh");
    QVERIFY(recorded);
    QCOMPARE(*recorded, arguments);
    QVERIFY(!QFileInfo::exists(medium.Path("pwned")));
}

void InstallMenuRun::FileNameWithShellCharactersRunsAsItIs()
{
    Medium medium;
    // The path is not quoted although it holds spaces, a semicolon and "&&". The whole of it has
    // to be taken as the program, which the empty argument list confirms: a split at a space would
    // start something else or leave arguments over.
    const QString program = medium.WriteRecorder("my setup; rm -rf && $(x).sh");
    QVERIFY(RunAndWait(ParseCommandLine(program), nullptr));
    const auto recorded = medium.RecordedArguments("my setup; rm -rf && $(x).sh");
    QVERIFY(recorded);
    QCOMPARE(*recorded, QStringList());
}

void InstallMenuRun::AppButtonRunsTheSetupProgram()
{
    Medium medium;
    const QString program = medium.WriteRecorder("zqmApp/Setup.sh");
    // APP_FILE may carry arguments after the path: "/quiet" has to arrive as an argument and not
    // as part of the file name.
    medium.WriteIni(IniText({"[FILE]", "APP_FILE=" + program.toUtf8() + " /quiet"}));
    TfrmMain menu(medium.ProgramPath());
    menu.show();
    // The click returns only when the setup program has ended, so its record can be read at once
    // and the button has to be enabled again.
    QTest::mouseClick(menu.btnApp, Qt::LeftButton);
    const auto recorded = medium.RecordedArguments("zqmApp/Setup.sh");
    QVERIFY(recorded);
    QCOMPARE(*recorded, QStringList{"/quiet"});
    QVERIFY(menu.btnApp->isEnabled());
}

void InstallMenuRun::AppButtonIsDisabledWhileTheMessageShows()
{
    Medium medium;  // no INI: the setup program is missing from the medium
    TfrmMain menu(medium.ProgramPath());
    menu.show();
    bool disabledMeanwhile = false;
    // The button's state is read while the message is open, since after the click it is enabled
    // again and would tell nothing.
    const auto answered = ExpectCannotStartMessage([&] { disabledMeanwhile = !menu.btnApp->isEnabled(); });
    QTest::mouseClick(menu.btnApp, Qt::LeftButton);
    QVERIFY(*answered);
    QVERIFY(disabledMeanwhile);
    QVERIFY(menu.btnApp->isEnabled());
}

void InstallMenuRun::UsbButtonRunsTheCheckedArchitecture_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("check64");
    QTest::addColumn<QString>("expected");
    QTest::newRow("STM32, 32bit") << "STM32/" << false << "Setup32.sh";
    QTest::newRow("STM32, 64bit") << "STM32/" << true << "Setup64.sh";
    QTest::newRow("other driver") << "FTDI/" << false << "Setup32.sh";
}

void InstallMenuRun::UsbButtonRunsTheCheckedArchitecture()
{
    QFETCH(QString, folder);
    QFETCH(bool, check64);
    QFETCH(QString, expected);
    Medium medium;
    // Both installers are recorders, so starting the wrong one leaves a trace that the last check
    // finds.
    medium.WriteRecorder(folder + "Setup32.sh");
    medium.WriteRecorder(folder + "Setup64.sh");
    medium.WriteIni(IniText({"[FILE]", "USB_PATH=" + medium.Path(folder).toUtf8(), "USB_FILE32=Setup32.sh",
                             "USB_FILE64=Setup64.sh"}));
    TfrmMain menu(medium.ProgramPath());
    menu.show();
    if (check64)
        QTest::mouseClick(menu.rb64, Qt::LeftButton);
    // With check64 false this confirms that 32-bit is the state without a click; with true, that
    // the click reached the radio button.
    QCOMPARE(menu.rb64->isChecked(), check64);
    QTest::mouseClick(menu.btnUSB, Qt::LeftButton);
    QVERIFY(menu.btnUSB->isEnabled());
    QVERIFY(medium.RecordedArguments(folder + expected));
    // The installer that must not have run: Setup64.sh when Setup32.sh is expected, and the other
    // way round.
    const QString other = expected == "Setup32.sh" ? "Setup64.sh" : "Setup32.sh";
    QVERIFY(!medium.RecordedArguments(folder + other));
}

void InstallMenuRun::DocumentsButtonOpensTheFolder_data()
{
    QTest::addColumn<bool>("configurationMode");
    QTest::newRow("normal") << false;
    QTest::newRow("configuration mode") << true;
}

void InstallMenuRun::DocumentsButtonOpensTheFolder()
{
    QFETCH(bool, configurationMode);
    Medium medium;
    // The desktop's opener, found on the search path like the real one.
    medium.WriteRecorder("bin/xdg-open");
    const QByteArray oldPath = qgetenv("PATH");
    // The recorder's folder goes in front, so it is found before a real xdg-open. The old path
    // stays behind it for the tools a script may need. It has to be set before the click, because
    // the started program inherits it.
    qputenv("PATH", medium.Path("bin").toUtf8() + ':' + oldPath);
    // The folder is not created. The recorder notes just the argument, which has to arrive as one
    // piece despite its spaces and shell characters.
    const QString docPath = medium.Path("my docs; $(x) && y/");
    medium.WriteIni(IniText({"[FILE]", "DOC_PATH=" + docPath.toUtf8()}));
    TfrmMain menu(medium.ProgramPath());
    menu.show();
    if (configurationMode)
        QTest::mouseDClick(menu.sBar, Qt::LeftButton);
    // Unlike the driver and application buttons, the documents button does the same in both modes,
    // so both rows share the checks below.
    QCOMPARE(menu.InConfigurationMode(), configurationMode);
    QTest::mouseClick(menu.btnDoc, Qt::LeftButton);
    // Restored before the checks, which may leave the function early, so that later tests find the
    // usual search path.
    qputenv("PATH", oldPath);
    const auto recorded = medium.RecordedArguments("bin/xdg-open");
    QVERIFY(recorded);
    QCOMPARE(*recorded, QStringList{docPath});
}

QTEST_MAIN(InstallMenuRun)
#include "install_menu_run.moc"

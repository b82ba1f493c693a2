// An exception that escapes an event handler of the tool: the window stays,
// the fault is logged, and an unsaved table is written beside its file and
// offered for saving.
#include <QFile>
#include <QTextCursor>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>
#include <utility>

#include "qt/modal_answerer.h"
#include "app/shell/guarded_application.h"
#include "app/shell/main_window.h"
#include "table/table_file.h"
#include "table/table_file_commands.h"

namespace {

// Throws from its event handler, as a faulty slot or handler would.
class Thrower : public QObject {
public:
    // Throws for QEvent::User and passes other events on to QObject, so its ordinary handling
    // still works.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            throw std::out_of_range("basic_string::substr");
        return QObject::event(event);
    }
};

// The port path in the INI names no device, so the window has no real serial port to open. The
// returned program path needs no file behind it.
QString ProgramIn(const QTemporaryDir& dir)
{
    QFile ini(dir.filePath("QMX5.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[COMPORT]\r\nPortName=/nonexistent/port\r\n");
    return dir.filePath("QMX5");
}

// A file that cannot be opened reads as empty, so comparing it with a non-empty table text also
// fails when the file is absent.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class FaultGuardTest : public QObject {
    Q_OBJECT

private slots:
    void unsavedTableIsCopiedBesideItsFileAndOfferedForSaving()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.show();
        // The cast holds because main() builds a GuardedApplication as the application object.
        auto& app = *static_cast<GuardedApplication*>(QCoreApplication::instance());
        app.SetFaultHandler([&window](const QString& what) { window.RecoverFromFault(what); });
        qmx5::Tool& tool = window.tool();
        // Saving first gives the table a file name for the copy to follow; the two cells entered
        // afterwards make it modified again.
        QVERIFY(tool.SaveTable(dir.filePath("remote.Csv").toStdString(), qmx5::kTableFileDialogFilter));
        tool.EnterCell(qmx5::ColCarry, 1, "380");
        tool.EnterCell(qmx5::ColComments, 1, "POWER");

        ModalAnswerer answerer(QMessageBox::No);
        Thrower thrower;
        // Posted rather than sent: the event loop run by QTRY_COMPARE delivers it, so the
        // exception leaves a handler during event delivery, not inside this function. The queue
        // owns and deletes the event.
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QTRY_COMPARE(answerer.texts.size(), 1);

        const QString copy = dir.filePath("remote-recovered.Csv");
        QVERIFY2(answerer.texts[0].contains(copy), qPrintable(answerer.texts[0]));
        // The copy has to hold the current table, including the 380 and POWER that were entered
        // after the save.
        QCOMPARE(Contents(copy), QByteArray::fromStdString(qmx5::TableFileText(tool.Table())));
        QVERIFY(window.memoRecv->toPlainText().contains("basic_string::substr"));
        QVERIFY(window.isVisible());
        // The offer was declined, and writing the copy does not count as saving.
        QVERIFY(tool.Document().Modified());

        // A second fault never replaces the first copy.
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QTRY_COMPARE(answerer.texts.size(), 2);
        QVERIFY(QFile::exists(dir.filePath("remote-recovered-2.Csv")));
        // The handler refers to the local window, so it is cleared while the window still exists.
        app.SetFaultHandler({});
    }

    // The double click that used to end the program: a log entry whose
    // fields hold a comma where a key was expected.
    void doubleClickOnAnEntryWithAnEmptyFieldFillsTheSendBox()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // In the first case the empty second field gives "d:", "xyz" loses the two characters
        // where a key would stand and gives "f:z", and "qq" is dropped.
        const std::pair<QString, QString> cases[] = {{"m:a,,xyz,qq", "Tm:a,d:,f:z"}, {"m:b,,", "Tm:b,d:,f:"}};
        for (const auto& [entry, command] : cases) {
            window.tool().Log(entry.toStdString());
            QTextCursor at(window.memoRecv->document());
            // Takes the latest occurrence and goes two characters in, past "m:", so the click
            // lands inside the entry just logged.
            at.setPosition(static_cast<int>(window.memoRecv->toPlainText().lastIndexOf(entry)) + 2);
            const QPoint point = window.memoRecv->cursorRect(at).center();
            QTest::mouseDClick(window.memoRecv->viewport(), Qt::LeftButton, {}, point);
            QTRY_COMPARE(window.cmbSendText->currentText(), command);
        }
        QVERIFY(window.isVisible());
        QVERIFY(!window.memoRecv->toPlainText().contains("内部エラー"));
    }

    void savedTableIsLeftAloneAndOnlyTheFaultIsLogged()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        auto& app = *static_cast<GuardedApplication*>(QCoreApplication::instance());
        app.SetFaultHandler([&window](const QString& what) { window.RecoverFromFault(what); });
        QVERIFY(window.tool().SaveTable(dir.filePath("remote.Csv").toStdString(), qmx5::kTableFileDialogFilter));

        ModalAnswerer answerer(QMessageBox::No);
        Thrower thrower;
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        // Waiting for the log entry comes first: before the fault is handled, the two checks for
        // absence would pass without proving anything.
        QTRY_VERIFY(window.memoRecv->toPlainText().contains("basic_string::substr"));
        QVERIFY(answerer.texts.isEmpty());
        QVERIFY(!QFile::exists(dir.filePath("remote-recovered.Csv")));
        app.SetFaultHandler({});
    }
};

// QTEST_MAIN would create a plain QApplication, but the tests cast the application object to
// GuardedApplication.
int main(int argc, char** argv)
{
    GuardedApplication app(argc, argv);
    FaultGuardTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "fault_guard.moc"

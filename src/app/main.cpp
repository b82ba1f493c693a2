// QMX5: the Q-MX5 tool.
#include <QApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMessageBox>
#include <QStandardPaths>

#include "qmx5_version.h"
#include "app/shell/guarded_application.h"
#include "app/shell/main_window.h"
#include "shell/standard_options.h"
#include "app/shell/translations.h"

namespace {

QString InstanceKey()
{
    return "qmx5-tool-" + qEnvironmentVariable("USER", "user");
}

// Asks a running instance to come to the front; true when one answered.
bool RaiseRunningInstance()
{
    QLocalSocket socket;
    socket.connectToServer(InstanceKey());
    if (!socket.waitForConnected(500))
        return false;
    socket.write("raise");
    socket.waitForBytesWritten(500);
    return true;
}

const char* const kUsage =
    "usage: QMX5 [--help] [--version]\n"
    "The Q-MX5 tool: learns remote-control codes with the Q-MX5 infrared board\n"
    "into a learning table, writes the table into the board and updates the\n"
    "board's firmware. One instance runs at a time.\n"
    "\n"
    "Settings: QMX5.ini beside the program when its folder is the user's own and\n"
    "writable (a portable copy); otherwise $XDG_CONFIG_HOME/QMX5/QMX5.ini\n"
    "(~/.config/QMX5/QMX5.ini).\n";

}  // namespace

int main(int argc, char** argv)
{
    if (qmx5::AnswerStandardOptions(argc, argv, {"QMX5", QMX5_VERSION, kUsage}))
        return 0;
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(TfrmMain::kTitle);
    InstallJapaneseTranslations(app);

    QLockFile lock(QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation)).filePath(InstanceKey() + ".lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(100)) {
        RaiseRunningInstance();
        return 0;
    }
    try {
        TfrmMain window(QApplication::applicationFilePath());
        app.SetFaultHandler([&window](const QString& what) { window.RecoverFromFault(what); });
        QLocalServer::removeServer(InstanceKey());
        QLocalServer server;
        server.listen(InstanceKey());
        QObject::connect(&server, &QLocalServer::newConnection, &window, [&] {
            while (QLocalSocket* client = server.nextPendingConnection()) {
                client->deleteLater();
                window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
                window.showNormal();
                window.raise();
                window.activateWindow();
            }
        });
        // Only the main window's close ends the run; a box or dialog that
        // closes while the main window is hidden or minimized does not.
        QApplication::setQuitOnLastWindowClosed(false);
        QObject::connect(&window, &TfrmMain::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
        window.show();
        const int result = QApplication::exec();
        app.SetFaultHandler({});
        return result;
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, TfrmMain::kTitle, QString::fromLocal8Bit(e.what()));
        return 1;
    }
}

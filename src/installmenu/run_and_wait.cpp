#include "run_and_wait.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>

namespace qmx5::installmenu {

ProcessCommand ParseCommandLine(const QString& commandLine)
{
    if (QFileInfo(commandLine).isFile())
        return {commandLine, {}};
    QStringList words = QProcess::splitCommand(commandLine);
    if (words.isEmpty())
        return {};
    const QString program = words.takeFirst();
    return {program, words};
}

ProcessCommand DocumentsCommand(const QString& docPath)
{
#ifdef Q_OS_WIN
    return {"explorer.exe", {}, docPath};
#else
    return {"xdg-open", {docPath}};
#endif
}

bool RunAndWait(const ProcessCommand& command, QWidget* parent)
{
    // Paints run (the clicked button shows disabled), clicks wait: no second
    // program starts inside this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QProcess process;
    process.setProgram(command.Program);
    process.setArguments(command.Arguments);
#ifdef Q_OS_WIN
    process.setNativeArguments(command.NativeArguments);
#endif
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start();
    if (!process.waitForStarted(-1)) {
        QMessageBox box(QMessageBox::Warning, "Warnning", "Can't Process Start!", QMessageBox::Ok, parent);
        box.exec();
        return false;
    }
    process.waitForFinished(-1);
    return true;
}

}  // namespace qmx5::installmenu

#pragma once
// Starting another program from the menu and waiting for it to end. A command
// is a program and its arguments, started directly and never through a shell,
// so a path from the INI file runs nothing but the program it names.
#include <QString>
#include <QStringList>

class QWidget;

namespace qmx5::installmenu {

struct ProcessCommand {
    QString Program;
    QStringList Arguments;
#ifdef Q_OS_WIN
    QString NativeArguments;  // appended to the Windows command line as it stands
#endif
};

// A command line that names an existing file as a whole (a path with blanks)
// is that program without arguments; any other is split at blanks, with
// double quotes grouping.
ProcessCommand ParseCommandLine(const QString& commandLine);

// The file manager showing `docPath`: "explorer.exe " + docPath on Windows,
// the desktop's opener "xdg-open" with docPath as its one argument elsewhere.
ProcessCommand DocumentsCommand(const QString& docPath);

// Lets pending paint events run, starts the command and waits without a time
// limit until it ends. A command that cannot start shows "Can't Process
// Start!" over `parent` and gives false.
bool RunAndWait(const ProcessCommand& command, QWidget* parent);

}  // namespace qmx5::installmenu

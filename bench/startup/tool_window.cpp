// The tool's start-up as its main program does it: the application, the
// main window for a program folder, shown; measured at its first paint.
//
//   qmx5_startup_tool PROGRAM_FOLDER
#include <QApplication>
#include <QDir>

#include "first_shown.h"
#include "app/shell/main_window.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(TfrmMain::kTitle);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    TfrmMain window(QDir(folder).filePath("QMX5"));
    new FirstShown(&window);
    window.show();
    return QApplication::exec();
}

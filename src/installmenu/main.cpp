// zqmSetupMenu: the install menu started from the distribution medium.
#include "frm_main.h"

#include <QApplication>

#include "qmx5_version.h"
#include "shell/standard_options.h"

namespace {

const char* const kUsage =
    "usage: zqmSetupMenu [--help] [--version]\n"
    "The install menu of the Q-MX5 distribution medium: runs the USB serial\n"
    "driver's installer and the tool's setup program, and opens the documents\n"
    "folder, as zqmSetupMenu.ini beside the program says. The menu belongs on\n"
    "the medium beside that file, which it reads and, in its configuration mode,\n"
    "writes there.\n";

}  // namespace

int main(int argc, char** argv)
{
    if (qmx5::AnswerStandardOptions(argc, argv, {"zqmSetupMenu", QMX5_VERSION, kUsage}))
        return 0;
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(qmx5::installmenu::ApplicationTitle);
    qmx5::installmenu::TfrmMain frmMain(QApplication::applicationFilePath());
    frmMain.show();
    return app.exec();
}

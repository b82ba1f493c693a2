// zqmSetupMenu: the install menu started from the distribution medium.
#include "frm_main.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(qmx5::installmenu::ApplicationTitle);
    qmx5::installmenu::TfrmMain frmMain(QApplication::applicationFilePath());
    frmMain.show();
    return app.exec();
}

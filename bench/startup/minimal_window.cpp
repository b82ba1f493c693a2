// The floor for the tool's start-up: a Qt Widgets main window with a menu
// and a table, built with the same Qt, shown and measured as the tool is.
// Its menu and status texts are Japanese, as the tool's first screen is:
// showing them needs a fallback font for Japanese, a cost of the text and
// not of the tool, so the floor pays it too. It opens as large as the tool
// does, three quarters of the screen, so both paint as many pixels.
#include <QApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTableWidget>

#include "first_shown.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QString::fromUtf8("ﾌｧｲﾙ (&File)"));
    file->addAction(QString::fromUtf8("ﾌｧｲﾙを開く (&Open)"));
    file->addAction(QString::fromUtf8("ﾌｧｲﾙに保存 (&Save)"));
    file->addAction(QString::fromUtf8("終了 (&Quit)"), &app, &QApplication::quit);
    window.menuBar()->addMenu(QString::fromUtf8("ﾍﾙﾌﾟ (&Help)"));
    auto* table = new QTableWidget(250, 5, &window);
    table->setHorizontalHeaderLabels({"No.", "Carry", "Frames", "Comments", "Result"});
    for (int row = 0; row < 250; ++row)
        table->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
    window.setCentralWidget(table);
    window.statusBar()->showMessage(QString::fromUtf8("準備完了"));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window.resize(screen.width() * 3 / 4, screen.height() * 3 / 4);
    new FirstShown(&window);
    window.show();
    return QApplication::exec();
}

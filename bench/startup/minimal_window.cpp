// The floor for the tool's start-up: a Qt Widgets main window with a menu
// and a table, built with the same Qt, shown and measured as the tool is.
#include <QApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QTableWidget>

#include "first_shown.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu("File");
    file->addAction("Open");
    file->addAction("Save");
    file->addAction("Quit", &app, &QApplication::quit);
    auto* table = new QTableWidget(250, 6, &window);
    for (int row = 0; row < 250; ++row)
        table->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
    window.setCentralWidget(table);
    window.statusBar()->showMessage("ready");
    window.resize(800, 600);
    new FirstShown(&window);
    window.show();
    return QApplication::exec();
}

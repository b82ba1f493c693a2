// The main window exports the rows the user selects with the mouse and the
// keyboard (a click, Shift+click, Ctrl+click, a drag), under the name typed
// with the format's extension added; the import dialog's first filter takes
// every file export writes.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include "tool/code_import.h"
#include "exchange/exchange_format.h"
#include "qt/file_dialog_answerer.h"
#include "qt/modal_answerer.h"
#include "app/shell/main_window.h"

namespace {

QString ProgramIn(const QTemporaryDir& dir)
{
    QFile ini(dir.filePath("QMX5.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[COMPORT]\r\nPortName=/nonexistent/port\r\n");
    return dir.filePath("QMX5");
}

// Rows 1 to 6 hold codes named "k1" to "k6".
void FillRows(qmx5::Tool& tool)
{
    std::string text;
    for (int i = 1; i <= 6; ++i) {
        char words[48];
        std::snprintf(words, sizeof words, "\t0000 006D 0000 0001 0020 %04X\n", 0x40 + 0x10 * i);
        text += "k" + std::to_string(i) + words;
    }
    tool.MoveToRow(1);
    tool.PutRenderedCodes(qmx5::ReadCodes(text).Codes);
}

QPoint CellCentre(QTableView* grid, int row, int column)
{
    return grid->visualRect(grid->model()->index(row - 1, column)).center();
}

// The names of the codes in an exported file.
QStringList NamesIn(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no file %1)").arg(path)};
    const QByteArray bytes = file.readAll();
    QStringList names;
    for (const qmx5::ImportedCode& code : qmx5::ReadCodes(std::string_view(bytes.constData(), bytes.size())).Codes)
        names << QString::fromStdString(code.Name);
    return names;
}

// Exports the selection through the File menu's item and its dialog.
void ExportSelection(TfrmMain& window, const QString& filter, const QString& path)
{
    AnswerFileDialog(filter, path);
    auto* item = window.findChild<QAction*>("mmExportSelection");
    QVERIFY(item != nullptr && item->isEnabled());
    item->trigger();
}

}  // namespace

class ExchangeSelection : public QObject {
    Q_OBJECT

private slots:
    void ShiftCtrlAndDragSelectTheRowsThatAreExported()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        FillRows(window.tool());
        auto* grid = window.findChild<QTableView*>("sGrid");
        QVERIFY(grid != nullptr);
        QWidget* cells = grid->viewport();
        ModalAnswerer answerer;

        // Row 2, Shift to row 4, Ctrl on row 6.
        QTest::mouseClick(cells, Qt::LeftButton, Qt::NoModifier, CellCentre(grid, 2, 1));
        QTest::mouseClick(cells, Qt::LeftButton, Qt::ShiftModifier, CellCentre(grid, 4, 1));
        QTest::mouseClick(cells, Qt::LeftButton, Qt::ControlModifier, CellCentre(grid, 6, 1));
        ExportSelection(window, "Pronto Hex (*.txt *.hex)", dir.filePath("chosen"));
        QCOMPARE(NamesIn(dir.filePath("chosen.txt")), (QStringList{"k2", "k3", "k4", "k6"}));
        QVERIFY(!QFile::exists(dir.filePath("chosen")));
        QVERIFY2(answerer.texts.value(0).contains("chosen.txt に 4 件"), qPrintable(answerer.texts.value(0)));

        // A drag from row 1 to row 3 in the Comments column.
        QTest::mousePress(cells, Qt::LeftButton, Qt::NoModifier, CellCentre(grid, 1, 3));
        QTest::mouseMove(cells, CellCentre(grid, 2, 3));
        QTest::mouseMove(cells, CellCentre(grid, 3, 3));
        QTest::mouseRelease(cells, Qt::LeftButton, Qt::NoModifier, CellCentre(grid, 3, 3));
        ExportSelection(window, "Flipper IR (*.ir)", dir.filePath("dragged"));
        QCOMPARE(NamesIn(dir.filePath("dragged.ir")), (QStringList{"k1", "k2", "k3"}));

        // Shift with the arrow keys from the cursor on row 5.
        QTest::mouseClick(cells, Qt::LeftButton, Qt::NoModifier, CellCentre(grid, 5, 1));
        QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
        ExportSelection(window, "LIRC (*.lircd.conf *.conf)", dir.filePath("keys"));
        QCOMPARE(NamesIn(dir.filePath("keys.lircd.conf")).size(), 2);

        // The import dialog's first filter shows every file written above.
        QStringList filters;
        AnswerNext<QFileDialog>([&](QFileDialog* dialog) {
            filters = dialog->nameFilters();
            dialog->reject();
        });
        window.findChild<QAction*>("mmImport")->trigger();
        QVERIFY(!filters.isEmpty());
        const QStringList patterns = filters.front().section('(', 1).chopped(1).split(' ');
        for (const QString& written : {"chosen.txt", "dragged.ir", "keys.lircd.conf"})
            QVERIFY2(QDir::match(patterns, written), qPrintable(filters.front()));
    }
};

QTEST_MAIN(ExchangeSelection)
#include "exchange_selection.moc"

// Typing into the learning table's cells from the keyboard: a character the
// table file cannot hold keeps the editor open with the whole typed text.
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "qt/modal_answerer.h"
#include "app/shell/main_window.h"
#include "table/table_file_commands.h"

class CellEdit : public QObject {
    Q_OBJECT

    static QString ProgramIn(const QTemporaryDir& dir)
    {
        QFile ini(dir.filePath("QMX5.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[COMPORT]\r\nPortName=/nonexistent/port\r\n");
        return dir.filePath("QMX5");
    }

    // Key presses carrying each character as its text, as a keyboard layout
    // delivers letters that have no key code of their own.
    static void Type(const QString& text)
    {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), Qt::NoModifier);
    }

private slots:
    void aCharacterTheFileCannotHoldKeepsTheEditorOpenWithTheText()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const qmx5::LearnTable& table = window.tool().Table();
        window.tool().EnterCell(qmx5::ColComments, 3, "old");
        QVERIFY(window.tool().SaveTable(dir.filePath("t.csv").toStdString(), qmx5::kTableFileDialogFilter));

        // Comments of row 3, opened with F2 and typed over.
        const QModelIndex cell = window.sGrid->model()->index(2, qmx5::ColComments);
        window.sGrid->setFocus();
        window.sGrid->setCurrentIndex(cell);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        // "电" (simplified) has no Shift-JIS code; the rest of the text has.
        const QString typed = QString::fromUtf8("TV 电源 ON");
        Type(typed);

        ModalAnswerer answerer;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(answerer.texts.size(), 1);
        QVERIFY2(answerer.texts[0].contains(QString::fromUtf8("电")), qPrintable(answerer.texts[0]));
        QVERIFY(!answerer.texts[0].contains(QString::fromUtf8("源")));

        // The box has gone; the window manager hands the window back.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The editor is open again on the same cell, holding the typed text.
        QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QCOMPARE(editor->text(), typed);
        QCOMPARE(window.sGrid->currentIndex(), cell);
        QCOMPARE(QString::fromStdString(table.Cell(qmx5::ColComments, 3)), QString("old"));
        QVERIFY(!window.tool().Document().Modified());

        // Mended, it goes in.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        Type(QString::fromUtf8("TV 電源 ON"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(QString::fromStdString(table.Cell(qmx5::ColComments, 3)), QString::fromUtf8("TV 電源 ON"));
        QVERIFY(window.tool().Document().Modified());
        QCOMPARE(answerer.texts.size(), 1);
    }

    // The Carry column selects whole rows and a typed key does not edit it;
    // the other columns edit the cell typed into. The tool's cursor decides,
    // also when it was moved by the tool rather than by a click.
    void theCarryColumnSelectsRowsTheOthersEditCells()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        qmx5::Tool& tool = window.tool();
        const auto editsOnKey = [&] {
            return window.sGrid->editTriggers().testFlag(QAbstractItemView::AnyKeyPressed);
        };
        window.sGrid->setFocus();

        window.sGrid->setCurrentIndex(window.sGrid->model()->index(4, qmx5::ColComments));
        QCOMPARE(tool.Table().Col(), int(qmx5::ColComments));
        QCOMPARE(window.sGrid->selectionBehavior(), QAbstractItemView::SelectItems);
        QVERIFY(editsOnKey());
        Type("x");
        QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()) == nullptr);

        tool.MoveCursor(qmx5::ColCarry, 7);
        QTRY_COMPARE(window.sGrid->currentIndex().row(), 6);
        QCOMPARE(window.sGrid->selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(!editsOnKey());
        Type("y");
        QVERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()) == nullptr);
        QCOMPARE(QString::fromStdString(tool.Table().Cell(qmx5::ColCarry, 7)), QString());
    }
};

QTEST_MAIN(CellEdit)
#include "cell_edit.moc"

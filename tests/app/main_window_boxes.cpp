// The main window's message boxes: each shows the buttons it asks for, and
// Escape or the close box give the negative answer.
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "app/shell/main_window.h"
#include "table/table_file_commands.h"

namespace {

// Escapes the next message box (or closes it by its close box) and notes
// its buttons.
class BoxEscaper : public QObject {
public:
    // Create it before the call that opens the box, because that call blocks until the box is
    // answered. Polling starts at once and ends with the first box found, so one object answers
    // one box.
    explicit BoxEscaper(bool useCloseBox = false) : useCloseBox_(useCloseBox)
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }

    // Stays empty if no box ever came up, so the tests' check of its size also proves that a box
    // was shown.
    QList<QMessageBox::StandardButton> buttons;
    QString text;

private:
    void Poll()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        timer_.stop();
        // Text and buttons are copied while the box is still open, because the tests look at them
        // after it has closed.
        text = box->text();
        for (QAbstractButton* button : box->buttons())
            buttons << box->standardButton(button);
        if (useCloseBox_)
            box->close();
        else
            QTest::keyClick(box, Qt::Key_Escape);
    }

    bool useCloseBox_;
    QTimer timer_;
};

QString ProgramIn(const QTemporaryDir& dir)
{
    // A port that does not exist keeps the window away from real devices.
    QFile ini(dir.filePath("QMX5.ini"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[COMPORT]\r\nPortName=/nonexistent/port\r\n");
    return dir.filePath("QMX5");
}

QString WriteHeaderlessFile(const QTemporaryDir& dir)
{
    // A readable file without the table header, which makes OpenTable ask before reading it.
    const QString path = dir.filePath("notes.txt");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("just some notes\r\n");
    return path;
}

}  // namespace

// Each test opens a main window on a fresh folder, arms something to answer the coming box, and
// calls the action that shows it. Afterwards it checks the recorded box or the table. Cells
// entered beforehand act as markers: they survive a negative answer and vanish when the file is
// read.
class MainWindowBoxes : public QObject {
    Q_OBJECT

private slots:
    void fileWithoutHeaderAsksOkCancelAndEscapeKeepsTheTable_data()
    {
        QTest::addColumn<bool>("useCloseBox");
        QTest::newRow("Escape") << false;
        QTest::newRow("close box") << true;
    }

    void fileWithoutHeaderAsksOkCancelAndEscapeKeepsTheTable()
    {
        QFETCH(bool, useCloseBox);
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.tool().EnterCell(3, 1, "kept");
        BoxEscaper escaper(useCloseBox);
        // Both ways of dismissing the box count as Cancel: OpenTable returns false and the marker
        // cell keeps its text.
        QVERIFY(!window.OpenTable(WriteHeaderlessFile(dir)));
        QCOMPARE(escaper.buttons.size(), 2);
        QVERIFY(escaper.buttons.contains(QMessageBox::Ok));
        QVERIFY(escaper.buttons.contains(QMessageBox::Cancel));
        QVERIFY(escaper.text.startsWith("Q-MX5のテーブルファイルでは有りません。"));
        QCOMPARE(QString::fromStdString(window.tool().Table().Cell(3, 1)), QString("kept"));
    }

    void fileWithoutHeaderIsReadOnOk()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.tool().EnterCell(3, 1, "dropped");
        // BoxEscaper only gives the negative answer, so Ok is clicked here. The shot fires once,
        // inside the box's event loop, so the box must be open within 50 ms.
        QTimer::singleShot(50, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box != nullptr)
                box->button(QMessageBox::Ok)->click();
        });
        window.OpenTable(WriteHeaderlessFile(dir));
        // Ok lets the file replace the table, so the marker is gone.
        QCOMPARE(QString::fromStdString(window.tool().Table().Cell(3, 1)), QString());
    }

    void escapeAnswersNoToTheNewTableQuestion()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.tool().EnterCell(1, 4, "38.0kHz");
        BoxEscaper escaper;
        // Blocks until the box is answered. Escape counts as No, so no new table is made and the
        // cell below keeps its value.
        window.mmCleateClick();
        QCOMPARE(escaper.buttons.size(), 2);
        QVERIFY(escaper.buttons.contains(QMessageBox::Yes) && escaper.buttons.contains(QMessageBox::No));
        QCOMPARE(QString::fromStdString(window.tool().Table().Cell(1, 4)), QString("38.0kHz"));
    }

    void imageFilterSaveBoxHasOkAndCancel()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        BoxEscaper escaper;
        const QString path = dir.filePath("table.Bmp");
        // The folder is writable, so it is the chosen filter that gets the save refused. After
        // Escape the call returns false and no file is left behind.
        QVERIFY(!window.SaveTable(path, qmx5::kTableFileImageFilter));
        QCOMPARE(escaper.text, QString("選択されたファイル形式では保存出来ません。"));
        QCOMPARE(escaper.buttons.size(), 2);
        QVERIFY(escaper.buttons.contains(QMessageBox::Ok) && escaper.buttons.contains(QMessageBox::Cancel));
        QVERIFY(!QFile::exists(path));
    }

    void escapeClosesALoneOkBox()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        BoxEscaper escaper;
        // With a single button there is no negative answer, so Escape gives Ok as well.
        QCOMPARE(window.MessageBox("text", "確認", qmx5::MsgIcon::Warning, qmx5::MsgButtons::Ok), qmx5::MsgAnswer::Ok);
        QCOMPARE(escaper.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    }
};

QTEST_MAIN(MainWindowBoxes)
#include "main_window_boxes.moc"

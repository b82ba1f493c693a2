// The main window's geometry: at the minimum size and at the start sizes on
// common screens, with every control shown, no control overlaps another or
// is squeezed below its minimum; the table's Comments and Result columns
// follow their two rules; the waveform editor fits a small screen.
#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

#include "qt/sim_process.h"
#include "app/programming/wave_edit_dialog.h"
#include "app/shell/main_window.h"
#include "qt/full_controls.h"
#include "app/shell/scroll_row.h"

namespace {

// A program folder whose settings name a port that is not there.
QString ProgramIn(const QTemporaryDir& dir)
{
    return ProgramOnPort(dir, "/nonexistent/port");
}

QString Name(const QWidget* w)
{
    QString name = w->objectName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        name += " \"" + button->text() + "\"";
    else if (const auto* label = qobject_cast<const QLabel*>(w))
        name += " \"" + label->text() + "\"";
    return QString("%1%2").arg(w->metaObject()->className(), name.isEmpty() ? "" : " " + name);
}

QString Text(const QRect& r)
{
    return QString("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool IsControl(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w)
           || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QProgressBar*>(w);
}

// Scrolled content may reach beyond its viewport; everything else lies
// inside its parent.
bool InScrolledContent(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    return parent != nullptr && qobject_cast<const QScrollArea*>(parent->parentWidget()) != nullptr
           && parent == static_cast<const QScrollArea*>(parent->parentWidget())->viewport();
}

// Every fault found under `parent`: overlapping siblings, a control below its
// minimum size, a child outside its parent.
void CollectFaults(const QWidget* parent, QStringList& faults)
{
    QList<const QWidget*> shown;
    for (const QObject* child : parent->children()) {
        const auto* w = qobject_cast<const QWidget*>(child);
        if (w != nullptr && !w->isWindow() && w->isVisible())
            shown << w;
    }
    for (int i = 0; i < shown.size(); ++i) {
        const QWidget* w = shown[i];
        for (int j = i + 1; j < shown.size(); ++j) {
            if (w->geometry().intersects(shown[j]->geometry()))
                faults << QString("%1 %2 overlaps %3 %4")
                              .arg(Name(w))
                              .arg(Text(w->geometry()), Name(shown[j]),
                                   Text(shown[j]->geometry()));
        }
        const QSize minimum = w->minimumSizeHint();
        // A combo box sizes its own edit line; the combo box itself is checked.
        const bool inCombo = qobject_cast<const QComboBox*>(parent) != nullptr;
        if (IsControl(w) && !inCombo && (w->width() < minimum.width() || w->height() < minimum.height()))
            faults << QString("%1 is %2x%3, needs %4x%5")
                          .arg(Name(w))
                          .arg(w->width())
                          .arg(w->height())
                          .arg(minimum.width())
                          .arg(minimum.height());
        if (!InScrolledContent(w) && !parent->rect().contains(w->geometry()))
            faults << QString("%1 %2 sticks out of %3 %4x%5")
                          .arg(Name(w), Text(w->geometry()), Name(parent))
                          .arg(parent->width())
                          .arg(parent->height());
        CollectFaults(w, faults);
    }
}

}  // namespace

class MainWindowLayout : public QObject {
    Q_OBJECT

private slots:
    void noControlOverlapsOrIsSqueezed_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("minimum") << QSize(500, 400);
        QTest::newRow("start on 1366x768") << QSize(1366 * 3 / 4, 768 * 3 / 4);
        QTest::newRow("start on 1920x1080") << QSize(1920 * 3 / 4, 1080 * 3 / 4);
    }

    void noControlOverlapsOrIsSqueezed()
    {
        QFETCH(QSize, size);
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Every control shown: expert mode, the full stage, the serial
        // decoder's lists and the progress bar of a capture.
        ShowEveryControl(window);
        QCOMPARE(window.tool().Stage(), qmx5::ControlStage::Full);
        QVERIFY(window.cmbSBit->isVisible() && window.cmbTs->isVisible() && window.pgBar->isVisible());
        window.resize(size);
        QTRY_COMPARE(window.size(), size);
        QTest::qWait(50);

        QStringList faults;
        CollectFaults(&window, faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }

    // However narrow the window (the smallest, and the start on 800x600 and
    // 1024x576 screens), with every control of the full stage shown and a
    // capture in progress, the panel's four buttons are whole and in view;
    // the rest of the row scrolls.
    void panelButtonsStayInViewAtEveryWidth_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("minimum") << QSize(500, 400);
        QTest::newRow("start on 800x600") << QSize(800 * 3 / 4, 600 * 3 / 4);
        QTest::newRow("start on 1024x576") << QSize(1024 * 3 / 4, 576 * 3 / 4);
        QTest::newRow("1024x576 filled") << QSize(1024, 540);
    }

    void panelButtonsStayInViewAtEveryWidth()
    {
        QFETCH(QSize, size);
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ShowEveryControl(window);
        window.resize(size);
        QTRY_COMPARE(window.size(), size);
        QTest::qWait(50);
        for (QPushButton* button : {window.btnWaveData, window.btnWavePrint, window.btnWaveSave, window.btnWaveClear}) {
            QVERIFY(button->isVisible());
            // Whole, and not covered: the widget at its centre is the button.
            const QRect inWindow(button->mapTo(&window, QPoint(0, 0)), button->size());
            QVERIFY2(window.rect().contains(inWindow), qPrintable(button->text() + " " + Text(inWindow)));
            QCOMPARE(window.childAt(inWindow.center()), static_cast<QWidget*>(button));
            QVERIFY(button->width() >= button->minimumSizeHint().width());
        }
        // The scrolling part shows its arrows when it is too narrow.
        ScrollRow* row = nullptr;
        for (QWidget* w = window.pgBar; w != nullptr && row == nullptr; w = w->parentWidget())
            row = qobject_cast<ScrollRow*>(w);
        QVERIFY(row != nullptr);
        QVERIFY(!row->isAncestorOf(window.btnWaveClear));
    }

    // At the smallest window the first control row is wider than the window:
    // its arrows bring the last control fully into view.
    void narrowRowScrollsToItsLastControl()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ShowEveryControl(window);
        window.resize(500, 400);
        QTRY_COMPARE(window.size(), QSize(500, 400));
        ScrollRow* row = nullptr;
        for (QWidget* w = window.pgBar; w != nullptr && row == nullptr; w = w->parentWidget())
            row = qobject_cast<ScrollRow*>(w);
        QVERIFY(row != nullptr);
        // The row's last control shown.
        QWidget* last = nullptr;
        for (int i = row->Row()->count() - 1; i >= 0 && last == nullptr; --i) {
            QWidget* w = row->Row()->itemAt(i)->widget();
            if (w != nullptr && w->isVisible())
                last = w;
        }
        QVERIFY(last != nullptr);
        QTRY_VERIFY(row->Overflows());
        // The scroll area's viewport, beside the arrows.
        QWidget* viewport = last->parentWidget()->parentWidget();
        const auto inView = [&] {
            const QRect control(last->mapTo(viewport, QPoint(0, 0)), last->size());
            return viewport->rect().contains(control) && viewport->geometry().right() < row->width();
        };
        QVERIFY(!inView());
        QList<QToolButton*> arrows = row->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(arrows.size(), 2);
        QToolButton* right = arrows[0]->arrowType() == Qt::RightArrow ? arrows[0] : arrows[1];
        for (int i = 0; i < 30 && !inView(); ++i)
            right->click();
        QVERIFY(inView());
        QVERIFY(!right->isEnabled());
        // Wide enough, the arrows go.
        window.resize(1440, 810);
        QTRY_VERIFY(!row->Overflows());
        QVERIFY(inView());
    }

    // A double click on the free part of a control row is one on the panel.
    void doubleClickOnAnEmptyPartOfARowCyclesTheStage()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.resize(1440, 810);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.sBarDblClick();
        // Right of the first row's last control, where its stretch is.
        QWidget* content = window.pnlZoom->parentWidget();
        const QPoint empty(content->width() - 10, content->height() / 2);
        QCOMPARE(content->childAt(empty), nullptr);
        QTest::mouseDClick(content, Qt::LeftButton, {}, empty);
        QCOMPARE(window.tool().Stage(), qmx5::ControlStage::Ranges);
    }

    void commentsAndResultKeepTwoThirdsUntilTheFirstResize()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.resize(600, 450);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The first three columns: 32, 64 and "Frames" (48 or its heading's width).
        const int fixed = 32 + 64 + window.sGrid->columnWidth(2) + 27;
        const int r = 600 - fixed;
        QCOMPARE(window.sGrid->columnWidth(3), r - r / 3);
        QCOMPARE(window.sGrid->columnWidth(4), r / 3);
        window.resize(800, 500);
        // One quarter and three quarters.
        const int wider = 800 - fixed;
        QTRY_COMPARE(window.sGrid->columnWidth(3), wider / 4);
        QCOMPARE(window.sGrid->columnWidth(4), wider - wider / 4);
    }

    void theFramesHeadingIsWhole()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QHeaderView* header = window.sGrid->horizontalHeader();
        QCOMPARE(window.sGrid->model()->headerData(2, Qt::Horizontal).toString(), QString("Frames"));
        QVERIFY2(window.sGrid->columnWidth(2) >= header->sectionSizeHint(2),
                 qPrintable(QString("%1 < %2").arg(window.sGrid->columnWidth(2)).arg(header->sectionSizeHint(2))));
        QVERIFY(window.sGrid->columnWidth(2) >= 48);
    }

    void startSizeKeepsTheCreationRule()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        const int r = window.width() - 32 - 64 - window.sGrid->columnWidth(2) - 27;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.sGrid->columnWidth(3), r - r / 3);
        QCOMPARE(window.sGrid->columnWidth(4), r / 3);
    }

    void waveEditorFitsASmallScreenWithAllColumns_data()
    {
        QTest::addColumn<int>("symbols");
        QTest::newRow("no code") << 0;
        QTest::newRow("short code") << 23;
        QTest::newRow("longest code") << qmx5::kRecordData;
    }

    void waveEditorFitsASmallScreenWithAllColumns()
    {
        QFETCH(int, symbols);
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        qmx5::CodeRecord record;
        record.Carrier = 380;
        record.DataSize = symbols;
        for (int i = 0; i < 16; ++i) {
            record.PatternHigh[i] = 99999;
            record.PatternWidth[i] = 999999;
        }
        window.tool().StoreRecord(1, record);
        window.tool().MoveCursor(1, 1);
        TfrmWaveEdit* editor = window.frmWaveEdit();
        editor->ppWaveEditClick(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        QTest::qWait(50);

        // Room on a 1366x768 screen for the window's frame and a task bar.
        QVERIFY2(editor->width() <= 1366 - 16 && editor->height() <= 768 - 80,
                 qPrintable(QString("%1x%2").arg(editor->width()).arg(editor->height())));
        QTableWidget* grid = editor->sGrid;
        QVERIFY2(grid->horizontalHeader()->length() <= grid->viewport()->width(),
                 qPrintable(QString("columns %1 in %2").arg(grid->horizontalHeader()->length()).arg(grid->viewport()->width())));
        QVERIFY2(grid->verticalHeader()->length() <= grid->viewport()->height(),
                 qPrintable(QString("rows %1 in %2").arg(grid->verticalHeader()->length()).arg(grid->viewport()->height())));
        // The widest cells are whole.
        const QFontMetrics metrics(grid->font());
        QVERIFY(grid->columnWidth(1) >= metrics.horizontalAdvance("99999"));
        QVERIFY(grid->columnWidth(2) >= metrics.horizontalAdvance("999999"));
        QStringList faults;
        CollectFaults(editor, faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
        editor->hide();
    }
};

QTEST_MAIN(MainWindowLayout)
#include "main_window_layout.moc"

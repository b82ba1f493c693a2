// Every control the user sees says what it does when the mouse rests on it:
// the main window with all its controls shown, its File menu, and the
// waveform editor and the firmware dialog.
#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "qt/sim_process.h"
#include "core/fakes.h"
#include "link/clock.h"
#include "app/programming/rom_dialog.h"
#include "app/programming/wave_edit_dialog.h"
#include "app/shell/main_window.h"
#include "qt/full_controls.h"

namespace {

// A program folder whose settings name a port that is not there.
QString ProgramIn(const QTemporaryDir& dir)
{
    return ProgramOnPort(dir, "/nonexistent/port");
}

// Tells which widgets must have a tip: buttons, combo boxes, line edits that stand alone and
// labels with a frame. All other widgets, such as group boxes or plain captions, pass without one.
bool NeedsTip(const QWidget* w)
{
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QComboBox*>(w))
        return true;
    // A combo box's own edit line shows the combo box's tip.
    if (qobject_cast<const QLineEdit*>(w))
        return qobject_cast<const QComboBox*>(w->parentWidget()) == nullptr;
    // A label without a frame is taken as plain text; one with a frame counts as a control.
    const auto* label = qobject_cast<const QLabel*>(w);
    return label != nullptr && label->frameShape() != QFrame::NoFrame;
}

// Gives one line for each visible control without a tip, so an empty list means the window passes.
// The window itself is not looked at, only the widgets inside it. Hidden ones are skipped, so the
// caller has to show them first.
QStringList Untipped(const QWidget* window)
{
    QStringList missing;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        // A tip made only of spaces counts as missing.
        if (w->isVisible() && NeedsTip(w) && w->toolTip().trimmed().isEmpty()) {
            QString text;
            // The caption helps to find a button that has no object name.
            if (const auto* button = qobject_cast<const QAbstractButton*>(w))
                text = button->text();
            missing << QString("%1 %2 \"%3\"").arg(w->metaObject()->className(), w->objectName(), text);
        }
    }
    return missing;
}

}  // namespace

class MainWindowTooltips : public QObject {
    Q_OBJECT

private slots:
    void everyShownControlOfTheWindowHasATip()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Controls that stay hidden would be skipped by Untipped() and never be checked.
        ShowEveryControl(window);
        const QStringList missing = Untipped(&window);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join("\n")));
    }

    void hiddenGesturesAreNamed()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        QCOMPARE(window.sBar->toolTip(), QString("ダブルクリック: エキスパートモード切替"));
        QVERIFY(window.pnlCont->toolTip().contains("ダブルクリック"));
        QVERIFY(window.pnlCont->toolTip().contains("エキスパートモード"));
    }

    void everyFileMenuItemHasATip()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        // Qt menus do not show the tips of their items unless this is switched on.
        QVERIFY(window.fileMenu()->toolTipsVisible());
        for (const QAction* action : window.fileMenu()->actions()) {
            // An action without a tip of its own gives back its text without the & mark: "&Open"
            // would give "Open". A tip equal to that therefore counts as none.
            if (!action->isSeparator())
                QVERIFY2(action->toolTip() != QString(action->text()).remove('&'), qPrintable(action->text()));
        }
    }

    void dialogControlsHaveTips()
    {
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The click handler is what brings the editor up; nothing else here shows it.
        window.frmWaveEdit()->ppWaveEditClick(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(window.frmWaveEdit()));
        QStringList missing = Untipped(window.frmWaveEdit());
        window.frmWaveEdit()->hide();

        qmx5::testing::FakePort port;
        qmx5::testing::RecordingView view;
        qmx5::SteadyClock clock;
        qmx5::Tool tool(view, port, clock);
        TfrmRom rom(tool, clock);
        // Opens the rows with the file names, which would otherwise be hidden and go unchecked.
        rom.sBarDblClick();
        rom.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rom));
        // Both windows add to one list, so a failure names the controls of both at once.
        missing << Untipped(&rom);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join("\n")));
    }
};

QTEST_MAIN(MainWindowTooltips)
#include "main_window_tooltips.moc"

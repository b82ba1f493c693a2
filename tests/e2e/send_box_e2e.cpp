// The send box driven from the keyboard against qmx5-sim: Enter in the box
// moves to "Q-MXに送信", and every Enter on that button sends the line.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "qt/sim_process.h"
#include "app/shell/main_window.h"

class SendBoxE2e : public QObject {
    Q_OBJECT

private slots:
    void enterMovesToTheButtonAndEnterThereSends()
    {
        SimProcess sim;
        QVERIFY(!sim.path.isEmpty());
        QTemporaryDir dir;
        TfrmMain window(ProgramOnPort(dir, sim.path));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTRY_VERIFY(sim.Output().contains("< Mode?\n"));

        // Keys go where the keyboard sends them: to the focused widget.
        window.cmbSendText->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), "Tp:1010");
        QCOMPARE(window.cmbSendText->currentText(), QString("Tp:1010"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(window.btnSend));
        QCOMPARE(window.cmbSendText->count(), 1);
        // The Enter in the box itself sends nothing.
        QTest::qWait(300);
        QVERIFY(!sim.Output().contains("< Tp:1010\n"));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTRY_COMPARE(sim.Output().count("< Tp:1010\n"), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QTRY_COMPARE(sim.Output().count("< Tp:1010\n"), 2);
        QCOMPARE(window.cmbSendText->count(), 1);
    }
};

QTEST_MAIN(SendBoxE2e)
#include "send_box_e2e.moc"

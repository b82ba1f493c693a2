// The read-back of the board's slots from its button, against qmx5-sim:
// it can be stopped, says how far it got, and keeps the replies apart from
// the receive log.
#include <QTemporaryDir>
#include <QTest>

#include "app/programming/read_back_window.h"
#include "qt/modal_answerer.h"
#include "qt/sim_process.h"
#include "app/shell/main_window.h"

class ReadBackE2e : public QObject {
    Q_OBJECT

private slots:
    void stoppedReadBackReportsAndKeepsTheReplies()
    {
        SimProcess sim;
        QVERIFY(!sim.path.isEmpty());
        QTemporaryDir dir;
        TfrmMain window(ProgramOnPort(dir, sim.path));
        window.show();
        QTRY_VERIFY(window.memoRecv->toPlainText().startsWith("Q-MX5 "));
        // The button shows in the full stage of the expert mode.
        window.sBarDblClick();
        window.pnlContDblClick();
        window.pnlContDblClick();
        QVERIFY(window.btnTableLoad->isVisible());

        ModalAnswerer yes(QMessageBox::Yes);
        QTest::mouseClick(window.btnTableLoad, Qt::LeftButton);
        QVERIFY(window.tool().ReadBackRunning());
        QCOMPARE(window.btnTableLoad->text(), QString("読込み中止"));
        QTRY_VERIFY_WITH_TIMEOUT(window.tool().ReadBackSlot() >= 3, 5000);
        QTest::mouseClick(window.btnTableLoad, Qt::LeftButton);

        QVERIFY(!window.tool().ReadBackRunning());
        QCOMPARE(window.btnTableLoad->text(), QString("Q-MX読込み"));
        // Stopped, and counted as far as the board answered.
        const QString panel = QString::fromStdString(window.StatusPanel(3));
        QVERIFY2(panel.startsWith("読込み中止 2/250") || panel.startsWith("読込み中止 3/250"), qPrintable(panel));
        QTRY_VERIFY(window.frmReadBack()->isVisible());
        const QString replies = window.frmReadBack()->memoReplies->toPlainText();
        QVERIFY2(replies.contains("Twl:001") && replies.contains("Twl:002"), qPrintable(replies));
        // Saved where the user says.
        const QString saved = dir.filePath("replies.txt");
        QVERIFY(window.frmReadBack()->SaveTo(saved));
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()).trimmed(), replies.trimmed());
    }
};

QTEST_MAIN(ReadBackE2e)
#include "read_back_e2e.moc"

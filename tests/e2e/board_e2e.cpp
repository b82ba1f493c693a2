// Driving the simulated board from the main window: a fire test, a table
// written into the board's slots, and a table kept in its file across a
// restart of the tool.
#include <QTemporaryDir>
#include <QTest>

#include "app/programming/table_write_dialog.h"
#include "qt/modal_answerer.h"
#include "qt/sim_process.h"
#include "app/shell/main_window.h"

// Runs the main window against a simulated board process, joined by the port name that is written
// into a scratch settings file. Each test first learns three captures into rows 1 to 3, then acts
// on the window and judges the result by the simulator's output, the window's own widgets, or a
// second window opened on the same folder. The output is a growing log in which lines received
// from the tool start with "< ", so waits and offsets into it decide what a check really sees.
class BoardE2e : public QObject {
    Q_OBJECT

    static QString ProgramIn(const QTemporaryDir& dir, const QString& port)
    {
        QFile ini(dir.filePath("QMX5.ini"));
        if (ini.open(QIODevice::WriteOnly | QIODevice::Append))
            ini.write(("[COMPORT]\r\nPortName=" + port + "\r\n").toUtf8());
        return dir.filePath("QMX5");
    }

    // Learns the three shipped captures into rows 1 to 3.
    static bool LearnThree(TfrmMain& window, SimProcess& sim)
    {
        emit window.learnIndicatorClicked();
        // Captures fill the rows in order, so a Carry cell in row 3 means that rows 1 and 2 are
        // filled too.
        if (!QTest::qWaitFor([&] { return !window.tool().Table().Cell(qmx5::ColCarry, 3).empty(); }, 10000))
            return false;
        emit window.learnIndicatorClicked();  // "T": learning off
        // Waiting until "T" is the last line received keeps the traffic of learning out of
        // whatever a test reads next.
        return QTest::qWaitFor([&] { return sim.Output().endsWith("< T\n"); }, 5000);
    }

    static QStringList Data()
    {
        const QString data = QString(QMX5_SOURCE_DIR) + "/data/transcripts/";
        // The order of the files fixes the rows the tests rely on: NEC in 1, SONY12 in 2, KASEIKYO
        // in 3.
        return {"--burst", "--play-once", data + "nec_repeats.txt", data + "sony12_three_frames.txt", data + "kaseikyo_single.txt"};
    }

private slots:
    void fireTestSendsTheRowsFormatLine()
    {
        SimProcess sim(Data());
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir, sim.path));
        QVERIFY(LearnThree(window, sim));
        window.tool().MoveCursor(4, 2);  // the Result column: sent by its format line
        window.ckTp2->setChecked(false);
        // Only output after this offset counts, so lines logged during learning can't satisfy the
        // checks.
        const int before = static_cast<int>(sim.Output().size());
        QTest::mouseClick(window.btnTest, Qt::LeftButton);
        QTRY_VERIFY(sim.Output().mid(before).contains("< Tm:SONY12    ,d:01 15,f:1\n"));
        // Checked without a wait: the Tp line must already be there when the Tm line has arrived.
        QVERIFY(sim.Output().mid(before).contains("< Tp:"));
    }

    void tableWriteStoresEveryLearnedRowInTheBoard()
    {
        SimProcess sim(Data());
        QTemporaryDir dir;
        TfrmMain window(ProgramIn(dir, sim.path));
        QVERIFY(LearnThree(window, sim));
        ModalAnswerer answerer;
        // The dialog is modal: press its execute button once it shows.
        QTimer press;
        // The timer keeps firing inside the dialog's own event loop, where the code after the
        // click on btnTableWrite can't run yet. It stops before it clicks, so events handled
        // during the write can't press the button twice.
        QObject::connect(&press, &QTimer::timeout, [&] {
            if (window.frmTws()->isVisible() && window.frmTws()->btnExecute->isEnabled()) {
                press.stop();
                window.frmTws()->btnExecute->click();
            }
        });
        press.start(20);
        QTest::mouseClick(window.btnTableWrite, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!window.frmTws()->isVisible(), 20000);
        // Copied only after the dialog has closed, so the missing slot 004 is judged on the
        // finished write.
        const QString out = sim.Output();
        for (const char* slot : {"< Tws:001", "< Tws:002", "< Tws:003"})
            QVERIFY2(out.contains(slot), slot);
        QVERIFY(!out.contains("< Tws:004"));  // blank rows are skipped
        QVERIFY(!answerer.texts.isEmpty());
        QCOMPARE(answerer.texts.last(), QString("登録完了しました。  "));

        // The board lists slot 2 back with the lines it stored.
        window.cmbSendText->setEditText("Twl:002");
        QTest::mouseClick(window.btnSend, Qt::LeftButton);
        QTRY_VERIFY(window.memoRecv->toPlainText().contains("Twl:002"));
        QTRY_VERIFY(window.memoRecv->toPlainText().contains("Twc:400"));
    }

    void savedTableIsReopenedAtTheNextStart()
    {
        SimProcess sim(Data());
        QTemporaryDir dir;
        const QString file = dir.filePath("remote.Csv");
        {
            TfrmMain window(ProgramIn(dir, sim.path));
            QVERIFY(LearnThree(window, sim));
            window.tool().EnterCell(qmx5::ColComments, 2, "ﾃﾚﾋﾞ 電源");
            QVERIFY(window.SaveTable(file, 2));
            QCOMPARE(QString::fromStdString(window.StatusPanel(1)), QString());
            window.close();
        }
        // Gets nothing but the program path, so the table's file name has to come from what the
        // first window left on disk. The inner scope has destroyed that window by now.
        TfrmMain again(dir.filePath("QMX5"));
        again.show();
        QTRY_COMPARE(QString::fromStdString(again.tool().Table().Cell(qmx5::ColComments, 2)), QString("ﾃﾚﾋﾞ 電源"));
        QCOMPARE(QString::fromStdString(again.tool().Table().Cell(qmx5::ColResult, 3)),
                 QString("Tm:KASEIKYO   d:0220 8000 3DBD"));
        QCOMPARE(QString::fromStdString(again.StatusPanel(3)), file);
        // The row's record must come back from the file as well, not just its cell texts.
        QVERIFY(again.tool().Table().Record(1).DataSize > 0);
    }
};

QTEST_MAIN(BoardE2e)
#include "board_e2e.moc"

// Learning codes from qmx5-sim row after row, through the real port adapter
// and the main window.
#include <QTemporaryDir>
#include <QTest>

#include "qt/modal_answerer.h"
#include "qt/sim_process.h"
#include "app/shell/main_window.h"

class LearningE2e : public QObject {
    Q_OBJECT

private slots:
    void threeButtonsFillRowsOneToThreeWithAlternatingSlots()
    {
        const QString data = QString(QMX5_SOURCE_DIR) + "/data/transcripts/";
        SimProcess sim({"--play-once", data + "nec_repeats.txt", data + "sony12_three_frames.txt",
                        data + "kaseikyo_single.txt"});
        QVERIFY(!sim.path.isEmpty());
        QTemporaryDir dir;
        QFile ini(dir.filePath("QMX5.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(("[COMPORT]\r\nPortName=" + sim.path + "\r\n").toUtf8());
        ini.close();
        TfrmMain window(dir.filePath("QMX5"));
        QTRY_VERIFY(window.memoRecv->toPlainText().startsWith("Q-MX5 "));
        ModalAnswerer answerer;

        QVERIFY(window.ckCursor->isChecked());
        emit window.learnIndicatorClicked();
        auto& table = window.tool().Table();
        QTRY_VERIFY_WITH_TIMEOUT(!table.Cell(qmx5::ColCarry, 3).empty(), 10000);
        // The fourth "A" finds no button pressed: learning stays on at row 4.
        QTRY_COMPARE(sim.Output().count("< A\n"), 4);
        QCOMPARE(table.Row(), 4);
        QCOMPARE(window.pnlAnalyze->text(), QString("学習 On"));
        QVERIFY(answerer.texts.isEmpty());

        const char* results[] = {"Tm:TOSHIBA    d:40BF 12ED", "Tm:SONY12     d:01 15", "Tm:KASEIKYO   d:0220 8000 3DBD"};
        for (int row = 1; row <= 3; ++row) {
            QCOMPARE(QString::fromStdString(table.Cell(qmx5::ColResult, row)), QString(results[row - 1]));
            QVERIFY(QString::fromStdString(table.Cell(qmx5::ColCarry, row)).endsWith("kHz"));
            QVERIFY(table.Record(row).Carrier > 0);
            QVERIFY(table.Record(row).DataSize > 0);
        }
        QCOMPARE(QString::fromStdString(table.Cell(qmx5::ColFrames, 1)), QString("3"));
        QVERIFY(table.IsEmptyRow(4));
        // Slots alternate: rows 1 and 3 in slot 0, row 2 in slot 1.
        QCOMPARE(window.tool().Wave().Slots[0].SlotRow, 3);
        QCOMPARE(window.tool().Wave().Slots[1].SlotRow, 2);
        QCOMPARE(QString::fromStdString(window.StatusPanel(1)), QString("変更"));

        // Clicking the indicator again ends the learning with "T".
        emit window.learnIndicatorClicked();
        QTRY_VERIFY(sim.Output().endsWith("< T\n"));
        QTRY_COMPARE(window.pnlAnalyze->text(), QString("学習 Off"));
    }
};

QTEST_MAIN(LearningE2e)
#include "learning_e2e.moc"

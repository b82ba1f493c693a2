// Learning from a board that sends its lines at the wire rate while the
// user leaves the tool's boxes open: what arrives meanwhile is handled as
// soon as the box closes, and nothing waits for the board to send more.
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include "qt/sim_process.h"
#include "app/shell/main_window.h"
#include "app/shell/notice_dialog.h"

namespace {

// Closes every modal box a second after it opened, as a user who reads it
// first; records the texts.
class SlowUser : public QObject {
public:
    explicit SlowUser(int readMs = 1000) : readMs_(readMs)
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    QStringList texts;

private:
    void Poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != seen_) {
            seen_ = modal;
            shownFor_.start();
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                texts << box->text();
            else if (auto* notice = qobject_cast<TfrmMsgBox*>(modal))
                texts << notice->lblMsg->text();
            return;
        }
        if (modal == nullptr || shownFor_.elapsed() < readMs_)
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            box->buttons().value(0)->click();
        else if (auto* notice = qobject_cast<TfrmMsgBox*>(modal))
            notice->btnOk->click();
    }

    int readMs_;
    QWidget* seen_ = nullptr;
    QElapsedTimer shownFor_;
    QTimer timer_;
};

// A capture of seventeen different pulses ending in a long gap: more
// patterns than a code can hold.
QString SeventeenPatterns(const QTemporaryDir& dir)
{
    QFile file(dir.filePath("seventeen.txt"));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    int high = 100;
    for (int i = 0; i < 17; ++i, high = high * 13 / 10)
        file.write(QString("[%1],%2,%3\n").arg(i, 3, 10, QChar('0')).arg(high, 5, 10, QChar('0'))
                       .arg(i == 16 ? 600000 : 2 * high, 6, 10, QChar('0')).toUtf8());
    file.write("Ave.  Freq:38.0kHz\n");
    return file.fileName();
}

}  // namespace

class PacedLearningE2e : public QObject {
    Q_OBJECT

private slots:
    void withTheNoticeTickedEveryRowIsLearnedWhileTheBoardPaces()
    {
        const QString data = QString(QMX5_SOURCE_DIR) + "/data/transcripts/";
        // A button held long enough to be judged while its capture still
        // arrives, pressed three times.
        const QString nec = data + "nec_repeats.txt";
        SimProcess sim({"--play-once", "--press-delay", "200", nec, nec, nec});
        QVERIFY(!sim.path.isEmpty());
        QTemporaryDir dir;
        TfrmMain window(ProgramOnPort(dir, sim.path));
        QTRY_VERIFY(window.memoRecv->toPlainText().startsWith("Q-MX5 "));
        SlowUser user;
        window.ckLearningMsg->click();
        QVERIFY(window.tool().Controls().ckLearningMsg);

        const qmx5::LearnTable& table = window.tool().Table();
        for (int row = 1; row <= 3; ++row) {
            window.tool().MoveToRow(row);
            emit window.learnIndicatorClicked();
            QTRY_COMPARE_WITH_TIMEOUT(user.texts.size(), row, 15000);
            // The notice opens once the summary has filled the row; "Trans
            // Mode" came while it was open and is handled when it closes,
            // with nothing more from the board.
            QTRY_COMPARE_WITH_TIMEOUT(QString::fromStdString(table.Cell(qmx5::ColResult, row)),
                                      QString("Tm:TOSHIBA    d:40BF 12ED"), 5000);
            QTRY_COMPARE(window.pnlAnalyze->text(), QString("学習 Off"));
            QVERIFY(QApplication::activeModalWidget() == nullptr);
        }
        QCOMPARE(user.texts, QStringList(3, "学習完了しました。\nリモコンのボタンを離して下さい。"));
        QCOMPARE(sim.Output().count("< A\n"), 3);
    }

    void aFailedLearningGoesOnWhenItsWarningIsClosedLate()
    {
        QTemporaryDir scratch;
        SimProcess sim({"--play-once", "--press-delay", "200", SeventeenPatterns(scratch)});
        QVERIFY(!sim.path.isEmpty());
        QTemporaryDir dir;
        TfrmMain window(ProgramOnPort(dir, sim.path));
        QTRY_VERIFY(window.memoRecv->toPlainText().startsWith("Q-MX5 "));
        SlowUser user;

        emit window.learnIndicatorClicked();
        QTRY_COMPARE_WITH_TIMEOUT(user.texts, QStringList{"学習出来ません。"}, 10000);
        // After the box: the summary stores the capture, a change of the
        // table, and the board's "Trans Mode" moves on to row 2 with a new "A".
        QTRY_COMPARE_WITH_TIMEOUT(window.tool().Table().Row(), 2, 5000);
        QCOMPARE(QString::fromStdString(window.tool().Table().Cell(qmx5::ColCarry, 1)), QString("38.0kHz"));
        QVERIFY(window.tool().Document().Modified());
        QTRY_COMPARE(sim.Output().count("< A\n"), 2);
    }

    void expertModeFromTheStatusBarPutsTheDumpIntoTheLog()
    {
        const QString data = QString(QMX5_SOURCE_DIR) + "/data/transcripts/";
        SimProcess sim({"--play-once", "--press-delay", "200", data + "nec_repeats.txt"});
        QVERIFY(!sim.path.isEmpty());
        QTemporaryDir dir;
        TfrmMain window(ProgramOnPort(dir, sim.path));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.memoRecv->toPlainText().startsWith("Q-MX5 "));

        QTest::mouseDClick(window.sBar, Qt::LeftButton);
        QCOMPARE(QString::fromStdString(window.StatusPanel(2)), QString("*"));
        emit window.learnIndicatorClicked();
        QTRY_VERIFY_WITH_TIMEOUT(window.memoRecv->toPlainText().contains("Carry:38.0kHz"), 10000);
    }
};

QTEST_MAIN(PacedLearningE2e)
#include "paced_learning_e2e.moc"

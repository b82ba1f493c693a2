// The cable pulled at random moments of a table write, a read-back and a
// learning, against qmx5-sim, while a user leaves each box open for a random
// while. After every pull the tool must still run with no box left open, show
// the port as off, keep its table, have its write dialog closed, and take up
// a new line again.
//
// QMX5_CABLE_PULLS sets the pulls per scenario and QMX5_CABLE_SEED the seed
// (printed at the start), so that a failed run can be repeated.
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "app/programming/table_write_dialog.h"
#include "qt/sim_process.h"
#include "app/shell/main_window.h"
#include "app/shell/notice_dialog.h"

namespace {

constexpr int kFilledRows = 40;

int EnvInt(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

QString LostLinkText(const QString& port)
{
    return port + " が閉じられました。\n通信設定をやり直して下さい。";
}

// The text of a message box or a notice; empty for any other widget.
QString BoxText(QWidget* widget)
{
    if (auto* box = qobject_cast<QMessageBox*>(widget))
        return box->text();
    if (auto* notice = qobject_cast<TfrmMsgBox*>(widget))
        return notice->lblMsg->text();
    return {};
}

// A user who reads each box for a random while (up to `maxHoldMs`) and then
// answers it: Yes to a question, OK otherwise. Boxes stacked on boxes are
// answered from the top. Records every text and every box opened over
// another.
class RandomUser : public QObject {
public:
    RandomUser(QRandomGenerator& random, int maxHoldMs) : random_(random), maxHoldMs_(maxHoldMs)
    {
        clock_.start();
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }

    QStringList texts;
    // "under ⇒ over" for each box that opened while another was open.
    QStringList stacked;

private:
    struct Shown {
        QPointer<QWidget> box;
        qint64 answerAtMs;
    };

    void Poll()
    {
        shown_.removeIf([](const Shown& s) { return s.box.isNull() || !s.box->isVisible(); });
        QWidget* modal = QApplication::activeModalWidget();
        if (qobject_cast<QMessageBox*>(modal) == nullptr && qobject_cast<TfrmMsgBox*>(modal) == nullptr)
            return;
        const auto top = std::find_if(shown_.begin(), shown_.end(), [modal](const Shown& s) { return s.box == modal; });
        if (top == shown_.end()) {
            texts << BoxText(modal);
            for (const Shown& under : shown_)
                stacked << BoxText(under.box) + " ⇒ " + BoxText(modal);
            // Most boxes are answered soon, some only after more than the
            // second a store waits for its ACK.
            const bool slow = random_.bounded(4) == 0;
            const qint64 holdMs = random_.bounded(maxHoldMs_ + 1) + (slow ? 1100 : 0);
            shown_.push_back({modal, clock_.elapsed() + holdMs});
            return;
        }
        if (clock_.elapsed() < top->answerAtMs)
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            QAbstractButton* button = box->button(QMessageBox::Yes);
            if (button == nullptr)
                button = box->button(QMessageBox::Ok);
            if (button == nullptr)
                button = box->buttons().value(0);
            button->click();
        } else if (auto* notice = qobject_cast<TfrmMsgBox*>(modal)) {
            notice->btnOk->click();
        }
    }

    QRandomGenerator& random_;
    int maxHoldMs_;
    QList<Shown> shown_;
    QElapsedTimer clock_;
    QTimer timer_;
};

// A tool whose settings file lies in a scratch folder.
struct Setup {
    Setup()
    {
        QFile ini(dir.filePath("QMX5.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[COMPORT]\r\nPortName=/nonexistent/port\r\n");
    }
    QString Program() const { return dir.filePath("QMX5"); }
    QTemporaryDir dir;
};

QStringList Transcripts()
{
    const QString data = QString(QMX5_SOURCE_DIR) + "/data/transcripts/";
    return {data + "nec_repeats.txt", data + "sony12_three_frames.txt", data + "kaseikyo_single.txt"};
}

// Points the tool at a new board and opens its line, as the user would
// after plugging the cable in again.
bool Reconnect(TfrmMain& window, const SimProcess& sim)
{
    if (sim.path.isEmpty())
        return false;
    qmx5::Tool& tool = window.tool();
    qmx5::RS232C port = tool.CurrentSettings().Port;
    port.PortName = sim.path.toStdString();
    // As the settings dialog opens it: with open errors reported.
    tool.ReportPortErrors();
    return tool.ApplyPortSettings(port) && QString::fromStdString(window.StatusPanel(0)) == sim.path;
}

// Every row's Carry and Result cells, the part a lost link must not touch.
QStringList TableText(const qmx5::LearnTable& table)
{
    QStringList rows;
    for (int row = 1; row <= qmx5::kTableRows; ++row) {
        if (!table.IsEmptyRow(row))
            rows << QString("%1 %2 %3")
                        .arg(row)
                        .arg(QString::fromStdString(table.Cell(qmx5::ColCarry, row)),
                             QString::fromStdString(table.Cell(qmx5::ColResult, row)));
    }
    return rows;
}

// Learns the three shipped captures at once and copies them down to fill
// the first kFilledRows rows; the line is closed afterwards.
bool FillRows(TfrmMain& window)
{
    QStringList args{"--burst", "--play-once"};
    args << Transcripts();
    SimProcess sim(args);
    if (!Reconnect(window, sim))
        return false;
    const qmx5::LearnTable& table = window.tool().Table();
    emit window.learnIndicatorClicked();
    if (!QTest::qWaitFor([&] { return !table.IsEmptyRow(3); }, 10000))
        return false;
    emit window.learnIndicatorClicked();  // learning off
    if (!QTest::qWaitFor([&] { return sim.Output().endsWith("< T\n"); }, 5000))
        return false;
    window.tool().ClosePort();
    for (int row = 4; row <= kFilledRows; ++row) {
        window.tool().MoveToRow(1 + (row - 1) % 3);
        window.tool().ppCopyClick();
        window.tool().MoveToRow(row);
        window.tool().ppPasteClick();
    }
    return !table.IsEmptyRow(kFilledRows) && table.IsEmptyRow(kFilledRows + 1);
}

}  // namespace

class CablePullE2e : public QObject {
    Q_OBJECT

    quint32 seed_ = 0;
    QRandomGenerator random_;
    int pulls_ = 0;

    // What every pull must leave behind.
    void VerifySettled(TfrmMain& window, const SimProcess& sim, const QStringList& tableBefore)
    {
        const qmx5::Tool& tool = window.tool();
        const QString off = sim.path + ":OFF";
        // The lost link is found when the line reports its error, and the
        // user's boxes close after a while: then all must have settled.
        QTest::qWaitFor([&] {
            return QApplication::activeModalWidget() == nullptr && QString::fromStdString(window.StatusPanel(0)) == off
                   && !tool.ReadBackRunning() && !tool.TableWriteRunning();
        }, 10000);
        QVERIFY2(QApplication::activeModalWidget() == nullptr,
                 qPrintable("a box stayed open: " + BoxText(QApplication::activeModalWidget())));
        QCOMPARE(QString::fromStdString(window.StatusPanel(0)), off);
        QVERIFY(!tool.Link().PortOpen);
        QVERIFY(!window.frmTws()->isVisible());
        QVERIFY(!tool.TableWriteRunning());
        QVERIFY(!tool.ReadBackRunning());
        QCOMPARE(TableText(tool.Table()), tableBefore);
    }

    // The user's boxes after one pull: the lost link reported once, and the
    // end of a table write never on top of it.
    static void VerifyBoxes(const RandomUser& user, const SimProcess& sim)
    {
        qInfo() << "  boxes:" << user.texts << "stacked:" << user.stacked;
        QCOMPARE(user.texts.count(LostLinkText(sim.path)), 1);
        for (const QString& pair : user.stacked)
            QVERIFY2(!pair.startsWith(LostLinkText(sim.path) + " ⇒ "), qPrintable(pair));
    }

    // The cable is pulled `delayMs` from now.
    static void DropAfter(SimProcess& sim, int delayMs, QObject* context)
    {
        QTimer::singleShot(delayMs, context, [&sim] { sim.Drop(); });
    }

private slots:
    void initTestCase()
    {
        seed_ = static_cast<quint32>(EnvInt("QMX5_CABLE_SEED", static_cast<int>(QRandomGenerator::global()->bounded(1 << 30))));
        random_.seed(seed_);
        pulls_ = EnvInt("QMX5_CABLE_PULLS", 10);
        qInfo("cable pulls: QMX5_CABLE_SEED=%u QMX5_CABLE_PULLS=%d", seed_, pulls_);
    }

    void pulledDuringTableWrite()
    {
        Setup setup;
        TfrmMain window(setup.Program());
        window.show();
        QVERIFY(FillRows(window));
        const QStringList filled = TableText(window.tool().Table());
        TfrmTws& dialog = *window.frmTws();

        for (int pull = 0; pull < pulls_; ++pull) {
            // Half the pulls come as a store line arrives, so that its ACK
            // never comes; the others at any moment of the write, which takes
            // about a tenth of a second, or just after its end.
            QStringList args;
            int dropMs = -1;
            if (random_.bounded(2) == 0)
                args << "--drop-on" << QString("Tws:%1").arg(1 + random_.bounded(kFilledRows), 3, 10, QChar('0'));
            else
                dropMs = static_cast<int>(random_.bounded(200));
            qInfo() << "write pull" << pull << args << "drop after" << dropMs << "ms";
            SimProcess sim(args);
            QVERIFY(Reconnect(window, sim));
            RandomUser user(random_, 400);
            QObject context;
            QTimer press;
            QObject::connect(&press, &QTimer::timeout, &context, [&] {
                if (dialog.isVisible() && dialog.btnExecute->isEnabled() && !window.tool().TableWriteRunning()) {
                    press.stop();
                    if (dropMs >= 0)
                        DropAfter(sim, dropMs, &context);
                    dialog.btnExecute->click();
                }
            });
            press.start(5);
            // A dialog the tool never closes is closed here, and fails the run.
            bool stuck = false;
            QTimer::singleShot(20000, &context, [&] {
                if (dialog.isVisible()) {
                    stuck = true;
                    dialog.done(QDialog::Rejected);
                }
            });
            window.btnTableWrite->click();  // returns when the dialog closes
            QVERIFY(!stuck);
            VerifySettled(window, sim, filled);
            VerifyBoxes(user, sim);
            if (QTest::currentTestFailed())
                return;
        }

        // The tool takes up a new line and writes the whole table.
        SimProcess sim;
        QVERIFY(Reconnect(window, sim));
        RandomUser user(random_, 0);
        QTimer press;
        QObject::connect(&press, &QTimer::timeout, &dialog, [&] {
            if (dialog.isVisible() && dialog.btnExecute->isEnabled()) {
                press.stop();
                dialog.btnExecute->click();
            }
        });
        press.start(5);
        window.btnTableWrite->click();
        QCOMPARE(user.texts, QStringList{"登録完了しました。  "});
        QVERIFY(sim.Output().contains(QString("< Tws:%1\n").arg(kFilledRows, 3, 10, QChar('0'))));
    }

    void pulledDuringReadBack()
    {
        Setup setup;
        TfrmMain window(setup.Program());
        window.show();
        QVERIFY(FillRows(window));
        const QStringList filled = TableText(window.tool().Table());
        // Expert mode and the full control stage show the read-back button.
        window.sBarDblClick();
        window.pnlContDblClick();
        window.pnlContDblClick();
        QVERIFY(window.btnTableLoad->isVisible());

        for (int pull = 0; pull < pulls_; ++pull) {
            SimProcess sim;
            QVERIFY(Reconnect(window, sim));
            RandomUser user(random_, 400);
            // Some pulls come while the question is still open.
            const int dropMs = static_cast<int>(random_.bounded(1200));
            qInfo("read-back pull %d: drop after %d ms", pull, dropMs);
            QObject context;
            DropAfter(sim, dropMs, &context);
            window.btnTableLoad->click();  // returns when the question is answered
            QVERIFY(QTest::qWaitFor([&] { return sim.Output().contains("line dropped"); }, 5000));
            VerifySettled(window, sim, filled);
            VerifyBoxes(user, sim);
            if (QTest::currentTestFailed())
                return;
            // The read-back ends with the line, not after the last slot.
            QCOMPARE(window.btnTableLoad->text(), QString("Q-MX読込み"));
        }

        // A new line: the read-back asks the board's slots again.
        SimProcess sim;
        QVERIFY(Reconnect(window, sim));
        RandomUser user(random_, 0);
        window.btnTableLoad->click();
        QTRY_VERIFY(sim.Output().contains("< Twl:002\n"));
        QVERIFY(window.tool().ReadBackRunning());
        window.btnTableLoad->click();
        QVERIFY(!window.tool().ReadBackRunning());
    }

    void pulledDuringLearning()
    {
        Setup setup;
        TfrmMain window(setup.Program());
        window.show();
        qmx5::Tool& tool = window.tool();

        for (int pull = 0; pull < pulls_; ++pull) {
            // A button pressed a little after each "A", its capture at the
            // pace of the pulses.
            QStringList args{"--play-once", "--press-delay", "100"};
            args << Transcripts();
            SimProcess sim(args);
            QVERIFY(Reconnect(window, sim));
            RandomUser user(random_, 400);
            const bool notice = random_.bounded(2) == 1;
            if (window.ckLearningMsg->isChecked() != notice)
                window.ckLearningMsg->click();
            const QStringList before = TableText(tool.Table());
            const int dropMs = static_cast<int>(random_.bounded(2500));
            qInfo("learning pull %d: drop after %d ms, notice %d", pull, dropMs, notice);
            QObject context;
            DropAfter(sim, dropMs, &context);
            emit window.learnIndicatorClicked();
            QVERIFY(QTest::qWaitFor([&] { return sim.Output().contains("line dropped"); }, 5000));
            QVERIFY(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == nullptr; }, 20000));
            // The rows learned before the pull, and any learned until it, stay.
            const QStringList after = TableText(tool.Table());
            for (const QString& row : before)
                QVERIFY2(after.contains(row), qPrintable(row));
            VerifySettled(window, sim, after);
            VerifyBoxes(user, sim);
            if (QTest::currentTestFailed())
                return;
            // Learning stops with the line.
            QCOMPARE(window.pnlAnalyze->text(), QString("学習 Off"));
        }

        // A new line: learning starts with one click and stores a row.
        QStringList args{"--burst", "--play-once"};
        args << Transcripts();
        SimProcess sim(args);
        QVERIFY(Reconnect(window, sim));
        RandomUser user(random_, 0);
        window.ckLearningMsg->setChecked(false);
        const int filled = static_cast<int>(TableText(tool.Table()).size());
        emit window.learnIndicatorClicked();
        QTRY_VERIFY_WITH_TIMEOUT(TableText(tool.Table()).size() > filled, 10000);
        QVERIFY(user.texts.isEmpty());
    }
};

QTEST_MAIN(CablePullE2e)
#include "cable_pull_e2e.moc"

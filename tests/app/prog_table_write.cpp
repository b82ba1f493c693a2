// The table write dialog driven as the user does: opening it, running a
// write against a board that acknowledges, Cancel during a wait, a store
// that is never acknowledged.
#include <QtTest>

#include "core/fakes.h"
#include "app/programming/table_write_dialog.h"
#include "tool/tool.h"

namespace {

// The tool's view: Qt timers for the tool's timers, the dialog told of the
// write's progress, and every message and learn-off recorded.
class DialogView : public qmx5::testing::RecordingView {
public:
    // Null until init() has built the tool and the dialog on this view; a timer or progress notice
    // arriving earlier would go through a null pointer.
    qmx5::Tool* tool = nullptr;
    TfrmTws* tws = nullptr;
    int learnOffCount = 0;
    QTimer timers[3];

    // A timer's index is its ToolTimer value, so a timeout casts the index back; with three
    // timers, the values must lie in 0 to 2.
    DialogView()
    {
        for (int i = 0; i < 3; ++i) {
            timers[i].setSingleShot(true);
            QObject::connect(&timers[i], &QTimer::timeout,
                             [this, i] { tool->OnTimer(static_cast<qmx5::ToolTimer>(i)); });
        }
    }
    void ShowLearnState(bool on) override { learnOffCount += on ? 0 : 1; }
    void TableWriteChanged() override { tws->ShowWriteState(); }
    // The test's clock is a fake: a wait fires on the next turn of the loop.
    void StartTimer(qmx5::ToolTimer timer, std::uint32_t) override { timers[static_cast<int>(timer)].start(0); }
    void StopTimer(qmx5::ToolTimer timer) override { timers[static_cast<int>(timer)].stop(); }
};

// A board on the other side of the port: acknowledges each store on the
// next turn of the event loop, except the slot it is told to keep silent on.
class BoardPort : public qmx5::testing::FakePort {
public:
    qmx5::Tool* tool = nullptr;
    std::vector<std::string> sent;
    int silentSlot = 0;
    // An action that runs instead of the ACK for one slot. The default slot 0 matches none of the
    // stores here, since rows are written from 1 up.
    std::pair<int, std::function<void()>> onStore{0, {}};

    std::size_t Write(const std::vector<std::uint8_t>& bytes) override
    {
        std::string line(bytes.begin(), bytes.end());
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        sent.push_back(line);
        // For "Tws:003" the slot is 3. The reply is queued, not given inside Write, so the tool
        // has finished sending before the ACK reaches it.
        if (line.rfind("Tws:", 0) == 0) {
            const int slot = std::stoi(line.substr(4));
            if (slot == onStore.first)
                QTimer::singleShot(0, onStore.second);
            else if (slot != silentSlot)
                QTimer::singleShot(0, [this] { Acknowledge(); });
        }
        return bytes.size();
    }
    void Acknowledge()
    {
        Feed("ACK\r\n");
        tool->PortReadable();
    }
    std::vector<std::string> Stores() const
    {
        std::vector<std::string> stores;
        for (const auto& line : sent)
            if (line.rfind("Tws:", 0) == 0)
                stores.push_back(line);
        return stores;
    }
};

}  // namespace

class ProgTableWrite : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ClosedPortRefusesWithoutShowingTheDialog();
    void OpeningResetsTheChoicesAndAWriteStoresEveryFilledRow();
    void CancelWhileIdleClosesTheDialog();
    void CancelDuringAWaitEndsAfterThatRow();
    void MissingAcknowledgementIsReportedWithItsSlot();
    void DeleteModeStoresBlankRowsWithTheDeleteFlag();

private:
    void Fill(int first, int last);
    int OpenAndClick();

    std::unique_ptr<qmx5::testing::FakeClock> clock_;
    std::unique_ptr<DialogView> view_;
    std::unique_ptr<BoardPort> board_;
    std::unique_ptr<qmx5::Tool> tool_;
    std::unique_ptr<TfrmTws> tws_;
    const qmx5::LearnTable* table_ = nullptr;
};

// Runs before each test. The tool takes references to the view, board and clock, and the dialog
// one to the tool, which fixes the order; the back pointers come last.
void ProgTableWrite::init()
{
    clock_ = std::make_unique<qmx5::testing::FakeClock>();
    view_ = std::make_unique<DialogView>();
    board_ = std::make_unique<BoardPort>();
    tool_ = std::make_unique<qmx5::Tool>(*view_, *board_, *clock_);
    tws_ = std::make_unique<TfrmTws>(*tool_);
    view_->tool = board_->tool = tool_.get();
    view_->tws = tws_.get();
    table_ = &tool_->Table();
    tool_->OpenPort();
    // Whatever opening the port sent is dropped, so that tests count only the lines of the write.
    board_->sent.clear();
}

// The dialog goes before the tool it was built on, and the tool before the view, board and clock.
void ProgTableWrite::cleanup()
{
    tws_.reset();
    tool_.reset();
}

void ProgTableWrite::Fill(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        tool_->EnterCell(qmx5::ColCarry, row, "38.0kHz");
        {
            // The record gets the same carrier as the cell text, in tenths of a kHz: 38.0kHz
            // becomes 380.
            auto record = table_->Record(row);
            record.Carrier = 380;
            tool_->StoreRecord(row, record);
        }
    }
}

// Opens the dialog modally, presses "登録実行" once it shows, and returns
// how the dialog closed. A watchdog closes a dialog that never ends.
int ProgTableWrite::OpenAndClick()
{
    // Open() blocks while the dialog is shown, so the click has to be queued first. The dialog is
    // the context of both timers, which drops a watchdog still pending when cleanup() destroys it.
    QTimer::singleShot(0, tws_.get(), [this] { QTest::mouseClick(tws_->btnExecute, Qt::LeftButton); });
    QTimer::singleShot(5000, tws_.get(), [this] { tws_->done(-1); });
    tws_->Open();
    // A result of -1 means the watchdog closed the dialog, so a hung write fails instead of
    // blocking the run.
    return tws_->result();
}

void ProgTableWrite::ClosedPortRefusesWithoutShowingTheDialog()
{
    tool_->ClosePort();
    tool_->Log("before");
    bool shown = false;
    // Runs inside Open() if the dialog does show, and closes it so the test cannot hang; otherwise
    // processEvents() below runs it before the flag is read.
    QTimer::singleShot(0, tws_.get(), [this, &shown] {
        shown = tws_->isVisible();
        if (shown)
            tws_->done(-1);
    });
    tws_->Open();
    QCoreApplication::processEvents();
    QVERIFY(!shown);
    QCOMPARE(view_->messages.size(), 1u);
    QCOMPARE(view_->messages[0].text, std::string("通信ポートを設定して下さい"));
    QCOMPARE(view_->logClears, 0);
    QCOMPARE(tool_->LogModel().Lines().back(), std::string("before"));
    QVERIFY(board_->sent.empty());
}

void ProgTableWrite::OpeningResetsTheChoicesAndAWriteStoresEveryFilledRow()
{
    Fill(1, 3);
    // Both choices and the cursor are moved off their expected end state, so the checks below
    // prove that opening reset the choices and the write ended on row 1.
    tws_->rbWriteOne->setChecked(true);
    tws_->rbSpcDel->setChecked(true);
    tool_->MoveCursor(qmx5::ColResult, 2);
    tool_->Log("before");

    QCOMPARE(OpenAndClick(), int(QDialog::Accepted));

    QVERIFY(tws_->rbWriteAll->isChecked());
    QVERIFY(tws_->rbSpcSkip->isChecked());
    QCOMPARE(view_->logClears, 1);
    QCOMPARE(view_->learnOffCount, 1);
    QCOMPARE(board_->Stores(), (std::vector<std::string>{"Tws:001", "Tws:002", "Tws:003"}));
    // 22 lines per row, so 66 for three rows.
    QCOMPARE(board_->sent.size(), 3u * 22u);
    QCOMPARE(tws_->sBarPanels[0]->text(), QString("Tws:003"));
    QCOMPARE(view_->messages.size(), 1u);
    QCOMPARE(view_->messages[0].text, std::string("登録完了しました。  "));
    QCOMPARE(view_->messages[0].caption, std::string("確認"));
    QCOMPARE(view_->messages[0].icon, qmx5::MsgIcon::Information);
    QCOMPARE(table_->Row(), 1);
    QVERIFY(!tws_->isVisible());
}

void ProgTableWrite::CancelWhileIdleClosesTheDialog()
{
    QTimer::singleShot(0, tws_.get(), [this] {
        QVERIFY(tws_->Lable2->isVisible());
        QVERIFY(tws_->btnExecute->isEnabled());
        QTest::mouseClick(tws_->btnCancel, Qt::LeftButton);
    });
    QTimer::singleShot(5000, tws_.get(), [this] { tws_->done(-1); });
    tws_->Open();
    QCOMPARE(tws_->result(), int(QDialog::Rejected));
    QVERIFY(board_->sent.empty());
    QVERIFY(view_->messages.empty());
}

void ProgTableWrite::CancelDuringAWaitEndsAfterThatRow()
{
    Fill(1, 5);
    bool idleDuringWait = false;
    // Cancel is pressed while row 2 waits, and its ACK is sent only afterwards. The dialog must
    // already look idle yet stay open; row 2 then completes and row 3 is not started.
    board_->onStore = {2, [this, &idleDuringWait] {
        QTest::mouseClick(tws_->btnCancel, Qt::LeftButton);
        idleDuringWait = tws_->btnExecute->isEnabled() && tws_->Lable2->isVisible() && tws_->isVisible();
        board_->Acknowledge();
    }};

    QCOMPARE(OpenAndClick(), int(QDialog::Accepted));

    QVERIFY(idleDuringWait);
    QCOMPARE(board_->Stores(), (std::vector<std::string>{"Tws:001", "Tws:002"}));
    QCOMPARE(view_->messages.size(), 1u);
    QCOMPARE(view_->messages[0].text, std::string("登録を中止しました。  "));
    QCOMPARE(table_->Row(), 2);
}

void ProgTableWrite::MissingAcknowledgementIsReportedWithItsSlot()
{
    Fill(1, 5);
    board_->onStore = {3, [this] {
        // The clock moves on by 1001 before the timer is fired by hand, so the tool finds the wait
        // for slot 3 overdue. No ACK follows.
        clock_->Advance(1001);
        tool_->OnTimer(qmx5::ToolTimer::TableWrite);
    }};

    // A failed write still closes the dialog as Accepted, just as a cancelled one does; the
    // message tells them apart.
    QCOMPARE(OpenAndClick(), int(QDialog::Accepted));

    QCOMPARE(board_->Stores().back(), std::string("Tws:003"));
    QCOMPARE(view_->messages.size(), 1u);
    const std::string text = view_->messages[0].text;
    QVERIFY(text.find("003") != std::string::npos);
    QVERIFY(text.find("登録完了") == std::string::npos);
    QCOMPARE(table_->Row(), 3);
}

void ProgTableWrite::DeleteModeStoresBlankRowsWithTheDeleteFlag()
{
    Fill(1, 1);
    tool_->MoveCursor(qmx5::ColCarry, 249);
    // The choices are set after the dialog is up, because opening puts them back to write all and
    // skip.
    QTimer::singleShot(0, tws_.get(), [this] {
        tws_->rbWriteOne->setChecked(true);
        tws_->rbSpcDel->setChecked(true);
        QTest::mouseClick(tws_->btnExecute, Qt::LeftButton);
    });
    QTimer::singleShot(5000, tws_.get(), [this] { tws_->done(-1); });
    tws_->Open();

    QCOMPARE(board_->Stores(), std::vector<std::string>{"Tws:249"});
    // Row 249 is blank, so its store opens with Twf:999, and one-row mode leaves the filled row 1
    // alone.
    QCOMPARE(board_->sent.front(), std::string("Twf:999"));
    QCOMPARE(table_->Row(), 249);
}

QTEST_MAIN(ProgTableWrite)
#include "prog_table_write.moc"

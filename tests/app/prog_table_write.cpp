// The table write dialog driven as the user does: opening it, running a
// write against a board that acknowledges, Cancel during a wait, a store
// that is never acknowledged.
#include <QtTest>

#include "core/fakes.h"
#include "core/programming/transmit_fake_host.h"
#include "programming/table_write_dialog.h"

namespace {

// A board on the other side of the host: acknowledges each store on the
// next turn of the event loop, except the slot it is told to keep silent on.
struct Board {
    explicit Board(TfrmTws& tws, qmx5::testing::FakeTransmitHost& fake) : tws(tws), fake(fake) {}

    void Watch()
    {
        fake.host.sendCommand = [this](const std::string& line) {
            fake.sent.push_back(line);
            if (line.rfind("Tws:", 0) != 0)
                return;
            const int slot = std::stoi(line.substr(4));
            if (slot == onStore.first)
                QTimer::singleShot(0, &tws, onStore.second);
            else if (slot != silentSlot)
                QTimer::singleShot(0, &tws, &TfrmTws::OnAck);
        };
    }

    std::vector<std::string> Stores() const
    {
        std::vector<std::string> stores;
        for (const auto& line : fake.sent)
            if (line.rfind("Tws:", 0) == 0)
                stores.push_back(line);
        return stores;
    }

    TfrmTws& tws;
    qmx5::testing::FakeTransmitHost& fake;
    int silentSlot = 0;
    std::pair<int, std::function<void()>> onStore{0, {}};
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

    std::unique_ptr<qmx5::LearnTable> table_;
    std::unique_ptr<qmx5::testing::FakeClock> clock_;
    std::unique_ptr<qmx5::testing::FakeTransmitHost> fake_;
    std::unique_ptr<TfrmTws> tws_;
    std::unique_ptr<Board> board_;
};

void ProgTableWrite::init()
{
    table_ = std::make_unique<qmx5::LearnTable>();
    clock_ = std::make_unique<qmx5::testing::FakeClock>();
    fake_ = std::make_unique<qmx5::testing::FakeTransmitHost>();
    tws_ = std::make_unique<TfrmTws>(*table_, *clock_, fake_->host);
    board_ = std::make_unique<Board>(*tws_, *fake_);
    board_->Watch();
}

void ProgTableWrite::cleanup()
{
    board_.reset();
    tws_.reset();
}

void ProgTableWrite::Fill(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        table_->SetCell(qmx5::ColCarry, row, "38.0kHz");
        table_->Record(row).Carrier = 380;
    }
}

// Opens the dialog modally, presses "登録実行" once it shows, and returns
// how the dialog closed. A watchdog closes a dialog that never ends.
int ProgTableWrite::OpenAndClick()
{
    QTimer::singleShot(0, tws_.get(), [this] { QTest::mouseClick(tws_->btnExecute, Qt::LeftButton); });
    QTimer::singleShot(5000, tws_.get(), [this] { tws_->done(-1); });
    tws_->Open();
    return tws_->result();
}

void ProgTableWrite::ClosedPortRefusesWithoutShowingTheDialog()
{
    fake_->portOpen = false;
    bool shown = false;
    QTimer::singleShot(0, tws_.get(), [this, &shown] {
        shown = tws_->isVisible();
        if (shown)
            tws_->done(-1);
    });
    tws_->Open();
    QCoreApplication::processEvents();
    QVERIFY(!shown);
    QCOMPARE(fake_->view.messages.size(), 1u);
    QCOMPARE(fake_->view.messages[0].text, std::string("通信ポートを設定して下さい"));
    QCOMPARE(fake_->view.logClears, 0);
    QVERIFY(fake_->sent.empty());
}

void ProgTableWrite::OpeningResetsTheChoicesAndAWriteStoresEveryFilledRow()
{
    Fill(1, 3);
    tws_->rbWriteOne->setChecked(true);
    tws_->rbSpcDel->setChecked(true);
    table_->SetCursor(qmx5::ColResult, 2);

    QCOMPARE(OpenAndClick(), int(QDialog::Accepted));

    QVERIFY(tws_->rbWriteAll->isChecked());
    QVERIFY(tws_->rbSpcSkip->isChecked());
    QCOMPARE(fake_->view.logClears, 1);
    QCOMPARE(fake_->learnOffCount, 1);
    QCOMPARE(board_->Stores(), (std::vector<std::string>{"Tws:001", "Tws:002", "Tws:003"}));
    QCOMPARE(fake_->sent.size(), 3u * 22u);
    QCOMPARE(tws_->sBarPanels[0]->text(), QString("Tws:003"));
    QCOMPARE(fake_->view.messages.size(), 1u);
    QCOMPARE(fake_->view.messages[0].text, std::string("登録完了しました。  "));
    QCOMPARE(fake_->view.messages[0].caption, std::string("確認"));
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
    QVERIFY(fake_->sent.empty());
    QVERIFY(fake_->view.messages.empty());
}

void ProgTableWrite::CancelDuringAWaitEndsAfterThatRow()
{
    Fill(1, 5);
    bool idleDuringWait = false;
    board_->onStore = {2, [this, &idleDuringWait] {
        QTest::mouseClick(tws_->btnCancel, Qt::LeftButton);
        idleDuringWait = tws_->btnExecute->isEnabled() && tws_->Lable2->isVisible() && tws_->isVisible();
        tws_->OnAck();
    }};

    QCOMPARE(OpenAndClick(), int(QDialog::Accepted));

    QVERIFY(idleDuringWait);
    QCOMPARE(board_->Stores(), (std::vector<std::string>{"Tws:001", "Tws:002"}));
    QCOMPARE(fake_->view.messages.size(), 1u);
    QCOMPARE(fake_->view.messages[0].text, std::string("登録を中止しました。  "));
    QCOMPARE(table_->Row(), 2);
}

void ProgTableWrite::MissingAcknowledgementIsReportedWithItsSlot()
{
    Fill(1, 5);
    board_->onStore = {3, [this] {
        clock_->Advance(1001);
        tws_->OnTimer();
    }};

    QCOMPARE(OpenAndClick(), int(QDialog::Accepted));

    QCOMPARE(board_->Stores().back(), std::string("Tws:003"));
    QCOMPARE(fake_->view.messages.size(), 1u);
    const std::string text = fake_->view.messages[0].text;
    QVERIFY(text.find("003") != std::string::npos);
    QVERIFY(text.find("登録完了") == std::string::npos);
    QCOMPARE(table_->Row(), 3);
}

void ProgTableWrite::DeleteModeStoresBlankRowsWithTheDeleteFlag()
{
    Fill(1, 1);
    table_->SetCursor(qmx5::ColCarry, 249);
    QTimer::singleShot(0, tws_.get(), [this] {
        tws_->rbWriteOne->setChecked(true);
        tws_->rbSpcDel->setChecked(true);
        QTest::mouseClick(tws_->btnExecute, Qt::LeftButton);
    });
    QTimer::singleShot(5000, tws_.get(), [this] { tws_->done(-1); });
    tws_->Open();

    QCOMPARE(board_->Stores(), std::vector<std::string>{"Tws:249"});
    QCOMPARE(fake_->sent.front(), std::string("Twf:999"));
    QCOMPARE(table_->Row(), 249);
}

QTEST_MAIN(ProgTableWrite)
#include "prog_table_write.moc"

// The read-back started from its button: the question, one list line per
// slot on the timer, the end on an error reply.
#include <QSignalSpy>
#include <QtTest>

#include "core/fakes.h"
#include "core/programming/transmit_fake_host.h"
#include "programming/read_back_runner.h"

// Drives ReadBackRunner by hand, with a fake host, a fake clock and replies passed in as lines.
// Nothing moves by itself: a test gives the reply, advances the clock and then calls OnTimer(), in
// that order, before it looks at what was sent. The fakes keep the sent commands and the messages
// for checking.
class ProgReadBack : public QObject {
    Q_OBJECT
private slots:
    void ClosedPortRefusesAtOnce();
    void RunsSlotBySlotUntilAnErrorReply();
};

void ProgReadBack::ClosedPortRefusesAtOnce()
{
    qmx5::LearnTable table;
    qmx5::testing::FakeClock clock;
    qmx5::testing::FakeTransmitHost fake;
    fake.portOpen = false;
    ReadBackRunner runner(table, clock, fake.host);

    runner.btnTableLoadClick();

    QVERIFY(!runner.Running());
    QCOMPARE(fake.view.messages.size(), 1u);
    QCOMPARE(fake.view.messages[0].text, std::string("通信ポートを設定して下さい"));
    QVERIFY(fake.sent.empty());
}

void ProgReadBack::RunsSlotBySlotUntilAnErrorReply()
{
    qmx5::LearnTable table;
    // The cursor starts far from the first row, so that the check for row 1 at the end shows the
    // run has moved it.
    table.SetCursor(qmx5::ColResult, 30);
    qmx5::testing::FakeClock clock;
    qmx5::testing::FakeTransmitHost fake;
    // Answers the question that comes before the run.
    fake.view.answer = qmx5::MsgAnswer::Yes;
    ReadBackRunner runner(table, clock, fake.host);
    QSignalSpy finished(&runner, &ReadBackRunner::finished);

    runner.btnTableLoadClick();
    runner.btnTableLoadClick();  // a second click while it runs starts nothing
    QCOMPARE(fake.sent, std::vector<std::string>{"Twl:001"});

    runner.OnLine("Twl:001 Empty");
    clock.Advance(500);
    runner.OnTimer();
    QCOMPARE(fake.sent.back(), std::string("Twl:002"));

    runner.OnLine("Twl:002 Error");
    clock.Advance(500);
    runner.OnTimer();

    // No request for a third slot follows the error.
    QCOMPARE(fake.sent.size(), 2u);
    QCOMPARE(finished.count(), 1);
    QVERIFY(!runner.Running());
    QCOMPARE(table.Row(), 1);
    QCOMPARE(table.Col(), int(qmx5::ColCarry));
    QCOMPARE(fake.view.messages.size(), 1u);  // the question only
}

QTEST_MAIN(ProgReadBack)
#include "prog_read_back.moc"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "core/fakes.h"
#include "link/device_link.h"

namespace qmx5 {
namespace {

using namespace qmx5::testing;

struct LinkFixture : ::testing::Test {
    RS232C rs;
    FakePort port;
    FakeClock clock;
    RecordingView view;
    std::vector<std::string> waves;
    // Runs as each wave line is handled, after it is recorded.
    std::function<void()> onWave;
    Dispatcher dispatcher{view.receiveLog, MakeHooks()};
    bool expertMode = false;
    DeviceLink link{rs, port, clock, view, view, dispatcher, &expertMode};

    DispatchHooks MakeHooks()
    {
        DispatchHooks h;
        h.addWaveLine = [this](const std::string& t) {
            waves.push_back(t);
            if (onWave)
                onWave();
        };
        return h;
    }
};

TEST_F(LinkFixture, FailedOpenAtStartIsSilentAndShowsOff)
{
    port.canOpen = false;
    EXPECT_FALSE(link.OpenPort(true));
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(view.panels[0], "COM1:OFF");
    EXPECT_TRUE(link.State().LinkLost);
    EXPECT_FALSE(link.State().PortOpen);
    EXPECT_FALSE(link.State().RecvThreadRunning);
}

TEST_F(LinkFixture, FailedOpenWithReportsShowsCantOpen)
{
    port.canOpen = false;
    link.ReportOpenErrors = true;
    rs.PortName = "ttyUSB9";
    link.OpenPort(true);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, "Can't Open ttyUSB9   ");
    EXPECT_EQ(view.messages[0].caption, "Warning");
    EXPECT_EQ(view.messages[0].icon, MsgIcon::Warning);
}

TEST_F(LinkFixture, OpenStartsReceiverAndSendsFramedLines)
{
    ASSERT_TRUE(link.OpenPort(true));
    EXPECT_TRUE(link.State().PortOpen);
    EXPECT_TRUE(link.State().RecvThreadRunning);
    EXPECT_FALSE(link.State().LinkLost);
    link.SendCommand("Version");
    link.SendCommand("Mode?");
    EXPECT_EQ(port.WrittenText(), "Version\r\nMode?\r\n");
}

TEST_F(LinkFixture, SendWithPortClosedWritesNothing)
{
    link.SendCommand("A");
    EXPECT_TRUE(port.writes.empty());
}

TEST_F(LinkFixture, ShortWriteReportedOnlyInExpertMode)
{
    link.OpenPort(true);
    port.acceptLimit = 3;
    link.SendCommand("Version");
    EXPECT_EQ(view.panels[3], "");
    expertMode = true;
    link.SendCommand("Version");
    EXPECT_EQ(view.panels[3], "sendLen:9 ResultLen:3");
}

TEST_F(LinkFixture, BytesOneAtATimeOrAllAtOnceGiveTheSameLines)
{
    link.OpenPort(true);
    const std::string bytes = "[000],00560,001120\r\n[001],00560,001120\r\nVersion Q-MX5\r\n";
    port.Feed(bytes);
    link.PollPort();
    const auto allAtOnce = waves;
    const auto logAtOnce = view.log;
    waves.clear();
    view.receiveLog.Clear();
    for (const char c : bytes) {
        port.Feed(std::string(1, c));
        link.PollPort();
    }
    EXPECT_EQ(waves, allAtOnce);
    EXPECT_EQ(view.log, logAtOnce);
    EXPECT_EQ(waves.size(), 2u);
}

TEST_F(LinkFixture, PartialLineFlushedAfterRecvToutOfSilence)
{
    rs.RecvTout = 100;
    link.OpenPort(true);
    port.Feed("Hello");
    link.PollPort();
    EXPECT_TRUE(view.log.empty());
    ASSERT_TRUE(link.MsUntilFlush());
    EXPECT_EQ(*link.MsUntilFlush(), 101u);
    clock.Advance(100);
    link.PollPort();
    EXPECT_TRUE(view.log.empty());
    clock.Advance(1);
    link.PollPort();
    EXPECT_EQ(view.log, std::vector<std::string>{"Hello"});
    EXPECT_FALSE(link.MsUntilFlush());
}

// The flush and the wake-up for it follow one rule: a negative time-out is
// no time-out, so the line the wake-up comes for is flushed by that poll.
TEST_F(LinkFixture, NegativeRecvToutFlushesAfterAnySilenceWhenTheWakeUpSaysSo)
{
    for (const std::int32_t timeout : {-1, -100, 0}) {
        SCOPED_TRACE(timeout);
        view.receiveLog.Clear();
        rs.RecvTout = timeout;
        link.OpenPort(true);
        port.Feed("Hello");
        link.PollPort();
        ASSERT_TRUE(link.MsUntilFlush());
        EXPECT_EQ(*link.MsUntilFlush(), 1u);
        clock.Advance(*link.MsUntilFlush());
        link.PollPort();
        EXPECT_EQ(view.log, std::vector<std::string>{"Hello"});
        EXPECT_FALSE(link.MsUntilFlush());
        link.ClosePort();
    }
}

TEST_F(LinkFixture, LineErrorEndsTheLinkWithTheReport)
{
    rs.PortName = "ttyACM0";
    link.OpenPort(true);
    port.lineError = true;
    link.PollPort();
    EXPECT_EQ(view.log, std::vector<std::string>{"ttyACM0 : Close"});
    EXPECT_EQ(view.panels[0], "ttyACM0:OFF");
    EXPECT_FALSE(link.State().PortOpen);
    EXPECT_FALSE(link.State().RecvThreadRunning);
    EXPECT_TRUE(link.State().LinkLost);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, "ttyACM0 が閉じられました。\n通信設定をやり直して下さい。");
    EXPECT_EQ(view.messages[0].caption, "確認");
    EXPECT_FALSE(port.open);
}

TEST_F(LinkFixture, SendFindingALineErrorWritesNothingAndTheNextPollReportsTheLoss)
{
    link.OpenPort(true);
    port.lineError = true;
    link.SendCommand("A");
    EXPECT_TRUE(port.writes.empty());
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, "Send ClearCommError dwErrorMask != 0");
    EXPECT_TRUE(link.State().LinkLost);
    link.PollPort();
    EXPECT_FALSE(link.State().PortOpen);
    EXPECT_EQ(view.messages.size(), 2u);
}

TEST_F(LinkFixture, AfterAFailedSendTheRestOfASequenceIsDroppedWithoutMoreBoxes)
{
    link.OpenPort(true);
    port.lineError = true;
    for (const char* line : {"Twf:000", "Twc:380", "Tws:001"})
        link.SendCommand(line);
    EXPECT_TRUE(port.writes.empty());
    EXPECT_EQ(view.messages.size(), 1u);
}

TEST_F(LinkFixture, TheLostLinkHookRunsOnceAfterTheReportWithThePortClosed)
{
    link.OpenPort(true);
    std::vector<std::string> seen;
    link.onLinkLost = [&] {
        seen.push_back(std::to_string(view.messages.size()) + (link.State().PortOpen ? " open" : " closed")
                       + (link.ReportingLostLink() ? " reporting" : ""));
    };
    port.lineError = true;
    link.PollPort();
    link.PollPort();
    EXPECT_EQ(seen, std::vector<std::string>{"1 closed"});
}

// Lines that take longer than the budget to handle are spread over several
// polls; the bytes kept between them and the bytes that arrive meanwhile
// still come out in order, each line once.
TEST_F(LinkFixture, ABurstIsHandledOverSeveralPollsInOrderEachLineOnce)
{
    struct Case {
        std::uint32_t msPerLine;
        int linesPerPoll;
    };
    for (const Case c : {Case{0, 25}, Case{1, 8}, Case{3, 3}, Case{20, 1}}) {
        SCOPED_TRACE(c.msPerLine);
        waves.clear();
        link.OpenPort(true);
        std::vector<int> perPoll;
        onWave = [&] {
            ++perPoll.back();
            clock.Work(c.msPerLine);
        };
        std::vector<std::string> sent;
        const auto send = [&](int from, int to) {
            std::string bytes;
            for (int i = from; i < to; ++i) {
                char line[32];
                std::snprintf(line, sizeof line, "[%03d],00560,001120", i);
                sent.push_back(line);
                bytes += std::string(line) + "\r\n";
            }
            port.Feed(bytes);
        };
        send(0, 25);
        for (int poll = 0; poll < 100 && waves.size() < 40; ++poll) {
            perPoll.push_back(0);
            link.PollPort();
            if (poll == 0) {
                send(25, 40);
                // A partial line: it must wait for its end, not be flushed.
                port.Feed("[04");
            }
            // Nothing new arrives after the first poll: what is left waits
            // for a wake-up of the link's own.
            if (poll > 0 && waves.size() < 40) {
                EXPECT_EQ(link.MsUntilFlush(), std::optional<std::uint32_t>(0));
            }
        }
        EXPECT_EQ(waves, sent);
        EXPECT_EQ(perPoll.front(), c.linesPerPoll);
        EXPECT_TRUE(view.log.empty());
        onWave = nullptr;
        port.Feed("0],00560,001120\r\n");
        link.PollPort();
        ASSERT_EQ(waves.size(), 41u);
        EXPECT_EQ(waves.back(), "[040],00560,001120");
        EXPECT_FALSE(link.MsUntilFlush());
        link.ClosePort();
    }
}

// A handler's modal box runs the event loop; the poll it interrupted reads
// on afterwards, so no wake-up is asked for meanwhile (it would only spin).
// The box's time is no handling time: what came while it was open, and
// what waited behind it, is read as it closes, in the same poll.
TEST_F(LinkFixture, NoWakeUpIsAskedForWhileAHandlerHoldsThePoll)
{
    link.OpenPort(true);
    std::vector<std::optional<std::uint32_t>> askedInside;
    onWave = [&] {
        if (waves.size() != 1)
            return;
        // The box costs some work to show, and stays open a while.
        clock.Work(2 * DeviceLink::kLineBudgetMs);
        clock.Advance(50 * DeviceLink::kLineBudgetMs);
        port.Feed("[002],00560,001120\r\n");
        link.PollPort();
        askedInside.push_back(link.MsUntilFlush());
    };
    port.Feed("[000],00560,001120\r\n[001],00560,001120\r\n");
    link.PollPort();
    EXPECT_EQ(waves, (std::vector<std::string>{"[000],00560,001120", "[001],00560,001120", "[002],00560,001120"}));
    EXPECT_EQ(askedInside, std::vector<std::optional<std::uint32_t>>{std::nullopt});
    EXPECT_FALSE(link.MsUntilFlush());
}

TEST_F(LinkFixture, CloseDropsThePartialLine)
{
    link.OpenPort(true);
    port.Feed("Hel");
    link.PollPort();
    link.ClosePort();
    link.OpenPort(true);
    port.Feed("lo\r\n");
    link.PollPort();
    EXPECT_EQ(view.log, std::vector<std::string>{"lo"});
}

}  // namespace
}  // namespace qmx5

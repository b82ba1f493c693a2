// The simulator's pace: bytes at the wire rate, lines held back to their
// moment, on a clock the test moves by hand.
#include <gtest/gtest.h>

#include <termios.h>

#include "capture_player.h"
#include "paced_output.h"

namespace qmx5::sim {
namespace {

using Clock = PacedOutput::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

const Clock::time_point t0 = Clock::time_point() + std::chrono::hours(1);

TEST(PacedOutputTest, EachByteTakesTenBitTimes)
{
    PacedOutput output;
    output.SetBaudRate(10000);  // 1 ms a byte
    output.Add("abcde", t0, t0);
    EXPECT_EQ(output.TakeDue(t0), "");
    EXPECT_EQ(output.NextDue(), t0 + milliseconds(1));
    EXPECT_EQ(output.TakeDue(t0 + microseconds(2500)), "ab");
    EXPECT_EQ(output.NextDue(), t0 + milliseconds(3));
    output.Add("fg", t0, t0 + microseconds(2500));  // behind the rest, not before
    EXPECT_EQ(output.TakeDue(t0 + milliseconds(6)), "cdef");
    EXPECT_EQ(output.TakeDue(t0 + milliseconds(100)), "g");
    EXPECT_TRUE(output.Empty());
    EXPECT_FALSE(output.NextDue());
}

TEST(PacedOutputTest, AnIdleWireStartsWhenBytesCome)
{
    PacedOutput output;
    output.SetBaudRate(10000);
    output.Add("a", t0, t0);
    EXPECT_EQ(output.TakeDue(t0 + milliseconds(1)), "a");
    // A second later the wire has long been free: no catching up in a burst.
    output.Add("bcd", t0, t0 + std::chrono::seconds(1));
    EXPECT_EQ(output.TakeDue(t0 + std::chrono::seconds(1) + microseconds(1500)), "b");
}

TEST(PacedOutputTest, LinesWaitForTheirMomentThenGoAtTheWireRate)
{
    PacedOutput output;
    output.SetBaudRate(10000);
    output.Add("ab", t0 + milliseconds(10), t0);
    output.Add("cd", t0 + milliseconds(11), t0);  // due before "ab" is out: follows at the wire rate
    output.Add("e", t0 + milliseconds(50), t0);
    EXPECT_EQ(output.TakeDue(t0 + microseconds(10999)), "");
    EXPECT_EQ(output.NextDue(), t0 + milliseconds(11));
    EXPECT_EQ(output.TakeDue(t0 + milliseconds(14)), "abcd");
    EXPECT_EQ(output.NextDue(), t0 + milliseconds(51));
    EXPECT_EQ(output.TakeDue(t0 + milliseconds(50)), "");
    EXPECT_EQ(output.TakeDue(t0 + milliseconds(51)), "e");
}

TEST(PacedOutputTest, WithoutWireTimeEverythingDueGoesAtOnce)
{
    PacedOutput output;
    output.SetBaudRate(0);
    output.Add(std::string(10000, 'x'), t0, t0);
    output.Add("later", t0 + milliseconds(5), t0);
    EXPECT_EQ(output.TakeDue(t0).size(), 10000u);
    EXPECT_EQ(output.NextDue(), t0 + milliseconds(5));
    EXPECT_EQ(output.TakeDue(t0 + milliseconds(5)), "later");
}

TEST(PacedOutputTest, SwitchingLearningOffWithdrawsTheCaptureNotYetBegun)
{
    PacedOutput output;
    output.SetBaudRate(10000);
    output.Add("[000]\r\n", t0, t0, true);
    output.Add("[001]\r\n", t0 + milliseconds(100), t0, true);
    EXPECT_EQ(output.TakeDue(t0 + milliseconds(3)), "[00");
    output.DropCapture();
    output.Add("Trans Mode\r\n", t0, t0 + milliseconds(3));
    EXPECT_EQ(output.TakeDue(t0 + std::chrono::seconds(1)), "0]\r\nTrans Mode\r\n");
}

TEST(PacedOutputTest, LineSpeedsOfTheTerminal)
{
    EXPECT_EQ(BaudOfSpeed(B115200), 115200);
    EXPECT_EQ(BaudOfSpeed(B57600), 57600);
    EXPECT_EQ(BaudOfSpeed(B9600), 9600);
    EXPECT_EQ(BaudOfSpeed(B0), 0);
}

TEST(CaptureLineTimesTest, EachLineWhenItsPulseEndsTheSummaryWithTheLast)
{
    const std::vector<std::string> lines = {"[000],09000,013500", "[001],00560,001120", "[002],00560,002250",
                                            "Ave.  Freq:38.0kHz", "Trans Mode"};
    EXPECT_EQ(CaptureLineTimes(lines),
              (std::vector<microseconds>{microseconds(13500), microseconds(14620), microseconds(16870),
                                         microseconds(16870), microseconds(16870)}));
}

}  // namespace
}  // namespace qmx5::sim

// qmx5-sim as a program: a capture comes at the pace of a held button and
// of the line speed the tool set, and the board still hears the tool while
// it is sending.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/programming/rom_test_files.h"
#include "support/child_process.h"

namespace qmx5 {
namespace {

using Clock = std::chrono::steady_clock;
using testing::Bin;
using testing::Child;
using testing::ScratchDir;

// A transcript of one capture of `pulses` pulses, each `width` microseconds long.
std::string Capture(int pulses, int width)
{
    std::string text;
    char line[32];
    for (int i = 0; i < pulses; ++i) {
        std::snprintf(line, sizeof line, "[%03d],00560,%06d\n", i, width);
        text += line;
    }
    return text + "Ave.  Freq:38.0kHz\n";
}

// The tool's end of the simulator's terminal, raw at `baud`.
class ToolEnd {
public:
    ToolEnd(const std::string& path, speed_t baud)
    {
        fd_ = open(path.c_str(), O_RDWR | O_NOCTTY);
        termios tio{};
        tcgetattr(fd_, &tio);
        cfmakeraw(&tio);
        cfsetspeed(&tio, baud);
        tcsetattr(fd_, TCSANOW, &tio);
    }
    ~ToolEnd() { close(fd_); }
    bool ok() const { return fd_ >= 0; }

    void Send(const std::string& line) { ASSERT_EQ(write(fd_, (line + "\r\n").data(), line.size() + 2), static_cast<ssize_t>(line.size() + 2)); }

    // The next line; "" when none came within 10 s or the line dropped.
    std::string ReadLine()
    {
        while (true) {
            const std::size_t end = pending_.find("\r\n");
            if (end != std::string::npos) {
                std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 2);
                return line;
            }
            pollfd p{fd_, POLLIN, 0};
            char buf[1024];
            if (poll(&p, 1, 10000) <= 0)
                return "";
            const ssize_t n = read(fd_, buf, sizeof buf);
            if (n <= 0) {
                dropped_ = true;
                return "";
            }
            pending_.append(buf, static_cast<std::size_t>(n));
        }
    }
    bool Dropped() const { return dropped_; }

private:
    int fd_ = -1;
    std::string pending_;
    bool dropped_ = false;
};

struct PaceCase {
    const char* name;
    speed_t speed;
    int baud;
    int pulses;
    int width;  // microseconds
};

class SimPaceTest : public ::testing::TestWithParam<PaceCase> {};

// The summary comes no sooner than the signal lasted nor sooner than its
// bytes take on the wire; only the lower bound is checked.
TEST_P(SimPaceTest, CaptureTakesItsSignalTimeOrItsWireTime)
{
    const PaceCase& c = GetParam();
    ScratchDir dir;
    Child sim({Bin("qmx5-sim"), dir.Write("capture.txt", Capture(c.pulses, c.width))});
    ToolEnd tool(sim.ReadLine(), c.speed);
    ASSERT_TRUE(tool.ok());
    const Clock::time_point asked = Clock::now();
    tool.Send("A");
    ASSERT_EQ(tool.ReadLine(), "Analyze Mode");
    std::size_t bytes = 0;
    for (int i = 0; i < c.pulses; ++i) {
        const std::string line = tool.ReadLine();
        ASSERT_EQ(line.substr(0, 5), (i < 10 ? "[00" : i < 100 ? "[0" : "[") + std::to_string(i) + "]");
        bytes += line.size() + 2;
    }
    ASSERT_EQ(tool.ReadLine(), "Ave.  Freq:38.0kHz");
    const auto took = Clock::now() - asked;
    ASSERT_EQ(tool.ReadLine(), "Trans Mode");
    const auto signal = std::chrono::microseconds(static_cast<std::int64_t>(c.pulses) * c.width);
    const auto wire = std::chrono::microseconds(static_cast<std::int64_t>(bytes) * 10 * 1'000'000 / c.baud);
    EXPECT_GE(took, signal);
    EXPECT_GE(took, wire * 9 / 10);
}

INSTANTIATE_TEST_SUITE_P(
    Paces, SimPaceTest,
    ::testing::Values(PaceCase{"HeldButton512Pulses", B115200, 115200, 512, 3000},
                      PaceCase{"Wire115200", B115200, 115200, 512, 100},
                      PaceCase{"Wire57600", B57600, 57600, 256, 100}),
    [](const ::testing::TestParamInfo<PaceCase>& info) { return std::string(info.param.name); });

// A capture of minutes (512 pulses of a second each).
const std::string kLongCapture = Capture(512, 999999);

TEST(SimPaceTest, BurstSendsEvenALongCaptureAtOnce)
{
    ScratchDir dir;
    Child sim({Bin("qmx5-sim"), "--burst", dir.Write("capture.txt", kLongCapture)});
    ToolEnd tool(sim.ReadLine(), B115200);
    ASSERT_TRUE(tool.ok());
    tool.Send("A");
    EXPECT_EQ(tool.ReadLine(), "Analyze Mode");
    std::string line;
    int lines = 0;
    while (!(line = tool.ReadLine()).empty() && line != "Trans Mode")
        ++lines;
    EXPECT_EQ(line, "Trans Mode");
    EXPECT_EQ(lines, 513);
}

TEST(SimPaceTest, LineDropsInTheMiddleOfACapture)
{
    ScratchDir dir;
    Child sim({Bin("qmx5-sim"), "--drop-on", "X", dir.Write("capture.txt", kLongCapture)});
    ToolEnd tool(sim.ReadLine(), B115200);
    ASSERT_TRUE(tool.ok());
    tool.Send("A");
    EXPECT_EQ(tool.ReadLine(), "Analyze Mode");
    EXPECT_EQ(tool.ReadLine(), "[000],00560,999999");
    tool.Send("X");
    std::string line;
    while (!(line = tool.ReadLine()).empty())
        EXPECT_NE(line.substr(0, 4), "Ave.");
    EXPECT_TRUE(tool.Dropped());
    EXPECT_EQ(sim.ReadLine(), "< A");
    EXPECT_EQ(sim.ReadLine(), "< X");
    EXPECT_EQ(sim.ReadLine(), "line dropped");
}

}  // namespace
}  // namespace qmx5

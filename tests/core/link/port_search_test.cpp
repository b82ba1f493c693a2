#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "core/fakes.h"
#include "core/programming/rom_test_files.h"
#include "link/port_search.h"

namespace qmx5 {
namespace {

using namespace qmx5::testing;

// Ports that exist, and the one where a board answers the probe.
class BoardPorts : public FakePort {
public:
    std::set<std::string> existing;
    std::string board;
    std::vector<std::string> tried;

    bool Open(const std::string& name, const LineSettings& settings) override
    {
        tried.push_back(name);
        canOpen = existing.count(name) > 0;
        return FakePort::Open(name, settings);
    }
    std::size_t Write(const std::vector<std::uint8_t>& bytes) override
    {
        if (openedName == board && std::string(bytes.begin(), bytes.end()) == "V\r\n")
            Feed("ACK\r\n");
        return FakePort::Write(bytes);
    }
};

struct SearchFixture : ::testing::Test {
    RS232C rs;
    BoardPorts port;
    FakeClock clock;
    RecordingView view;
    Dispatcher dispatcher{view.receiveLog, {}};
    DeviceLink link{rs, port, clock, view, view, dispatcher};

    // Runs the search as the event loop would: polls, advances, lets time pass.
    void Run(PortSearch& search)
    {
        search.Start();
        for (int guard = 0; !search.Done() && guard < 100000; ++guard) {
            link.PollPort();
            search.Advance();
            // Bytes that arrived are read at once; time passes only in silence.
            if (!search.Done() && port.incoming.empty())
                clock.Advance(std::max<std::uint32_t>(1, search.WakeInMs()));
        }
        ASSERT_TRUE(search.Done());
    }
};

TEST_F(SearchFixture, FindsTheBoardBehindASilentPortAndKeepsTheOtherSettings)
{
    port.existing = {"COM1", "COM3"};
    port.board = "COM3";
    rs.BaudRate = 19200;
    rs.PortName = "COM9";
    const std::uint32_t start = clock.now;
    PortSearch search(rs, link, dispatcher, clock, ComPortNames());
    Run(search);
    EXPECT_TRUE(search.Found());
    EXPECT_EQ(rs.PortName, "COM3");
    EXPECT_EQ(rs.BaudRate, 19200);
    EXPECT_FALSE(link.State().PortOpen);
    EXPECT_EQ(search.Position(), 2);
    EXPECT_EQ(search.ResultText(), "A connection has been found on COM3");
    EXPECT_EQ(search.ResultCaption(), "Completed");
    EXPECT_EQ(port.tried, (std::vector<std::string>{"COM1", "COM2", "COM3"}));
    // COM1 stays silent for its 500 ms and the pause; COM2 only pauses.
    const std::uint32_t took = clock.now - start;
    EXPECT_GT(took, 700u);
    EXPECT_LT(took, 720u);
    EXPECT_TRUE(link.ReportOpenErrors);
    EXPECT_TRUE(view.messages.empty());  // no "Can't Open" boxes while searching
}

TEST(SearchCandidatesTest, TheConfiguredPortComesFirstAndEachDeviceOnce)
{
    testing::ScratchDir dir;
    const std::string device = dir.File("ttyACM7");
    std::ofstream(device).put('x');
    const std::string link = dir.File("usb-QMX5_Q-MX5_0001-if00");
    std::filesystem::create_symlink(device, link);
    struct Case {
        std::vector<std::string> candidates;
        std::string configured;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {{"COM1", "COM2", "COM3"}, "COM3", {"COM3", "COM1", "COM2"}},
        {{"COM1", "COM2"}, "COM9", {"COM9", "COM1", "COM2"}},
        {{"COM1", "COM2"}, "", {"COM1", "COM2"}},
        // A pseudo-terminal or a stable name the system does not list.
        {{"ttyS0"}, "/tmp/qmx5-sim", {"/tmp/qmx5-sim", "ttyS0"}},
        // The system's short name of the configured device is not tried twice.
        {{"ttyS0", "ttyACM0"}, "/dev/ttyACM0", {"/dev/ttyACM0", "ttyS0"}},
        {{"ttyS0", device}, link, {link, "ttyS0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SearchCandidates(c.candidates, c.configured), c.order) << c.configured;
}

TEST_F(SearchFixture, NoAnswerKeepsThePreviousPortName)
{
    port.existing = {"ttyS0"};
    rs.PortName = "ttyACM0";
    PortSearch search(rs, link, dispatcher, clock, {"ttyS0", "ttyS1"});
    Run(search);
    EXPECT_FALSE(search.Found());
    EXPECT_EQ(rs.PortName, "ttyACM0");
    EXPECT_EQ(search.Position(), 2);
    EXPECT_TRUE(search.ResultIsWarning());
    EXPECT_EQ(search.ResultText(), "どのポートでも Q-MX5 が応答しませんでした。ポートの設定は ttyACM0 のままです。");
}

TEST_F(SearchFixture, ProbeIsVWithTheConfiguredFraming)
{
    port.existing = {"COM1"};
    port.board = "COM1";
    rs.SendHead = "STX";
    PortSearch search(rs, link, dispatcher, clock, ComPortNames());
    Run(search);
    EXPECT_FALSE(search.Found());  // the board needs "V\r\n" exactly; framed with STX it stays silent
    ASSERT_FALSE(port.writes.empty());
    EXPECT_EQ(port.writes[0], (std::vector<std::uint8_t>{0x02, 'V', 0x0D, 0x0A}));
}

}  // namespace
}  // namespace qmx5

// The fire test over a real line: the tool's link writes to a pseudo-terminal
// and the board's slot table takes the lines, as qmx5-sim does.
#include <gtest/gtest.h>

#include "core/fakes.h"
#include "link/clock.h"
#include "link/device_link.h"
#include "posix_port.h"
#include "programming/fire_test.h"
#include "sim/slot_pty_board.h"

namespace qmx5 {
namespace {

using Lines = std::vector<std::string>;

class FireTestLine : public ::testing::Test {
protected:
    void SetUp() override
    {
        rs_.PortName = board_.SlavePath();
        ASSERT_TRUE(link_.OpenPort(true));
        table_.SetCell(ColCarry, 3, "38.0kHz");
        table_.SetCell(ColFrames, 3, "2");
        table_.SetCell(ColResult, 3, "Tm:NEC        d:40BF");
        CodeRecord record;
        record.Carrier = 380;
        record.DataSize = 2;
        record.PatternHigh[0] = 600;
        record.PatternWidth[0] = 1200;
        record.Data = {0, 0};
        table_.SetRecord(3, record);
    }

    // Every line reaches the board before it is stopped: a list request
    // beyond the table comes back as an error once all before it were read.
    const sim::SlotTable& BoardAfterAllLines()
    {
        link_.SendCommand("Twl:251");
        const std::uint32_t start = clock_.NowMs();
        while (clock_.NowMs() - start < 3000) {
            port_.WaitReadable(50);
            link_.PollPort();
            if (!view_.log.empty() && view_.log.back().find("Error") != std::string::npos)
                break;
        }
        link_.ClosePort();
        return board_.Stop();
    }

    testing::SlotPtyBoard board_;
    testing::RecordingView view_;
    SteadyClock clock_;
    ctl::PosixPort port_;
    RS232C rs_;
    Dispatcher dispatcher_{view_.receiveLog, {}};
    DeviceLink link_{rs_, port_, clock_, view_, view_, dispatcher_};
    TransmitHost host_{view_, [this] { return link_.State().PortOpen; },
                       [this](const std::string& line) { link_.SendCommand(line); },
                       [this](const std::string& line) { view_.receiveLog.Log(line); }, [] {}};
    LearnTable table_;
};

TEST_F(FireTestLine, CodePathGivesTheBoardOutputsCodeAndFire)
{
    table_.SetCursor(ColCarry, 3);
    FireTest(table_, {{true, false, true, false}, true, false}, host_);

    const sim::SlotTable& board = BoardAfterAllLines();
    EXPECT_EQ(board.TransmitLog(), (Lines{"Tp:1010", "Tf:2"}));
    Lines code = {"Twf:000", "Twc:380", "Twb:002", "Twr:000", "Twp:0:00600,001200"};
    for (const char* index : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"})
        code.push_back(std::string("Twp:") + index + ":00000,000000");
    code.push_back("Twd:00");
    EXPECT_EQ(board.PendingCode(), code);
    EXPECT_TRUE(board.Slot(3).empty());  // a fire test stores nothing
}

TEST_F(FireTestLine, FormatPathGivesTheBoardOneFormatLine)
{
    table_.SetCursor(ColResult, 3);
    FireTest(table_, {}, host_);

    const sim::SlotTable& board = BoardAfterAllLines();
    EXPECT_EQ(board.TransmitLog(), (Lines{"Tp:1111", "Tm:NEC       ,d:40BF,f:2"}));
    EXPECT_TRUE(board.PendingCode().empty());
}

}  // namespace
}  // namespace qmx5

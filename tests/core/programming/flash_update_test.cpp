#include "programming/flash_update.h"

#include <gtest/gtest.h>

#include <deque>

#include "core/fakes.h"
#include "core/programming/flash_test_board.h"
#include "core/programming/rom_test_files.h"
#include "programming/flash_link.h"

namespace qmx5 {
namespace {

using testing::TestBoard;

const std::string kTransferFailed = "転送に失敗しました。";
const std::string kWriteFailed = "書込みに失敗しました。";
const std::string kCompleted =
    "更新完了\nディップスイッチのＮｏ．７とＮｏ．８をＯＦＦにして\nリセットボタンを押して下さい。";

// Remembers the line speed each byte went out at.
class SpeedPort : public testing::FakePort {
public:
    SpeedPort() { open = true; }
    std::size_t Write(const std::vector<std::uint8_t>& bytes) override
    {
        for (const std::uint8_t b : bytes)
            sent.push_back({b, applied.baudRate});
        return FakePort::Write(bytes);
    }
    bool Reconfigure(const LineSettings& settings) override
    {
        speeds.push_back(settings.baudRate);
        EXPECT_EQ(settings.dataBits, 8);
        EXPECT_EQ(settings.stopBits, 1);
        EXPECT_EQ(settings.parity, Parity::None);
        return FakePort::Reconfigure(settings);
    }
    std::vector<std::pair<std::uint8_t, int>> sent;
    std::vector<int> speeds;
};

struct Screen {
    std::string panels[3];
    std::vector<std::string> log;
    std::vector<std::string> messages;
    int progress = 0;
    int progressMax = 0;
    std::vector<int> progressSeen;

    void Show(const std::vector<FlashAction>& actions)
    {
        for (const FlashAction& action : actions) {
            if (const auto* status = std::get_if<FlashStatus>(&action))
                panels[status->panel] = status->text;
            else if (const auto* log_ = std::get_if<FlashLog>(&action))
                log.push_back(log_->line);
            else if (const auto* message = std::get_if<FlashMessage>(&action))
                messages.push_back(message->text);
            else if (const auto* range = std::get_if<FlashProgressRange>(&action))
                progressMax = range->max;
            else if (const auto* value = std::get_if<FlashProgress>(&action))
                progressSeen.push_back(progress = value->value);
            else
                ADD_FAILURE() << "a port action reached the screen";
        }
    }
};

// Plays the board against the tool through the fake port, on a fake clock:
// a millisecond per poll while bytes flow, a quarter second while silent.
struct Bench {
    testing::FakeClock clock;
    SpeedPort port;
    TestBoard board;
    Screen screen;
    bool oneByteAtATime = false;

    FlashEnd Run(FlashUpdate& update)
    {
        FlashLink link(update, port);
        screen.Show(link.Start(clock.now));
        std::size_t answered = 0;
        std::deque<std::uint8_t> pending;
        for (int polls = 0; update.Running() && polls < 1000000; ++polls) {
            for (; answered < port.writes.size(); ++answered) {
                for (const std::uint8_t b : port.writes[answered]) {
                    for (const std::uint8_t a : board.Answer(b))
                        pending.push_back(a);
                }
            }
            clock.Advance(pending.empty() ? 250 : 1);
            const std::size_t n = oneByteAtATime ? std::min<std::size_t>(1, pending.size()) : pending.size();
            port.incoming.insert(port.incoming.end(), pending.begin(), pending.begin() + n);
            pending.erase(pending.begin(), pending.begin() + n);
            screen.Show(link.Poll(clock.now));
        }
        for (; answered < port.writes.size(); ++answered) {
            for (const std::uint8_t b : port.writes[answered])
                board.Answer(b);
        }
        return update.End();
    }

    std::vector<std::uint8_t> SentAt(int baud) const
    {
        std::vector<std::uint8_t> bytes;
        for (const auto& [b, speed] : port.sent) {
            if (speed == baud)
                bytes.push_back(b);
        }
        return bytes;
    }
};

RomImage ImageOf(std::size_t blocks, std::uint32_t firstAddress = 0x08000000)
{
    RomImage image;
    const auto bytes = testing::Pattern(blocks * 128, 5);
    for (std::size_t i = 0; i < blocks; ++i) {
        RomBlock block;
        block.address = firstAddress + static_cast<std::uint32_t>(128 * i);
        std::copy_n(bytes.begin() + 128 * i, 128, block.data.begin());
        image.blocks.push_back(block);
    }
    return image;
}

std::string HexLine(const RomBlock& block)
{
    char hex[3];
    std::string line;
    for (int shift = 24; shift >= 0; shift -= 8) {
        std::snprintf(hex, sizeof hex, "%02X", (block.address >> shift) & 0xFF);
        line += hex;
    }
    line += ':';
    for (const std::uint8_t b : block.data) {
        std::snprintf(hex, sizeof hex, "%02X", b);
        line += hex;
    }
    return line;
}

TEST(FlashUpdate, CompletesAndTheBoardReceivesProgramAndImage)
{
    for (const bool oneByteAtATime : {false, true}) {
        SCOPED_TRACE(oneByteAtATime ? "one byte per poll" : "all waiting bytes per poll");
        Bench bench;
        bench.oneByteAtATime = oneByteAtATime;
        const auto program = testing::Pattern(300, 9);
        const RomImage image = ImageOf(3);
        FlashUpdate update(program, image);
        ASSERT_EQ(bench.Run(update), FlashEnd::Completed);

        EXPECT_EQ(bench.board.announcedSize, 300u);
        EXPECT_EQ(bench.board.program, program);
        ASSERT_EQ(bench.board.blocks.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(bench.board.blocks[i].address, image.blocks[i].address);
            EXPECT_EQ(bench.board.blocks[i].data,
                      std::vector<std::uint8_t>(image.blocks[i].data.begin(), image.blocks[i].data.end()));
        }
        EXPECT_TRUE(bench.board.ended);

        EXPECT_EQ(bench.port.speeds, (std::vector<int>{19200, 57600}));
        const auto slow = bench.SentAt(19200);
        ASSERT_EQ(slow.size(), 10u + 1 + 2 + 300);
        EXPECT_EQ(std::vector<std::uint8_t>(slow.begin(), slow.begin() + 14),
                  (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x55, 0x01, 0x2C, program[0]}));
        const auto fast = bench.SentAt(57600);
        ASSERT_EQ(fast.size(), 3u * (1 + 4 + 128) + 1);
        EXPECT_EQ(std::vector<std::uint8_t>(fast.begin(), fast.begin() + 6),
                  (std::vector<std::uint8_t>{0x02, 0x08, 0x00, 0x00, 0x00, image.blocks[0].data[0]}));
        EXPECT_EQ(fast.back(), 0x03);

        EXPECT_EQ(bench.screen.panels[0], "OK");
        EXPECT_EQ(bench.screen.panels[1], "Size:H'00180");
        EXPECT_EQ(bench.screen.panels[2], "Q-MX5 更新中...");
        EXPECT_EQ(bench.screen.messages, std::vector<std::string>{kCompleted});
        EXPECT_TRUE(bench.screen.log.empty());
        EXPECT_EQ(bench.screen.progressMax, 3);
        EXPECT_EQ(bench.screen.progress, 0);
        EXPECT_EQ(bench.screen.progressSeen.end()[-2], 3);
        EXPECT_EQ(update.MessageText(), kCompleted);
    }
}

TEST(FlashUpdate, ShowsEachProgressTextWhileItRuns)
{
    Bench bench;
    FlashUpdate update(testing::Pattern(2), ImageOf(2));
    FlashLink link(update, bench.port);
    bench.screen.Show(link.Start(bench.clock.now));
    EXPECT_EQ(bench.screen.panels[2], "書込み制御プログラム転送中");
    EXPECT_EQ(bench.screen.progressMax, 2);
    // The answers of the handshake and the program, fed by hand.
    for (const std::uint8_t b : {0x00, 0xAA, 0x00}) {
        bench.port.incoming.push_back(b);
        bench.screen.Show(link.Poll(bench.clock.now));
    }
    EXPECT_EQ(bench.screen.panels[1], "");
    bench.port.incoming.push_back(0x02);
    bench.screen.Show(link.Poll(bench.clock.now));
    EXPECT_EQ(bench.screen.panels[1], "Bin:1 / 2");
    EXPECT_EQ(bench.screen.progress, 1);
    EXPECT_EQ(update.MessageText(), "Bin:1 / 2");
}

TEST(FlashUpdate, RefusalOfTheSecondBlockIsReportedWithTheFirstBlocksLine)
{
    Bench bench;
    bench.board.blockAnswer[0] = 0x15;
    const RomImage image = ImageOf(3);
    FlashUpdate update(testing::Pattern(300), image);
    EXPECT_EQ(bench.Run(update), FlashEnd::WrongByte);
    EXPECT_EQ(update.State(), 5);
    EXPECT_EQ(bench.screen.panels[0], "H'00080:5 (15)");
    EXPECT_EQ(bench.screen.panels[2], "HexLno:1 v:06 n:128");
    EXPECT_EQ(bench.screen.log, std::vector<std::string>{HexLine(image.blocks[0]) + ":NG"});
    EXPECT_EQ(bench.screen.messages, std::vector<std::string>{kWriteFailed});
    EXPECT_EQ(bench.board.blocks.size(), 1u);
    EXPECT_EQ(bench.screen.progress, 0);
}

TEST(FlashUpdate, WrongAnswerToTheProgramFailsTheTransfer)
{
    Bench bench;
    bench.board.programAnswer = 0x01;
    FlashUpdate update(testing::Pattern(300), ImageOf(1));
    EXPECT_EQ(bench.Run(update), FlashEnd::WrongByte);
    EXPECT_EQ(bench.screen.panels[0], "Bin:300 / 300:4 (01)");
    EXPECT_EQ(bench.screen.messages, std::vector<std::string>{kTransferFailed});
    EXPECT_EQ(bench.port.speeds, std::vector<int>{19200});
    EXPECT_TRUE(bench.screen.log.empty());
}

TEST(FlashUpdate, SilenceAfterTheWakeUpTimesOutAfterOneSecond)
{
    testing::FakeClock clock;
    FlashUpdate update({1, 2, 3}, ImageOf(1));
    update.Start(clock.now);
    update.TakeActions();
    update.Tick(clock.now + 1000);
    EXPECT_TRUE(update.Running());
    update.Tick(clock.now + 1001);
    EXPECT_EQ(update.End(), FlashEnd::TimedOut);
    Screen screen;
    screen.Show(update.TakeActions());
    EXPECT_EQ(screen.panels[0], "Tout:0 (00)");
    EXPECT_EQ(screen.messages, std::vector<std::string>{kTransferFailed});
}

TEST(FlashUpdate, BytesLeftFromBeforeTheRunAreNotTakenForTheAnswer)
{
    Bench bench;
    bench.board.silent = true;
    bench.port.incoming = {0x00, 0xAA};
    FlashUpdate update(testing::Pattern(3), ImageOf(1));
    EXPECT_EQ(bench.Run(update), FlashEnd::TimedOut);
    EXPECT_EQ(bench.screen.panels[0], "Tout:0 (00)");
    EXPECT_EQ(bench.port.WrittenText(), std::string(10, '\0'));
}

// Each state allows its own silence: the program needs time to start.
TEST(FlashUpdate, TimeOutsOfTheStates)
{
    const struct {
        const char* where;
        int state;
        std::uint32_t timeoutMs;
    } cases[] = {{"handshake", 1, 1000}, {"program", 3, 1000}, {"program start", 4, 20000},
                 {"first block", 5, 10000}, {"address", 6, 10000}, {"data", 7, 10000},
                 {"last echo", 8, 10000}, {"final answer", 9, 10000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        testing::FakeClock clock;
        TestBoard board;
        FlashUpdate update(testing::Pattern(4), ImageOf(1));
        update.Start(clock.now);
        std::deque<std::uint8_t> pending;
        auto carry = [&] {
            for (const FlashAction& action : update.TakeActions()) {
                if (const auto* send = std::get_if<FlashSend>(&action)) {
                    for (const std::uint8_t b : send->bytes) {
                        for (const std::uint8_t a : board.Answer(b))
                            pending.push_back(a);
                    }
                }
            }
        };
        carry();
        while (update.State() != c.state && !pending.empty()) {
            clock.Advance(1);
            update.Feed(pending.front(), clock.now);
            pending.pop_front();
            carry();
        }
        ASSERT_EQ(update.State(), c.state);
        EXPECT_EQ(update.MsUntilTimeout(clock.now), c.timeoutMs);
        update.Tick(clock.now + c.timeoutMs);
        EXPECT_TRUE(update.Running());
        update.Tick(clock.now + c.timeoutMs + 1);
        EXPECT_EQ(update.End(), FlashEnd::TimedOut);
    }
}

TEST(FlashUpdate, WrongEchoOfADataByteNamesTheBlockAndTheByte)
{
    Bench bench;
    bench.board.wrongEchoBlock = 2;
    bench.board.wrongEchoByte = 10;
    const RomImage image = ImageOf(3);
    FlashUpdate update(testing::Pattern(300), image);
    EXPECT_EQ(bench.Run(update), FlashEnd::WrongByte);
    char panel0[32];
    std::snprintf(panel0, sizeof panel0, "H'00100:7 (%02X)", static_cast<std::uint8_t>(~image.blocks[2].data[10]));
    EXPECT_EQ(bench.screen.panels[0], panel0);
    char panel2[32];
    std::snprintf(panel2, sizeof panel2, "HexLno:2 v:%02X n:11", image.blocks[2].data[10]);
    EXPECT_EQ(bench.screen.panels[2], panel2);
    // The address and the ten good data echoes.
    EXPECT_EQ(bench.screen.log, std::vector<std::string>{HexLine(image.blocks[2]).substr(0, 9 + 20) + ":NG"});
    EXPECT_EQ(bench.screen.messages, std::vector<std::string>{kWriteFailed});
}

// After the last block the board must confirm it too.
TEST(FlashUpdate, RefusalOfTheLastBlockIsAFailureNotACompletion)
{
    Bench bench;
    bench.board.blockAnswer[2] = 0x15;
    const RomImage image = ImageOf(3);
    FlashUpdate update(testing::Pattern(300), image);
    EXPECT_EQ(bench.Run(update), FlashEnd::WrongByte);
    EXPECT_EQ(bench.screen.panels[0], "H'00180:9 (15)");
    EXPECT_EQ(bench.screen.panels[2], "HexLno:3 v:06 n:128");
    EXPECT_EQ(bench.screen.log, std::vector<std::string>{HexLine(image.blocks[2]) + ":NG"});
    EXPECT_EQ(bench.screen.messages, std::vector<std::string>{kWriteFailed});
    EXPECT_FALSE(bench.board.ended);
}

TEST(FlashUpdate, StrayBytesBeforeTheProgramRunsAreIgnored)
{
    Bench bench;
    bench.board.straysBeforeSync = {0x7F, 0xAA, 0x55};
    FlashUpdate update(testing::Pattern(20), ImageOf(1));
    EXPECT_EQ(bench.Run(update), FlashEnd::Completed);
}

TEST(FlashUpdate, StopRequestTakesEffectAtTheNextPass)
{
    Bench bench;
    FlashUpdate update(testing::Pattern(300), ImageOf(1));
    FlashLink link(update, bench.port);
    bench.screen.Show(link.Start(bench.clock.now));
    std::size_t answered = 0;
    // Run until five program bytes have gone out, then ask to stop.
    while (update.ProgramBytesSent() < 5) {
        for (; answered < bench.port.writes.size(); ++answered) {
            for (const std::uint8_t b : bench.port.writes[answered]) {
                for (const std::uint8_t a : bench.board.Answer(b))
                    bench.port.incoming.push_back(a);
            }
        }
        bench.screen.Show(link.Poll(bench.clock.now));
    }
    const std::size_t writes = bench.port.writes.size();
    update.RequestStop();
    bench.port.incoming.push_back(bench.port.writes.back()[0]);
    bench.screen.Show(link.Poll(bench.clock.now));
    EXPECT_EQ(update.End(), FlashEnd::Stopped);
    EXPECT_EQ(bench.port.writes.size(), writes);
    char panel0[32];
    std::snprintf(panel0, sizeof panel0, "Bin:5 / 300:3 (%02X)", bench.port.writes.back()[0]);
    EXPECT_EQ(bench.screen.panels[0], panel0);
    EXPECT_EQ(bench.screen.messages, std::vector<std::string>{kTransferFailed});
}

TEST(FlashUpdate, LostLineEndsTheRunWhereItStands)
{
    Bench bench;
    FlashUpdate update(testing::Pattern(3), ImageOf(1));
    FlashLink link(update, bench.port);
    bench.screen.Show(link.Start(bench.clock.now));
    bench.port.incoming.push_back(0x00);
    bench.screen.Show(link.Poll(bench.clock.now));
    bench.port.lineError = true;
    bench.screen.Show(link.Poll(bench.clock.now));
    EXPECT_EQ(update.End(), FlashEnd::LineLost);
    EXPECT_EQ(bench.screen.panels[0], "NG:1 (55)");
    EXPECT_EQ(bench.screen.messages, std::vector<std::string>{kTransferFailed});
}

TEST(FlashUpdate, PortThatTakesNoBytesEndsTheRun)
{
    Bench bench;
    bench.port.acceptLimit = 0;
    FlashUpdate update(testing::Pattern(3), ImageOf(1));
    FlashLink link(update, bench.port);
    bench.screen.Show(link.Start(bench.clock.now));
    EXPECT_EQ(update.End(), FlashEnd::LineLost);
    EXPECT_EQ(bench.screen.messages, std::vector<std::string>{kTransferFailed});
}

// The board is reset between the runs; the second run must find it at 19200.
TEST(FlashUpdate, SecondRunStartsAgainAt19200)
{
    Bench bench;
    bench.board.blockAnswer[0] = 0x15;
    FlashUpdate first(testing::Pattern(30), ImageOf(2));
    ASSERT_EQ(bench.Run(first), FlashEnd::WrongByte);
    ASSERT_EQ(bench.port.applied.baudRate, 57600);

    bench.board = TestBoard{};
    bench.port.sent.clear();
    bench.port.writes.clear();
    FlashUpdate second(testing::Pattern(30), ImageOf(2));
    EXPECT_EQ(bench.Run(second), FlashEnd::Completed);
    EXPECT_EQ(bench.port.speeds, (std::vector<int>{19200, 57600, 19200, 57600}));
    EXPECT_EQ(bench.port.sent.front(), (std::pair<std::uint8_t, int>{0x00, 19200}));
}

}  // namespace
}  // namespace qmx5

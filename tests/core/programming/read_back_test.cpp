#include <gtest/gtest.h>

#include "core/fakes.h"
#include "core/programming/transmit_fake_host.h"
#include "programming/read_back.h"

namespace qmx5 {
namespace {

using testing::FakeClock;
using testing::FakeTransmitHost;

TEST(PrepareReadBack, ClosedPortRefusesWithThePortNoticeWithoutAsking)
{
    FakeTransmitHost fake;
    fake.portOpen = false;
    EXPECT_FALSE(PrepareReadBack(fake.host));
    ASSERT_EQ(fake.view.messages.size(), 1u);
    EXPECT_EQ(fake.view.messages[0].text, "通信ポートを設定して下さい");
    EXPECT_EQ(fake.learnOffCount, 0);
}

TEST(PrepareReadBack, AsksFirstAndRunsOnlyOnYes)
{
    for (const MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
        FakeTransmitHost fake;
        fake.view.answer = answer;
        EXPECT_EQ(PrepareReadBack(fake.host), answer == MsgAnswer::Yes);
        ASSERT_EQ(fake.view.messages.size(), 1u);
        EXPECT_EQ(fake.view.messages[0].text, "Ｑ－ＭＸ５のテーブル情報を読込みます。\nよろしいですか？");
        EXPECT_EQ(fake.view.messages[0].caption, "確認");
        EXPECT_EQ(fake.view.messages[0].buttons, MsgButtons::YesNo);
        EXPECT_EQ(fake.learnOffCount, answer == MsgAnswer::Yes ? 1 : 0);
    }
}

class ReadBackTest : public ::testing::Test {
protected:
    // Plays a board that answers each list line with `reply(slot)` lines,
    // then lets the half second pass.
    void Run(const std::function<std::vector<std::string>(int)>& reply)
    {
        ReadBackStep step = reader.Start();
        while (!step.ended) {
            for (const auto& line : step.lines) {
                sent.push_back(line);
                for (const auto& answer : reply(reader.Slot()))
                    reader.OnLine(answer);
            }
            clock.Advance(*step.wakeInMs);
            step = reader.OnTimer();
        }
    }

    LearnTable table;
    FakeClock clock;
    ReadBack reader{table, clock};
    std::vector<std::string> sent;
};

TEST_F(ReadBackTest, AsksEverySlotOnceAndReturnsTheCursorToRowOne)
{
    table.SetCursor(ColResult, 40);
    Run([](int slot) { return std::vector<std::string>{"Twl:" + std::to_string(slot) + " data"}; });
    ASSERT_EQ(sent.size(), 250u);
    EXPECT_EQ(sent.front(), "Twl:001");
    EXPECT_EQ(sent[41], "Twl:042");
    EXPECT_EQ(sent.back(), "Twl:250");
    EXPECT_FALSE(reader.Running());
    EXPECT_EQ(table.Row(), 1);
    EXPECT_EQ(table.Col(), ColCarry);
}

TEST_F(ReadBackTest, AReplyEndingInErrorStopsAfterThatSlot)
{
    Run([](int slot) {
        return slot == 7 ? std::vector<std::string>{"Twl:007", "Twl Error 007"}
                         : std::vector<std::string>{"Twl:00x"};
    });
    EXPECT_EQ(sent.size(), 7u);
    EXPECT_EQ(sent.back(), "Twl:007");
}

TEST_F(ReadBackTest, OnlyTheLastLineCounts)
{
    Run([](int slot) {
        return slot == 7 ? std::vector<std::string>{"Error 007", "Twl:007 ok"} : std::vector<std::string>{};
    });
    EXPECT_EQ(sent.size(), 250u);
}

TEST_F(ReadBackTest, WaitsTheWholeHalfSecondBeforeTheNextSlot)
{
    ReadBackStep step = reader.Start();
    clock.Advance(499);
    step = reader.OnTimer();
    EXPECT_TRUE(step.lines.empty());
    EXPECT_EQ(*step.wakeInMs, 1u);
    reader.OnLine("Twl:001 Error");  // a reply late in the wait still counts
    clock.Advance(1);
    step = reader.OnTimer();
    EXPECT_TRUE(step.ended);
}

TEST_F(ReadBackTest, AnErrorLineFromBeforeTheStartDoesNotEndIt)
{
    reader.OnLine("Error from an earlier exchange");
    Run([](int) { return std::vector<std::string>{}; });
    EXPECT_EQ(sent.size(), 250u);
}

}  // namespace
}  // namespace qmx5

#include <gtest/gtest.h>

#include "sim/slot_table.h"

namespace qmx5::sim {
namespace {

using Lines = std::vector<std::string>;

const Lines kCode = {"Twf:000", "Twc:380", "Twb:002", "Twr:000", "Twp:0:00560,001120", "Twd:01"};

Lines Send(SlotTable& table, const Lines& lines)
{
    Lines replies;
    for (const auto& line : lines) {
        const auto reply = table.HandleLine(line);
        EXPECT_TRUE(reply) << line;
        if (reply)
            replies.insert(replies.end(), reply->begin(), reply->end());
    }
    return replies;
}

TEST(SlotTable, StoresTheCodeLinesAsReceivedAndAcknowledges)
{
    SlotTable table;
    EXPECT_TRUE(Send(table, kCode).empty());
    EXPECT_EQ(Send(table, {"Tws:007"}), Lines{"ACK"});
    EXPECT_EQ(table.Slot(7), kCode);
    EXPECT_TRUE(table.Slot(6).empty());
}

TEST(SlotTable, EachCodeStartsAtItsEntryFlagLine)
{
    SlotTable table;
    Send(table, {"Twf:000", "Twc:100"});
    Send(table, kCode);
    Send(table, {"Tws:001"});
    EXPECT_EQ(table.Slot(1), kCode);
}

TEST(SlotTable, TheDeleteFlagEmptiesTheSlot)
{
    SlotTable table;
    Send(table, kCode);
    Send(table, {"Tws:003"});
    Send(table, {"Twf:999", "Twc:000", "Twd:"});
    EXPECT_EQ(Send(table, {"Tws:003"}), Lines{"ACK"});
    EXPECT_TRUE(table.Slot(3).empty());
}

TEST(SlotTable, FallsSilentFromTheGivenSlot)
{
    SlotTable table;
    table.SetSilentFrom(5);
    Send(table, kCode);
    EXPECT_EQ(Send(table, {"Tws:004"}), Lines{"ACK"});
    EXPECT_TRUE(Send(table, {"Tws:005"}).empty());
    EXPECT_TRUE(Send(table, {"Tws:200"}).empty());
    EXPECT_TRUE(table.Slot(5).empty());
}

TEST(SlotTable, StoresOutsideTheTableAreRefused)
{
    SlotTable table;
    for (const char* line : {"Tws:000", "Tws:251", "Tws:x1"}) {
        const Lines replies = Send(table, {line});
        ASSERT_EQ(replies.size(), 1u) << line;
        EXPECT_NE(replies[0].find("Error"), std::string::npos) << line;
    }
}

TEST(SlotTable, ListShowsTheSlotThenItsLines)
{
    SlotTable table;
    Send(table, kCode);
    Send(table, {"Tws:012"});

    Lines expected = {"Twl:012"};
    expected.insert(expected.end(), kCode.begin(), kCode.end());
    EXPECT_EQ(Send(table, {"Twl:012"}), expected);

    const Lines empty = Send(table, {"Twl:013"});
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_EQ(empty[0].rfind("Twl:013", 0), 0u);
    EXPECT_EQ(empty[0].find("Error"), std::string::npos);
}

TEST(SlotTable, ListBeyondTheTableOrFromTheErrorSlotAnswersError)
{
    SlotTable table;
    table.SetListErrorFrom(7);
    for (const char* line : {"Twl:251", "Twl:007", "Twl:100"}) {
        const Lines replies = Send(table, {line});
        ASSERT_EQ(replies.size(), 1u) << line;
        EXPECT_NE(replies[0].find("Error"), std::string::npos) << line;
    }
    EXPECT_EQ(Send(table, {"Twl:006"})[0].find("Error"), std::string::npos);
}

TEST(SlotTable, LogsTransmitLinesWithoutReplying)
{
    SlotTable table;
    EXPECT_TRUE(Send(table, {"Tp:1010", "Tm:NEC       ,d:40BF,f:3", "Tf:3"}).empty());
    EXPECT_EQ(table.TransmitLog(), (Lines{"Tp:1010", "Tm:NEC       ,d:40BF,f:3", "Tf:3"}));
}

TEST(SlotTable, LeavesOtherLinesToTheBoard)
{
    SlotTable table;
    for (const char* line : {"Version", "A", "Mode?", "Twx:001", "Tw", "ACK"})
        EXPECT_FALSE(table.HandleLine(line)) << line;
}

}  // namespace
}  // namespace qmx5::sim

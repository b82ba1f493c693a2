/*
 * Checks the exact text of the command lines for the board, from a whole code record down to
 * single commands. SendCodeRecord turns a record and a separately given entry flag into 21 lines:
 * four header lines, sixteen patterns and one data line. The parameterised cases look only at the
 * last of these, where symbol count, padding and limits meet. Everything here is a plain function
 * from values to strings, so no order of calls matters.
 */
#include <gtest/gtest.h>

#include "programming/transmit_commands.h"
#include "support/code_builder.h"

namespace qmx5 {
namespace {

// The symbols 1, 0, 16, 2, 1 become "1", "0", "10", "2", "1", and the last is repeated because
// five is odd. The "Twb:" line still gives the count as 5, without the repeat.
TEST(SendCodeRecord, WritesEveryFieldInOrderWithSixteenPatternsAndAnEvenSymbolCount)
{
    const CodeRecord record = testing::CodeBuilder()
                                  .EntryFlag(7)  // the argument decides the "Twf:" line, not the field
                                  .Carrier(1000)
                                  .Repeat(2)
                                  .Pattern(0, 560, 1120)
                                  .Pattern(1, 560, 2240)
                                  .Pattern(2, 9000, 13500)
                                  .Symbols({1, 0, 16, 2, 1, 9})  // the sixth symbol lies beyond DataSize
                                  .DataSize(5);

    const std::vector<std::string> expected = {
        "Twf:000", "Twc:1000", "Twb:005", "Twr:002",
        "Twp:0:00560,001120", "Twp:1:00560,002240", "Twp:2:09000,013500",
        "Twp:3:00000,000000", "Twp:4:00000,000000", "Twp:5:00000,000000",
        "Twp:6:00000,000000", "Twp:7:00000,000000", "Twp:8:00000,000000",
        "Twp:9:00000,000000", "Twp:A:00000,000000", "Twp:B:00000,000000",
        "Twp:C:00000,000000", "Twp:D:00000,000000", "Twp:E:00000,000000",
        "Twp:F:00000,000000",
        // symbol 16 is written as two digits; the odd count repeats the last symbol
        "Twd:1010211",
    };
    EXPECT_EQ(SendCodeRecord(record, 0), expected);
}

// The size is kept apart from the symbols so that a case can make them disagree.
struct DataLineCase {
    int dataSize;
    std::vector<std::uint8_t> symbols;
    std::string expected;
};

class SendCodeRecordDataLine : public ::testing::TestWithParam<DataLineCase> {};

TEST_P(SendCodeRecordDataLine, CarriesAllSymbolsInOneLine)
{
    CodeRecord record;
    record.DataSize = GetParam().dataSize;
    std::copy(GetParam().symbols.begin(), GetParam().symbols.end(), record.Data.begin());
    EXPECT_EQ(SendCodeRecord(record, 0).back(), GetParam().expected);
}

// A zero or negative size gives an empty data line even when symbols are present. Five symbols
// become six by repeating the last: 12345 is sent as 123455.
INSTANTIATE_TEST_SUITE_P(Cases, SendCodeRecordDataLine, ::testing::Values(
    DataLineCase{0, {3, 4}, "Twd:"},
    DataLineCase{1, {0xB}, "Twd:BB"},
    DataLineCase{4, {0xA, 0xB, 0xC, 0xF}, "Twd:ABCF"},
    DataLineCase{5, {1, 2, 3, 4, 5}, "Twd:123455"},
    DataLineCase{-3, {1}, "Twd:"}));

TEST(SendCodeRecord, NeverReadsBeyondTheDataOfADamagedRecord)
{
    CodeRecord record;
    // The data holds 512 symbols, so a size of 600 has to be cut to that; 512 is even, so no
    // repeat follows.
    record.DataSize = 600;
    record.Data.fill(0xE);
    EXPECT_EQ(SendCodeRecord(record, 0).back(), "Twd:" + std::string(512, 'E'));
}

TEST(SendCodeRecord, PutsTheGivenEntryFlagOnTheFirstLine)
{
    EXPECT_EQ(SendCodeRecord(CodeRecord{}, 999).front(), "Twf:999");
    // Even an empty record gives all 21 lines, a count the table writer's tests build on.
    EXPECT_EQ(SendCodeRecord(CodeRecord{}, 0).size(), 21u);
}

TEST(TransmitCommands, OutputSelectHasOneDigitPerOutput)
{
    EXPECT_EQ(OutputSelectLine({true, true, true, true}), "Tp:1111");
    EXPECT_EQ(OutputSelectLine({true, false, true, false}), "Tp:1010");
    EXPECT_EQ(OutputSelectLine({false, false, false, true}), "Tp:0001");
    EXPECT_EQ(OutputSelectLine({false, false, false, false}), "Tp:0000");
}

TEST(TransmitCommands, SlotLinesHaveThreeDigitsAndFireTakesTheFramesAsTyped)
{
    EXPECT_EQ(StoreLine(7), "Tws:007");
    EXPECT_EQ(StoreLine(250), "Tws:250");
    EXPECT_EQ(ListLine(12), "Twl:012");
    // The frame count is passed on as text, so its leading blank survives.
    EXPECT_EQ(FireLine(" 3"), "Tf: 3");
    // Five and six digits are minimum widths: longer numbers are written in full, not cut. Pattern
    // 15 is named by its hex digit F.
    EXPECT_EQ(PatternLine(15, 123456, 1234567), "Twp:F:123456,1234567");
}

}  // namespace
}  // namespace qmx5

#include <gtest/gtest.h>

#include "core/table/table_file_support.h"
#include "table/table_file.h"

namespace qmx5 {
namespace {

using testing::EntryLine;
using testing::kHeaderLine;
using testing::ZeroPatterns;

// Line n of the file text, with its CR LF, counting the header as line 0.
std::string LineOf(const std::string& text, int n)
{
    // The text must hold more than n line ends. A find that fails gives npos, and npos + 2 wraps
    // to 1, so the search would go on near the start of the text.
    std::size_t start = 0;
    for (int i = 0; i < n; ++i)
        start = text.find("\r\n", start) + 2;
    return text.substr(start, text.find("\r\n", start) + 2 - start);
}

TEST(TableFileWrite, EmptyTableIsTheHeaderAndTwoHundredFiftyEmptyEntries)
{
    std::string expected = kHeaderLine;
    for (int n = 1; n <= 250; ++n) {
        // "[250]," is six characters and its terminator the seventh, so eight bytes hold the
        // longest label.
        char label[8];
        std::snprintf(label, sizeof label, "[%03d],", n);
        // The four commas close the four empty text cells, and the empty digits leave "Twd:," at
        // the end.
        expected += EntryLine(label, ",,,,", "Twc:000,Twb:000,Twr:000,", "");
    }
    EXPECT_EQ(TableFileText(LearnTable()), expected);
}

TEST(TableFileWrite, EntryLineHoldsTrimmedCellsInShiftJisAndTheKeyedRecord)
{
    LearnTable table;
    // Blanks and control characters go from both ends of a cell, while the double blank inside the
    // result stays.
    table.SetCell(ColCarry, 2, " 38.0kHz\t");
    table.SetCell(ColFrames, 2, "3");
    table.SetCell(ColComments, 2, "\x01テレビ ｵﾝ\r");
    table.SetCell(ColResult, 2, "NEC  Cust:1234");
    CodeRecord r;
    r.EntryFlag = 999;  // never saved
    r.Carrier = 380;
    r.DataSize = 4;
    r.Repeat = 2;
    r.PatternHigh[0] = 560;
    r.PatternWidth[0] = 1120;
    r.PatternHigh[1] = 560;
    r.PatternWidth[1] = 2250;
    r.PatternHigh[15] = 9000;
    r.PatternWidth[15] = 13500;
    r.Data = {0, 1, 1, 0, 7};  // the fifth symbol lies beyond DataSize
    table.SetRecord(2, r);

    std::string patterns = "Twp:0:00560 001120,Twp:1:00560 002250,";
    for (const char* k : {"2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E"})
        patterns += std::string("Twp:") + k + ":00000 000000,";
    patterns += "Twp:F:09000 013500,";
    // Full-width kana take two Shift-JIS bytes and half-width kana one, so the last two characters
    // are B5 and DD.
    EXPECT_EQ(LineOf(TableFileText(table), 2),
              "[002],38.0kHz,3,\x83\x65\x83\x8C\x83\x72 \xB5\xDD,NEC  Cust:1234,"
              "Twc:380,Twb:004,Twr:002," + patterns + "Twd:0110,\r\n");
}

struct DataCase {
    const char* name;
    int size;
    std::vector<std::uint8_t> symbols;
    const char* digits;
};

class TableFileWriteData : public ::testing::TestWithParam<DataCase> {};

TEST_P(TableFileWriteData, DigitsFollowTheSymbols)
{
    LearnTable table;
    CodeRecord r;
    r.DataSize = GetParam().size;
    std::copy(GetParam().symbols.begin(), GetParam().symbols.end(), r.Data.begin());
    table.SetRecord(1, r);
    const std::string line = LineOf(TableFileText(table), 1);
    EXPECT_EQ(line.substr(line.find("Twd:")), std::string("Twd:") + GetParam().digits + ",\r\n");
}

// Digits are hexadecimal and an odd count writes its last symbol twice. With 2, 3, 16 the line
// gets 2, 3, then 10 and 10 again.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableFileWriteData,
    ::testing::Values(DataCase{"EvenCount", 4, {0xA, 0xF, 0, 9}, "AF09"},
                      DataCase{"OddCountRepeatsTheLastSymbol", 5, {1, 2, 3, 4, 5}, "123455"},
                      DataCase{"SymbolSixteenIsTwoDigits", 2, {16, 3}, "103"},
                      DataCase{"SymbolSixteenLastOfAnOddCount", 3, {2, 3, 16}, "231010"},
                      DataCase{"NegativeCountWritesNothing", -4, {1, 2}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableFileWrite, CountAboveTheRecordWritesTheFiveHundredTwelveSymbols)
{
    LearnTable table;
    CodeRecord r;
    // The count exceeds the record's 512 symbols, so the data must stop at 512 while 600 asks for
    // more.
    r.DataSize = 600;
    r.Data.fill(0xC);
    table.SetRecord(1, r);
    const std::string line = LineOf(TableFileText(table), 1);
    EXPECT_EQ(line.substr(line.find("Twd:")), "Twd:" + std::string(512, 'C') + ",\r\n");
}

TEST(TableFileWrite, NumbersWiderThanTheirFieldAreWrittenInFull)
{
    LearnTable table;
    CodeRecord r;
    r.Carrier = 1234;
    r.DataSize = 0;
    r.Repeat = -1;
    r.PatternHigh[0] = 123456;
    r.PatternWidth[0] = -5;
    table.SetRecord(1, r);
    const std::string line = LineOf(TableFileText(table), 1);
    // Zero padding counts the minus sign: -1 in three places is -01, and -5 in six is -00005.
    EXPECT_NE(line.find(",Twc:1234,Twb:000,Twr:-01,Twp:0:123456 -00005,Twp:1:"), std::string::npos) << line;
}

TEST(TableFileWrite, LineFeedInsideACellBecomesABlankSoTheLineStaysWhole)
{
    LearnTable table;
    table.SetCell(ColComments, 1, "two\nlines");
    // The twentieth character is the T that opens the keyed fields, which shows that the empty
    // result cell still has its comma.
    EXPECT_EQ(LineOf(TableFileText(table), 1).substr(0, 20), "[001],,,two lines,,T");
}

TEST(TableFileWrite, LogLineIsTheKeyedFieldsWithoutTextOrClosingComma)
{
    CodeRecord r;
    r.Carrier = 400;
    r.DataSize = 3;
    r.Repeat = 1;
    r.Data = {1, 0, 15};
    const std::string patterns = ZeroPatterns();
    // The odd count of three repeats the last symbol here too, so 1, 0, 15 give 10FF.
    EXPECT_EQ(TableLogLine(7, r), "[007] Twc:400,Twb:003,Twr:001," + patterns + "Twd:10FF");
}

}  // namespace
}  // namespace qmx5

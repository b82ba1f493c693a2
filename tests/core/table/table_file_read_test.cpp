#include <gtest/gtest.h>

#include "core/fakes.h"
#include "core/table/table_file_support.h"
#include "table/table_file.h"

namespace qmx5 {
namespace {

using testing::EntryLine;
using testing::kHeaderLine;
using testing::RecordingView;
using testing::ZeroPatterns;

const std::string kKeyed380 = "Twc:380,Twb:004,Twr:002,";

struct TableFileRead : testing::TableFileFolder {
    LearnTable table;
    RecordingView view;
    std::string path;

    void SetUp() override
    {
        TableFileFolder::SetUp();
        path = PathOf("table.csv");
    }
    TableReadResult Read(const std::string& bytes, bool logEntries = false)
    {
        WriteBytes(path, bytes);
        return ReadTableFile(path, table, view, view.receiveLog, logEntries);
    }
    void FillRow(int row)
    {
        table.SetCell(ColCarry, row, "old");
        CodeRecord r;
        r.Carrier = 999;
        table.SetRecord(row, r);
    }
};

TEST_F(TableFileRead, EntryLineFillsCellsAndRecord)
{
    const std::string patterns = "Twp:0:00560 001120,Twp:1:00560 002250," + ZeroPatterns().substr(38);
    ASSERT_EQ(Read(kHeaderLine + "[001],38.0kHz,3,TV,NEC,Twc:380,Twb:005,Twr:002," + patterns + "Twd:011011,\r\n"),
              TableReadResult::Read);
    EXPECT_EQ(table.Cell(ColCarry, 1), "38.0kHz");
    EXPECT_EQ(table.Cell(ColFrames, 1), "3");
    EXPECT_EQ(table.Cell(ColComments, 1), "TV");
    EXPECT_EQ(table.Cell(ColResult, 1), "NEC");
    const CodeRecord& r = table.Record(1);
    EXPECT_EQ(r.Carrier, 380);
    EXPECT_EQ(r.DataSize, 5);
    EXPECT_EQ(r.Repeat, 2);
    EXPECT_EQ(r.PatternHigh[1], 560);
    EXPECT_EQ(r.PatternWidth[1], 2250);
    EXPECT_EQ(r.PatternHigh[2], 0);
    // Six digits, six symbols; the count stays the one of "Twb".
    EXPECT_EQ(std::vector<int>(r.Data.begin(), r.Data.begin() + 7), (std::vector<int>{0, 1, 1, 0, 1, 1, 0}));
    EXPECT_TRUE(view.messages.empty());
}

TEST_F(TableFileRead, SymbolSixteenWrittenAsTwoDigitsComesBackAsTwoSymbols)
{
    ASSERT_EQ(Read(kHeaderLine + EntryLine("[001],", "a,,,,", "Twc:380,Twb:002,Twr:000,", "103")),
              TableReadResult::Read);
    EXPECT_EQ(table.Record(1).DataSize, 2);
    EXPECT_EQ(table.Record(1).Data[0], 1);
    EXPECT_EQ(table.Record(1).Data[1], 0);
    EXPECT_EQ(table.Record(1).Data[2], 3);
}

TEST_F(TableFileRead, TwoDigitLabelHasNoResultField)
{
    ASSERT_EQ(Read(kHeaderLine + EntryLine("[01],", "38.0kHz,1,TV,", kKeyed380, "0110")), TableReadResult::Read);
    EXPECT_EQ(table.Cell(ColCarry, 1), "38.0kHz");
    EXPECT_EQ(table.Cell(ColFrames, 1), "1");
    EXPECT_EQ(table.Cell(ColComments, 1), "TV");
    EXPECT_EQ(table.Cell(ColResult, 1), "");
    EXPECT_EQ(table.Record(1).Carrier, 380);
    EXPECT_EQ(table.Record(1).DataSize, 4);
    EXPECT_EQ(table.Record(1).Data[1], 1);
}

TEST_F(TableFileRead, TwoDigitLabelWithoutKeysTakesTheFourthFieldAsCarrier)
{
    // After the three text fields the counter stands at the carrier.
    ASSERT_EQ(Read(kHeaderLine + "[01],a,b,c,xxx:381,\r\n"), TableReadResult::Read);
    EXPECT_EQ(table.Cell(ColResult, 1), "");
    EXPECT_EQ(table.Record(1).Carrier, 381);
}

TEST_F(TableFileRead, LabelsOutOfOrderFillRowsInFileOrder)
{
    ASSERT_EQ(Read(kHeaderLine + EntryLine("[005],", "five,,,,", kKeyed380, "") +
                   EntryLine("[001],", "one,,,,", kKeyed380, "") + EntryLine("[250],", "last,,,,", kKeyed380, "")),
              TableReadResult::Read);
    EXPECT_EQ(table.Cell(ColCarry, 1), "five");
    EXPECT_EQ(table.Cell(ColCarry, 2), "one");
    EXPECT_EQ(table.Cell(ColCarry, 3), "last");
    EXPECT_EQ(table.Cell(ColCarry, 4), "");
}

TEST_F(TableFileRead, CommaInACommentPushesItsRestIntoResultAndLosesTheResult)
{
    ASSERT_EQ(Read(kHeaderLine + EntryLine("[001],", "38.0kHz,3,TV,power,NEC,", kKeyed380, "0110")),
              TableReadResult::Read);
    EXPECT_EQ(table.Cell(ColComments, 1), "TV");
    EXPECT_EQ(table.Cell(ColResult, 1), "power");
    EXPECT_EQ(table.Record(1).Carrier, 380);
    EXPECT_EQ(table.Record(1).DataSize, 4);
    EXPECT_EQ(table.Record(1).Data[2], 1);
}

TEST_F(TableFileRead, TextFieldsAloneLeaveResultEmptyAndRecordZero)
{
    FillRow(1);
    ASSERT_EQ(Read(kHeaderLine + "[001],38.0kHz,3,TV,\r\n"), TableReadResult::Read);
    EXPECT_EQ(table.Cell(ColCarry, 1), "38.0kHz");
    EXPECT_EQ(table.Cell(ColComments, 1), "TV");
    EXPECT_EQ(table.Cell(ColResult, 1), "");
    EXPECT_EQ(table.Record(1), CodeRecord{});
}

TEST_F(TableFileRead, CellsAreTakenUntrimmed)
{
    ASSERT_EQ(Read(kHeaderLine + "[001], 38.0kHz , 3,x ,\r\n"), TableReadResult::Read);
    EXPECT_EQ(table.Cell(ColCarry, 1), " 38.0kHz ");
    EXPECT_EQ(table.Cell(ColFrames, 1), " 3");
    EXPECT_EQ(table.Cell(ColComments, 1), "x ");
}

TEST_F(TableFileRead, AFieldWithAnUnknownKeyIsTheOneExpectedNext)
{
    // The field in the carrier's place has another key: its value is still the carrier.
    ASSERT_EQ(Read(kHeaderLine + "[001],a,b,c,d,Abc:390,Twr:007,Xyz:1:00600 001200,\r\n"), TableReadResult::Read);
    EXPECT_EQ(table.Record(1).Carrier, 390);
    EXPECT_EQ(table.Record(1).DataSize, 0);
    EXPECT_EQ(table.Record(1).Repeat, 7);
    EXPECT_EQ(table.Record(1).PatternHigh[1], 600);
    EXPECT_EQ(table.Record(1).PatternWidth[1], 1200);
}

TEST_F(TableFileRead, FieldAfterTheSixteenthPatternIsTheData)
{
    const std::string patterns = ZeroPatterns();
    ASSERT_EQ(Read(kHeaderLine + "[001],a,,,," + kKeyed380 + patterns + "Abc:0110,\r\n"), TableReadResult::Read);
    EXPECT_EQ(table.Record(1).Data[1], 1);
    EXPECT_EQ(table.Record(1).Data[2], 1);
    EXPECT_TRUE(view.messages.empty());
}

TEST_F(TableFileRead, BadCarrierCountOrRepeatIsZeroAndReadingGoesOn)
{
    ASSERT_EQ(Read(kHeaderLine + EntryLine("[001],", "a,,,,", "Twc:3a0,Twb:,Twr:99999999999,", "12") +
                   EntryLine("[002],", "b,,,,", kKeyed380, "")),
              TableReadResult::Read);
    EXPECT_EQ(table.Record(1).Carrier, 0);
    EXPECT_EQ(table.Record(1).DataSize, 0);
    EXPECT_EQ(table.Record(1).Repeat, 0);
    EXPECT_EQ(table.Record(1).Data[1], 2);
    EXPECT_EQ(table.Cell(ColCarry, 2), "b");
    EXPECT_TRUE(view.messages.empty());
}

struct BadNumberCase {
    const char* name;
    std::string line;
    std::string named;  // the text the message box must show
};

class TableFileReadBadNumber : public testing::TableFileFolder,
                               public ::testing::WithParamInterface<BadNumberCase> {};

TEST_P(TableFileReadBadNumber, StopsWithAMessageKeepingTheRowsBefore)
{
    LearnTable table;
    RecordingView view;
    const std::string path = PathOf("bad.csv");
    WriteBytes(path, kHeaderLine + EntryLine("[001],", "first,,,,", kKeyed380, "0110") + GetParam().line +
                         EntryLine("[003],", "third,,,,", kKeyed380, "0110"));
    EXPECT_EQ(ReadTableFile(path, table, view, view.receiveLog, true), TableReadResult::Stopped);
    EXPECT_EQ(table.Cell(ColCarry, 1), "first");
    EXPECT_EQ(table.Record(1).Carrier, 380);
    EXPECT_EQ(table.Cell(ColCarry, 3), "");
    EXPECT_EQ(table.Record(3), CodeRecord{});
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_NE(view.messages[0].text.find("'" + GetParam().named + "'"), std::string::npos) << view.messages[0].text;
    EXPECT_EQ(view.messages[0].buttons, MsgButtons::Ok);
    // A stopped read logs no entries.
    EXPECT_TRUE(view.log.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableFileReadBadNumber,
    ::testing::Values(
        BadNumberCase{"PatternIndex", "[002],x,,,,Twc:380,Twb:004,Twr:000,Twp:G:00560 001120,\r\n", "G"},
        BadNumberCase{"PatternHigh", "[002],x,,,,Twc:380,Twb:004,Twr:000,Twp:0:005x0 001120,\r\n", "005x0"},
        BadNumberCase{"PatternWidth", "[002],x,,,,Twc:380,Twb:004,Twr:000,Twp:0:00560 00112O,\r\n", "00112O"},
        BadNumberCase{"PatternWithoutWidth", "[002],x,,,,Twc:380,Twb:004,Twr:000,Twp:0:00560,\r\n", "0:00560"},
        BadNumberCase{"DataDigit", EntryLine("[002],", "x,,,,", kKeyed380, "01Z0"), "Z"},
        BadNumberCase{"DataDoubleByteCharacter", EntryLine("[002],", "x,,,,", kKeyed380, "01\x82\xA0"), "あ"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TableFileRead, StoppedLineKeepsWhatCameBeforeTheBadNumber)
{
    ASSERT_EQ(Read(kHeaderLine + EntryLine("[001],", "a,b,c,d,", kKeyed380, "01Z")), TableReadResult::Stopped);
    EXPECT_EQ(table.Cell(ColResult, 1), "d");
    EXPECT_EQ(table.Record(1).Carrier, 380);
    EXPECT_EQ(table.Record(1).Data[1], 1);
}

TEST_F(TableFileRead, WiderPatternNumbersReadBackInFull)
{
    ASSERT_EQ(Read(kHeaderLine + "[001],a,,,,Twc:380,Twb:000,Twr:000,Twp:0:123456 1000000,Twp:1:-0005 -00010,\r\n"),
              TableReadResult::Read);
    EXPECT_EQ(table.Record(1).PatternHigh[0], 123456);
    EXPECT_EQ(table.Record(1).PatternWidth[0], 1000000);
    EXPECT_EQ(table.Record(1).PatternHigh[1], -5);
    EXPECT_EQ(table.Record(1).PatternWidth[1], -10);
}

TEST_F(TableFileRead, MissingHeaderAsksAndCancelLeavesEverything)
{
    FillRow(4);
    view.receiveLog.Append("kept");
    view.answer = MsgAnswer::Cancel;
    EXPECT_EQ(Read("something else\r\n" + EntryLine("[001],", "a,,,,", kKeyed380, "")), TableReadResult::Declined);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].text, "Q-MX5のテーブルファイルでは有りません。\n強制的に開きますか？");
    EXPECT_EQ(view.messages[0].caption, "警告");
    EXPECT_EQ(view.messages[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(table.Cell(ColCarry, 4), "old");
    EXPECT_EQ(view.log, std::vector<std::string>{"kept"});
}

TEST_F(TableFileRead, MissingHeaderWithOkReadsTheRestNeverTheFirstLine)
{
    view.answer = MsgAnswer::Ok;
    ASSERT_EQ(Read(EntryLine("[001],", "first,,,,", kKeyed380, "") + EntryLine("[002],", "second,,,,", kKeyed380, "")),
              TableReadResult::Read);
    EXPECT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(table.Cell(ColCarry, 1), "second");
    EXPECT_EQ(table.Cell(ColCarry, 2), "");
}

TEST_F(TableFileRead, HeaderIsFoundAnywhereInTheFirstLine)
{
    EXPECT_EQ(Read("xx Q-MX5 Table File v2\n[001],a,\n"), TableReadResult::Read);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(table.Cell(ColCarry, 1), "a");
}

TEST_F(TableFileRead, HeaderBeyondTheFirst254CharactersIsNotSeen)
{
    view.answer = MsgAnswer::Cancel;
    EXPECT_EQ(Read(std::string(254, ' ') + "Q-MX5 Table File\r\n"), TableReadResult::Declined);
    EXPECT_EQ(view.messages.size(), 1u);
}

TEST_F(TableFileRead, HeaderOnlyEmptiesTheTableAndTheLog)
{
    FillRow(1);
    FillRow(250);
    view.receiveLog.Append("old line");
    EXPECT_EQ(Read(kHeaderLine), TableReadResult::Read);
    for (int row : {1, 250}) {
        EXPECT_EQ(table.Cell(ColCarry, row), "");
        EXPECT_EQ(table.Record(row), CodeRecord{});
    }
    EXPECT_TRUE(view.log.empty());
    EXPECT_EQ(view.logClears, 1);
}

TEST_F(TableFileRead, FileThatCannotBeOpenedChangesNothing)
{
    FillRow(1);
    EXPECT_EQ(ReadTableFile(PathOf("missing.csv"), table, view, view.receiveLog, false), TableReadResult::NotOpened);
    EXPECT_EQ(ReadTableFile(dir.string(), table, view, view.receiveLog, false), TableReadResult::NotOpened);
    EXPECT_EQ(table.Cell(ColCarry, 1), "old");
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(view.logClears, 0);
}

TEST_F(TableFileRead, ReadingEndsAtTheFirstLineNotStartingWithABracket)
{
    ASSERT_EQ(Read(kHeaderLine + "[001],a,\r\n\r\n[002],b,\r\n"), TableReadResult::Read);
    EXPECT_EQ(table.Cell(ColCarry, 1), "a");
    EXPECT_EQ(table.Cell(ColCarry, 2), "");
}

TEST_F(TableFileRead, LinesAfterTheTwoHundredFiftiethEntryAreIgnored)
{
    std::string bytes = kHeaderLine;
    for (int n = 1; n <= 250; ++n) {
        char label[8];
        std::snprintf(label, sizeof label, "[%03d],", n);
        bytes += EntryLine(label, std::to_string(n) + ",,,,", kKeyed380, "");
    }
    // Read as an entry, this line would stop the reading with a message.
    bytes += "[251],x,,,,Twc:380,Twb:000,Twr:000,Twp:G:00000 000000,\r\n";
    ASSERT_EQ(Read(bytes), TableReadResult::Read);
    EXPECT_EQ(table.Cell(ColCarry, 250), "250");
    EXPECT_TRUE(view.messages.empty());
}

TEST_F(TableFileRead, BareLineFeedsAndAFinalLineWithoutEndOrComma)
{
    ASSERT_EQ(Read("Q-MX5 Table File\n[001],a,b,c,d,Twc:380\n[002],e,f,g,h,Twc:390,Twb:002,Twr:000,"
                   "Twp:0:00560 001120,Twp:1:00560 002250,Twp:2:00000 000000,Twp:3:00000 000000,"
                   "Twp:4:00000 000000,Twp:5:00000 000000,Twp:6:00000 000000,Twp:7:00000 000000,"
                   "Twp:8:00000 000000,Twp:9:00000 000000,Twp:A:00000 000000,Twp:B:00000 000000,"
                   "Twp:C:00000 000000,Twp:D:00000 000000,Twp:E:00000 000000,Twp:F:00000 000000,Twd:0123"),
              TableReadResult::Read);
    EXPECT_EQ(table.Cell(ColResult, 1), "d");
    EXPECT_EQ(table.Record(1).Carrier, 380);
    EXPECT_EQ(table.Record(2).Carrier, 390);
    EXPECT_EQ(table.Record(2).Data[3], 3);
    EXPECT_EQ(table.Record(2).Data[4], 0);
}

TEST_F(TableFileRead, AtMostFiveHundredTwelveSymbolsAndCountAreTaken)
{
    ASSERT_EQ(Read(kHeaderLine + EntryLine("[001],", "a,,,,", "Twc:380,Twb:999,Twr:000,",
                                           std::string(512, '7') + std::string(300, 'Z'))),
              TableReadResult::Read);
    EXPECT_EQ(table.Record(1).DataSize, 512);
    EXPECT_EQ(table.Record(1).Data[511], 7);
    EXPECT_TRUE(view.messages.empty());
}

TEST_F(TableFileRead, NegativeCountIsTakenAsNone)
{
    ASSERT_EQ(Read(kHeaderLine + EntryLine("[001],", "a,,,,", "Twc:380,Twb:-04,Twr:000,", "12")),
              TableReadResult::Read);
    EXPECT_EQ(table.Record(1).DataSize, 0);
}

TEST_F(TableFileRead, LinesLongerThan2047CharactersAreReadWhole)
{
    const std::string comment(5000, 'x');
    ASSERT_EQ(Read(kHeaderLine + EntryLine("[001],", "a,1," + comment + ",r,", kKeyed380, "0110") +
                   EntryLine("[002],", "b,,,,", kKeyed380, "")),
              TableReadResult::Read);
    EXPECT_EQ(table.Cell(ColComments, 1), comment);
    EXPECT_EQ(table.Cell(ColResult, 1), "r");
    EXPECT_EQ(table.Record(1).Data[1], 1);
    EXPECT_EQ(table.Cell(ColCarry, 2), "b");
}

TEST_F(TableFileRead, VisibleWaveDataWindowGetsALogLinePerEntryWithACarrier)
{
    view.receiveLog.Append("old line");
    ASSERT_EQ(Read(kHeaderLine + EntryLine("[001],", "a,,,,", "Twc:380,Twb:003,Twr:001,", "1000") +
                       EntryLine("[002],", "no carrier,,,,", "Twc:000,Twb:000,Twr:000,", "") +
                       EntryLine("[003],", "c,,,,", "Twc:400,Twb:000,Twr:000,", ""),
                   true),
              TableReadResult::Read);
    EXPECT_EQ(view.log, (std::vector<std::string>{
                            "[001] Twc:380,Twb:003,Twr:001," + ZeroPatterns() + "Twd:1000",
                            "[003] Twc:400,Twb:000,Twr:000," + ZeroPatterns() + "Twd:",
                        }));
}

TEST_F(TableFileRead, HiddenWaveDataWindowGetsNoLogLines)
{
    view.receiveLog.Append("old line");
    ASSERT_EQ(Read(kHeaderLine + EntryLine("[001],", "a,,,,", kKeyed380, "0110")), TableReadResult::Read);
    EXPECT_TRUE(view.log.empty());
}

}  // namespace
}  // namespace qmx5

#include <gtest/gtest.h>

#include "programming/fire_test.h"
#include "core/programming/transmit_fake_host.h"
#include "support/code_builder.h"

namespace qmx5 {
namespace {

using testing::FakeTransmitHost;

// A decoded row as the learning leaves it: format name padded to ten.
constexpr const char* kNecResult = "Tm:NEC        d:40BF-12ED";

class FireTestTest : public ::testing::Test {
protected:
    void FillRow(int row, const std::string& frames, const std::string& result = "")
    {
        testing::PutLearnedRow(table, row,
                               testing::CodeBuilder().EntryFlag(999).Carrier(380).Pattern(0, 560, 1120).Symbols({0, 1}),
                               "38.0kHz", frames);
        table.SetCell(ColResult, row, result);
    }

    LearnTable table;
    FireTestControls controls;
    FakeTransmitHost fake;
};

TEST_F(FireTestTest, ClosedPortShowsTheNoticeAndSendsNothing)
{
    FillRow(4, "3");
    table.SetCursor(ColResult, 4);
    fake.portOpen = false;

    FireTest(table, controls, fake.host);

    ASSERT_EQ(fake.view.messages.size(), 1u);
    EXPECT_EQ(fake.view.messages[0].text, "通信ポートを設定して下さい");
    EXPECT_EQ(fake.view.messages[0].caption, "確認");
    EXPECT_EQ(fake.view.messages[0].icon, MsgIcon::Warning);
    EXPECT_EQ(fake.view.messages[0].buttons, MsgButtons::Ok);
    EXPECT_TRUE(fake.sent.empty());
    EXPECT_EQ(fake.learnOffCount, 0);
    EXPECT_EQ(table.Row(), 4);
    EXPECT_EQ(table.Col(), ColResult);
}

TEST_F(FireTestTest, BlankCarrySendsNothingAndOnlyMovesToTheCarryColumn)
{
    FillRow(4, "3");
    table.SetCell(ColCarry, 4, "   ");
    table.SetCursor(ColResult, 4);

    FireTest(table, controls, fake.host);

    EXPECT_TRUE(fake.sent.empty());
    EXPECT_TRUE(fake.view.messages.empty());
    EXPECT_EQ(fake.learnOffCount, 1);
    EXPECT_EQ(table.Row(), 4);
    EXPECT_EQ(table.Col(), ColCarry);
}

TEST_F(FireTestTest, CodePathSendsOutputsCodeAndFireAndLogsOnlyTheFireLine)
{
    FillRow(4, "3");
    table.SetCursor(ColComments, 4);
    controls.outputs = {true, false, true, false};

    FireTest(table, controls, fake.host);

    ASSERT_EQ(fake.sent.size(), 1u + 21u + 1u);
    EXPECT_EQ(fake.sent.front(), "Tp:1010");
    EXPECT_EQ(fake.sent[1], "Twf:000");
    EXPECT_EQ(fake.sent[2], "Twc:380");
    EXPECT_EQ(fake.sent[21], "Twd:01");
    EXPECT_EQ(fake.sent.back(), "Tf:3");
    EXPECT_EQ(fake.logged, std::vector<std::string>{"Tf:3"});
    EXPECT_EQ(table.Record(4).EntryFlag, 0);
    EXPECT_EQ(fake.learnOffCount, 1);
}

TEST_F(FireTestTest, ExpertModeLogsEveryLineSent)
{
    FillRow(4, "1");
    table.SetCursor(ColCarry, 4);
    controls.expertMode = true;

    FireTest(table, controls, fake.host);

    EXPECT_EQ(fake.logged, fake.sent);
    EXPECT_EQ(fake.logged.size(), 23u);
}

TEST_F(FireTestTest, EmptyFramesEndsWithTheDataLine)
{
    FillRow(4, "");
    table.SetCursor(ColCarry, 4);
    FireTest(table, controls, fake.host);
    EXPECT_EQ(fake.sent.back(), "Twd:01");
    EXPECT_TRUE(fake.logged.empty());
}

TEST_F(FireTestTest, FormatPathSendsTheResultAsOneLineWithTheFramesUntrimmed)
{
    FillRow(4, " 3 ", kNecResult);
    table.SetCursor(ColResult, 4);
    controls.expertMode = true;

    FireTest(table, controls, fake.host);

    const std::vector<std::string> expected = {"Tp:1111", "Tm:NEC       ,d:40BF-12ED,f: 3 "};
    EXPECT_EQ(fake.sent, expected);
    EXPECT_EQ(fake.logged, expected);
    EXPECT_EQ(table.Record(4).EntryFlag, 999);  // the code path alone touches the record
}

TEST_F(FireTestTest, FormatPathWithoutDataFieldSendsOnlyTheOutputsAndStillMovesOn)
{
    FillRow(4, "3", "Tm:RAW");
    table.SetCursor(ColResult, 4);

    FireTest(table, controls, fake.host);

    EXPECT_EQ(fake.sent, std::vector<std::string>{"Tp:1111"});
    EXPECT_TRUE(fake.view.messages.empty());
    EXPECT_EQ(table.Row(), 5);
    EXPECT_EQ(table.Col(), ColResult);
}

TEST_F(FireTestTest, FormatLineIsBuiltWhateverTheLengthOfTheResult)
{
    const std::string data(400, 'A');
    FillRow(4, "2", "Tm:SONY       d:" + data);
    table.SetCursor(ColResult, 4);

    FireTest(table, controls, fake.host);

    ASSERT_EQ(fake.sent.size(), 2u);
    EXPECT_EQ(fake.sent[1], "Tm:SONY      ,d:" + data + ",f:2");
}

TEST_F(FireTestTest, CellTextsGoToTheBoardInItsCodePageAndToTheLogAsTyped)
{
    FillRow(4, "3", "Tm:NEC        d:40BF 電源");
    table.SetCursor(ColResult, 4);
    controls.expertMode = true;

    FireTest(table, controls, fake.host);

    ASSERT_EQ(fake.sent.size(), 2u);
    EXPECT_EQ(fake.sent[1], "Tm:NEC       ,d:40BF \x93\x64\x8C\xB9,f:3");
    EXPECT_EQ(fake.logged[1], "Tm:NEC       ,d:40BF 電源,f:3");
}

struct CursorCase {
    int col, row;
    bool cursorAuto;
    std::string result;
    int expectedCol, expectedRow;
};

class FireTestCursor : public FireTestTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(FireTestCursor, StepsToTheNextRowKeepingTheResultColumn)
{
    const CursorCase& c = GetParam();
    FillRow(c.row, "3", c.result);
    table.SetCursor(c.col, c.row);
    controls.cursorAuto = c.cursorAuto;

    FireTest(table, controls, fake.host);

    EXPECT_EQ(table.Col(), c.expectedCol);
    EXPECT_EQ(table.Row(), c.expectedRow);
}

INSTANTIATE_TEST_SUITE_P(Cases, FireTestCursor, ::testing::Values(
    CursorCase{ColResult, 7, true, "NEC 40BF", ColResult, 8},  // code path from the Result column
    CursorCase{ColResult, 7, true, kNecResult, ColResult, 8},
    CursorCase{ColFrames, 7, true, kNecResult, ColCarry, 8},    // not in Result: the code path
    CursorCase{ColResult, 7, false, kNecResult, ColCarry, 7},
    CursorCase{ColResult, 250, true, kNecResult, ColCarry, 250}));

TEST_F(FireTestTest, ResultColumnWithoutFormatLineTakesTheCodePath)
{
    FillRow(7, "3", "NEC 40BF d:12");
    table.SetCursor(ColResult, 7);
    FireTest(table, controls, fake.host);
    EXPECT_EQ(fake.sent.size(), 23u);
    EXPECT_EQ(fake.sent.back(), "Tf:3");
}

}  // namespace
}  // namespace qmx5

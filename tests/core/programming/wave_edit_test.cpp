/*
 * Follows a code through the wave editor: from a record into text fields, from the fields to the
 * board, and from the fields back into a table row. WaveEditFieldsFor formats the record,
 * IrOutLines builds the lines for a trial transmission, and IrOut sends them through a host, here
 * a recording fake. StoreWaveEdit checks the fields first and then picks a row, so a refusal
 * leaves the table as it was. Sending is lenient with unreadable numbers, while storing refuses
 * symbols or counts that do not fit.
 */
#include <gtest/gtest.h>

#include "core/programming/transmit_fake_host.h"
#include "programming/wave_edit.h"
#include "support/code_builder.h"
#include "table/table_document.h"

namespace qmx5 {
namespace {

using testing::FakeTransmitHost;

// Ten symbols over patterns 0 and 1; pattern 3 is set but lies after the
// first empty pattern, so the editor does not show it.
CodeRecord TenSymbolCode()
{
    // The data size is not set here: Symbols takes it from the list, which gives 10.
    return testing::CodeBuilder()
        .EntryFlag(4)
        .Carrier(380)
        .Repeat(3)
        .Pattern(0, 560, 1120)
        .Pattern(1, 9000, 13500)
        .Pattern(3, 77, 88)
        .Symbols({1, 0, 0, 1, 1, 0, 1, 0, 1, 1});
}

// Position 0 and each multiple of ten show a tens digit, the fives between them a "+". Position
// 100 would need 10 and shows only its last digit, 0.
TEST(PcodeRuler, MarksTensAndFives)
{
    EXPECT_EQ(PcodeRuler(0), "");
    EXPECT_EQ(PcodeRuler(11), "0----+----1");
    EXPECT_EQ(PcodeRuler(23), "0----+----1----+----2--");
    const std::string long_ = PcodeRuler(101);
    EXPECT_EQ(long_.substr(90), "9----+----0");  // the tens digit wraps
}

// Each field is padded to its own width: 3 for the data bits, 4 for the repeat, 5 and 6 for the
// two pattern values. Pattern 2 is empty, so pattern 3 stays hidden although it is set.
TEST(WaveEditFieldsFor, FormatsNumbersRightAlignedAndStopsAtTheFirstEmptyPattern)
{
    const WaveEditFields fields = WaveEditFieldsFor(TenSymbolCode());
    EXPECT_EQ(fields.carry, "380");
    EXPECT_EQ(fields.dataBits, " 10");
    EXPECT_EQ(fields.repeatBit, "   3");
    EXPECT_EQ(fields.pcode, "1001101011");
    EXPECT_EQ(fields.high[0], "  560");
    EXPECT_EQ(fields.width[0], "  1120");
    EXPECT_EQ(fields.high[1], " 9000");
    EXPECT_EQ(fields.width[1], " 13500");
    for (int i = 2; i < 16; ++i) {
        EXPECT_EQ(fields.high[i], "") << i;
        EXPECT_EQ(fields.width[i], "") << i;
    }
}

// The first empty pattern is sent too, as zeros, and closes the list: 5 header lines, 3 patterns,
// the data and the fire line make 10.
TEST(IrOutLines, SendsPatternsUpToTheFirstEmptyOneAndTheSymbolsAsTyped)
{
    const std::vector<std::string> expected = {
        "Tp:0110", "Twf:000", "Twc:380", "Twb:010", "Twr:003",
        "Twp:0:00560,001120", "Twp:1:09000,013500", "Twp:2:00000,000000",
        "Twd:1001101011", "Tf:3",
    };
    EXPECT_EQ(IrOutLines(WaveEditFieldsFor(TenSymbolCode()), {false, true, true, false}), expected);
}

// An unreadable carrier becomes 380, other unreadable numbers 0. "oops" turns pattern 0 into
// 560,0, which counts as empty, so pattern 1 is never sent. Unlike SendCodeRecord, the seven
// symbols get no eighth, and the fire line stays "Tf:3" even with a repeat of 0.
TEST(IrOutLines, KeepsOddCountsAndLetterCaseAndFallsBackOnUnreadableNumbers)
{
    WaveEditFields fields;
    fields.carry = "38k";
    fields.dataBits = "x";
    fields.repeatBit = "";
    fields.high[0] = "560";
    fields.width[0] = "oops";  // a zero width also closes the list
    fields.high[1] = "600";
    fields.width[1] = "1200";
    fields.pcode = "abc0101";
    const std::vector<std::string> expected = {
        "Tp:1111", "Twf:000", "Twc:380", "Twb:000", "Twr:000",
        "Twp:0:00560,000000", "Twd:abc0101", "Tf:3",
    };
    EXPECT_EQ(IrOutLines(fields, {true, true, true, true}), expected);
}

TEST(IrOutLines, SendsAllSixteenPatternsWhenNoneIsEmpty)
{
    WaveEditFields fields;
    fields.high.fill("1");
    fields.width.fill("2");
    // Five header lines, sixteen patterns, then the data and fire lines: with no empty pattern,
    // nothing is added to close the list.
    EXPECT_EQ(IrOutLines(fields, {}).size(), 5u + 16u + 2u);
}

TEST(IrOut, SendsAndLogsEveryLineInAnyModeAndTurnsLearningOff)
{
    FakeTransmitHost fake;
    IrOut(WaveEditFieldsFor(TenSymbolCode()), {true, true, true, true}, fake.host);
    EXPECT_EQ(fake.sent.size(), 10u);
    // Comparing the whole lists checks the order of the log as well as its content.
    EXPECT_EQ(fake.logged, fake.sent);
    EXPECT_EQ(fake.learnOffCount, 1);
}

TEST(IrOut, EmptySymbolsDoNothingAndAClosedPortShowsTheNotice)
{
    FakeTransmitHost fake;
    fake.portOpen = false;
    IrOut(WaveEditFields{}, {true, true, true, true}, fake.host);
    // The port is closed here as well, so the missing notice shows that empty symbols are checked
    // before the port.
    EXPECT_TRUE(fake.view.messages.empty());

    IrOut(WaveEditFieldsFor(TenSymbolCode()), {true, true, true, true}, fake.host);
    ASSERT_EQ(fake.view.messages.size(), 1u);
    EXPECT_EQ(fake.view.messages[0].text, "通信ポートを設定して下さい");
    EXPECT_TRUE(fake.sent.empty());
    // Learning is left on when nothing could be sent.
    EXPECT_EQ(fake.learnOffCount, 0);
}

// The table under test belongs to a document, so the tests can also see whether a store marks the
// document as changed.
class StoreWaveEditTest : public ::testing::Test {
protected:
    void Fill(int first, int last)
    {
        for (int row = first; row <= last; ++row) {
            // Flag, carrier and comment all depend on the row, so a value taken from the wrong row
            // shows up. The filler 0xC marks data that a store did not touch.
            testing::PutLearnedRow(table, row, testing::CodeBuilder().EntryFlag(row).Carrier(400 + row).FillData(0xC),
                                   "38.0kHz", "3");
            table.SetCell(ColComments, row, "row " + std::to_string(row));
            table.SetCell(ColResult, row, "NEC");
        }
    }

    WaveEditFields Edited() const
    {
        WaveEditFields fields;
        fields.carry = " 400";
        fields.dataBits = "  5";
        fields.repeatBit = "   2";
        fields.high[0] = "  560";
        fields.width[0] = "  1120";
        // Pattern 15 is set while 1 to 14 are empty, so storing has to read all sixteen fields and
        // must not stop at the first empty one, as sending does.
        fields.high[15] = "7";
        fields.width[15] = "8";
        fields.pcode = "0aF19";
        return fields;
    }

    TableDocument document;
    // A reference into the document, which must therefore be declared first.
    LearnTable& table = document.Table();
    testing::RecordingView view;
};

TEST_F(StoreWaveEditTest, StoresIntoTheNextEmptyRowWithTheCursorRowsCells)
{
    Fill(1, 12);
    // Called after Fill, so that the Modified check at the end is about the store and not about
    // the filling.
    document.Saved("remote.csv");
    table.SetCursor(ColComments, 5);
    const CodeRecord row5 = table.Record(5);

    ASSERT_TRUE(StoreWaveEdit(table, Edited(), view));

    EXPECT_EQ(table.Row(), 13);
    EXPECT_EQ(table.Col(), ColCarry);
    for (int col = ColCarry; col <= ColResult; ++col)
        EXPECT_EQ(table.Cell(col, 13), table.Cell(col, 5)) << col;
    const CodeRecord& stored = table.Record(13);
    // The flag comes from row 5, where the cursor was, because the editor has no field for it.
    EXPECT_EQ(stored.EntryFlag, 5);
    EXPECT_EQ(stored.Carrier, 400);
    EXPECT_EQ(stored.DataSize, 5);
    EXPECT_EQ(stored.Repeat, 2);
    EXPECT_EQ(stored.PatternHigh[0], 560);
    EXPECT_EQ(stored.PatternWidth[0], 1120);
    EXPECT_EQ(stored.PatternHigh[15], 7);
    EXPECT_EQ(stored.PatternWidth[15], 8);
    EXPECT_EQ(stored.PatternHigh[1], 0);
    const std::vector<std::uint8_t> data(stored.Data.begin(), stored.Data.begin() + 6);
    // The five symbols are read as hex digits in either case; the sixth byte is still 0, since
    // only typed symbols are written.
    EXPECT_EQ(data, (std::vector<std::uint8_t>{0x0, 0xA, 0xF, 0x1, 0x9, 0x0}));
    EXPECT_EQ(table.Record(5), row5);
    EXPECT_TRUE(document.Modified());  // an edit that closing would lose otherwise
    EXPECT_TRUE(view.messages.empty());
}

TEST_F(StoreWaveEditTest, AnEmptyCursorRowTakesTheCodeItself)
{
    Fill(1, 3);
    table.SetCursor(ColCarry, 7);
    ASSERT_TRUE(StoreWaveEdit(table, Edited(), view));
    // Rows 4 to 6 are empty too, but an empty cursor row is used before any other.
    EXPECT_EQ(table.Row(), 7);
    EXPECT_EQ(table.Record(7).Carrier, 400);
    EXPECT_EQ(table.Cell(ColCarry, 7), "");
}

TEST_F(StoreWaveEditTest, WithoutAnEmptyRowTheCursorRowsCodeIsReplaced)
{
    // Row 250 is left empty, and the last check shows that the store does not take it: the code in
    // the cursor row is replaced instead.
    Fill(1, 249);
    table.SetCursor(ColComments, 100);
    ASSERT_TRUE(StoreWaveEdit(table, Edited(), view));
    EXPECT_EQ(table.Row(), 100);
    EXPECT_EQ(table.Record(100).Carrier, 400);
    // Only the edited parts are replaced; the row keeps its own entry flag.
    EXPECT_EQ(table.Record(100).EntryFlag, 100);
    // Data beyond the typed symbols is left as it was.
    EXPECT_EQ(table.Record(100).Data[5], 0xC);
    EXPECT_EQ(table.Record(250).Carrier, 0);
}

TEST_F(StoreWaveEditTest, TheLongestCodeFits)
{
    WaveEditFields fields = Edited();
    // 512 is the upper limit for both the symbols and the data bits; the refused cases below go
    // one past it.
    fields.pcode = std::string(512, 'e');
    fields.dataBits = "512";
    ASSERT_TRUE(StoreWaveEdit(table, fields, view));
    EXPECT_EQ(table.Record(1).Data[511], 0xE);
    EXPECT_EQ(table.Record(1).DataSize, 512);
}

struct RefusedCase {
    std::string pcode;
    std::string dataBits;
};

// Takes Fill and Edited from the fixture above and adds the parameter, so each case starts from
// the same table.
class StoreWaveEditRefuses : public StoreWaveEditTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(StoreWaveEditRefuses, UnfitFieldsStoreNothingAndSayWhy)
{
    Fill(1, 4);
    table.SetCursor(ColCarry, 2);
    // A full copy, taken after the cursor is set, to compare every row with afterwards.
    const LearnTable before = table;
    WaveEditFields fields = Edited();
    fields.pcode = GetParam().pcode;
    fields.dataBits = GetParam().dataBits;

    EXPECT_FALSE(StoreWaveEdit(table, fields, view));

    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].icon, MsgIcon::Warning);
    EXPECT_FALSE(view.messages[0].text.empty());
    EXPECT_EQ(table.Row(), 2);
    for (int row = 1; row <= kTableRows; ++row) {
        ASSERT_EQ(table.Record(row), before.Record(row)) << row;
        for (int col = ColCarry; col <= ColResult; ++col)
            ASSERT_EQ(table.Cell(col, row), before.Cell(col, row)) << row;
    }
}

// Each case has one fault: a letter beyond F, a blank, a full-width digit, one symbol too many, a
// count above 512 and a negative count. The 513 symbols come with a valid count of 512, so only
// their number can cause the refusal.
INSTANTIATE_TEST_SUITE_P(Cases, StoreWaveEditRefuses, ::testing::Values(
    RefusedCase{"01G1", "4"},
    RefusedCase{"01 1", "4"},
    RefusedCase{"01１", "4"},
    RefusedCase{std::string(513, '1'), "512"},
    RefusedCase{"0101", "513"},
    RefusedCase{"0101", "-1"}));

}  // namespace
}  // namespace qmx5

// The pulse-distance formats over hand-made captures: names, group widths,
// bit order and the special rules of single formats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/decode/decode_fixture.h"
#include "decode/pulse_decode.h"
#include "decode/pulse_template.h"
#include "decode/recognition.h"

namespace qmx5 {
namespace {

using test::MakeCapture;
using test::RecordingSink;

// Symbols for a string of bits ('0' or '1'), first bit first.
std::vector<int> Bits(const std::string& bits, int zero, int one)
{
    // The first character becomes the first symbol sent. The decoders under test read a group
    // least significant bit first, so "1010100" stands for 1 + 4 + 16 = 0x15.
    std::vector<int> symbols;
    for (const char c : bits)
        symbols.push_back(c == '1' ? one : zero);
    return symbols;
}

// Lets a frame be written as its parts: leader, bit groups, separators and stop.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// NEC timing: 0 leader, 1 bit 0, 2 bit 1, 3 stop, 4 repeat leader, 5 repeat stop.
const std::vector<Pulse> kNec{{9000, 13500}, {560, 1120}, {560, 2250}, {560, 40000}, {9000, 11250}, {560, 96000}};

// Four bytes give 1 + 32 + 1 = 34 symbols, five give 42 and six give 50. The symbol indices
// checked in the tests below rest on these lengths.
std::vector<int> NecFrame(const std::vector<std::uint8_t>& bytes)
{
    std::vector<int> symbols{0};
    test::AppendBits(symbols, bytes, 1, 2);
    symbols.push_back(3);
    return symbols;
}

// A repeat code is two symbols, a short leader and its stop, and carries no data bits. Three of
// them after a frame are what turns the expected name from the A form into the R form.
std::vector<int> NecRepeats(int count)
{
    std::vector<int> symbols;
    for (int i = 0; i < count; ++i) {
        symbols.push_back(4);
        symbols.push_back(5);
    }
    return symbols;
}

struct FormatCase {
    // Becomes the test's name in gtest, so it must be unique in the table and made of letters and
    // digits.
    const char* title;
    // Mark length first, then the whole pulse width, in microseconds. The position in this list is
    // the symbol number.
    std::vector<Pulse> patterns;
    // MakeCapture uses these as indices into the patterns without a check, so a number past the
    // end of the list reads outside it.
    std::vector<int> symbols;
    // The exact text, padding included: the name is padded so that "d:" starts at offset 14.
    const char* result;
};

// One test body runs over the whole table, so a further format needs a new row and no new code.
class RecognisedFormat : public testing::TestWithParam<FormatCase> {};

TEST_P(RecognisedFormat, GivesItsNameAndData)
{
    const FormatCase& c = GetParam();
    WaveBuffer wave = MakeCapture(c.patterns, c.symbols);
    RecordingSink sink;
    EXPECT_TRUE(RecognisePulseFormats(wave, DecoderControls{}, sink));
    // Stops the test here when nothing was shown, since the next lines index the first result.
    ASSERT_EQ(sink.results.size(), 1u);
    EXPECT_EQ(sink.results[0].first, 0);
    EXPECT_EQ(sink.results[0].second, c.result);
}

// Bit groups are spelled in sending order. In the first Sony row the command 1010100 is 0x15, and
// the address is 1000 plus a fifth bit taken from the stop pulse: a 600 mark gives 0, so 01. In
// the third row that mark is 1200, which adds 16 and gives 11. TSB12 works the same way: 01101
// followed by a 1300 mark reads 011011, which is 0x36. In the Matu22 row 10110 is 0x0D and 110001
// is 0x23, and the eleven bits after them do not appear in the result.
INSTANTIATE_TEST_SUITE_P(
    PulseFormats, RecognisedFormat,
    testing::Values(
        // SONY: 7-bit command, then the address; the last bit's mark tells it.
        FormatCase{"Sony12AddressBeforeCommand",
                   {{2400, 3000}, {1200, 1800}, {600, 1200}, {600, 30000}},
                   Join({{0}, Bits("1010100" "1000", 2, 1), {3}, {0}, Bits("1010100" "1000", 2, 1), {3}}),
                   "Tm:SONY12     d:01 15"},
        FormatCase{"Sony20GroupsOf7And8And5",
                   {{2400, 3000}, {1200, 1800}, {600, 1200}, {600, 20000}},
                   Join({{0}, Bits("1010100" "10000000" "1100", 2, 1), {3}, {0}}),
                   "Tm:SONY20     d:0103 15"},
        FormatCase{"Sony12LastBitOneFromItsMark",
                   {{2400, 3000}, {1200, 1800}, {600, 1200}, {1200, 30000}},
                   Join({{0}, Bits("1010100" "1000", 2, 1), {3}, {0}}),
                   "Tm:SONY12     d:11 15"},
        FormatCase{"Kaseikyo48Bits",
                   {{3500, 5250}, {500, 850}, {500, 1700}, {500, 75000}},
                   Join({NecFrame({0x02, 0x20, 0xE0, 0x04, 0x0D, 0x3D})}),
                   "Tm:KASEIKYO   d:0220 E004 0D3D"},
        FormatCase{"Matu22FirstElevenBitsAsFiveAndSix",
                   {{3400, 6600}, {900, 3340}, {900, 1680}, {900, 30000}},
                   Join({{0}, Bits("10110" "110001" "01001110010", 2, 1), {3}}),
                   "Tm:MATU22     d:0D23"},
        FormatCase{"Matu24FirstTwelveBitsAsSixAndSix",
                   {{3400, 6600}, {900, 3340}, {900, 1680}, {900, 30000}},
                   Join({{0}, Bits("110100" "001011" "110100001011", 2, 1), {3}}),
                   "Tm:MATU24     d:0B34"},
        FormatCase{"Tsb12ThreeThreeSixWithLastBitFromMark",
                   {{1300, 1600}, {450, 1600}, {1300, 40000}, {450, 40000}},
                   Join({Bits("101" "110" "01101", 1, 0), {2}, Bits("010" "001" "10010", 1, 0), {3}}),
                   "Tm:TSB12      d:0503 36"},
        FormatCase{"SharpFiveThenEightThenStops",
                   {{300, 2000}, {300, 1060}, {300, 45000}},
                   Join({Bits("10011" "01100101" "10", 1, 0), {2}}),
                   "Tm:SHARP      d:19A6"},
        FormatCase{"Sharp12ThreeEightAndOneLeftOver",
                   {{300, 2000}, {300, 1060}, {300, 45000}},
                   Join({Bits("101" "11001010" "1", 1, 0), {2}, Bits("101" "11001010" "1", 1, 0), {2}}),
                   "Tm:SHARP12    d:055301"},
        FormatCase{"RoboK1EightTwoFiveFive",
                   {{6000, 9000}, {1800, 2400}, {600, 2400}, {600, 30000}},
                   Join({{0}, Bits("10100000" "11" "01010" "11111", 2, 1), {3}}),
                   "Tm:ROBO-K1    d:0503 0A1F"},
        FormatCase{"JvcH16AfterTheNecTemplateFailsItsTests",
                   {{8400, 12600}, {560, 1050}, {560, 2100}, {560, 25000}},
                   Join({{0}, Bits("01011000" "11110100", 1, 2), {3}}),
                   "Tm:JVC-H16    d:1A2F"},
        FormatCase{"Daewoo16SkipsTheSeparator",
                   {{8000, 11900}, {560, 2000}, {560, 1000}, {560, 4500}, {560, 30000}},
                   Join({{0}, Bits("10110000", 2, 1), {3}, Bits("01001111", 2, 1), {4}}),
                   "Tm:DAEWOO16   d:0DF2"},
        FormatCase{"Cv6000SkipsTheBitAfterEachByte",
                   {{8400, 12700}, {530, 1100}, {530, 2100}, {530, 4500}, {530, 30000}},
                   Join({{0}, Bits("01100000" "1", 1, 2), {3}, Bits("10000001" "0", 1, 2), {4}}),
                   "Tm:CV-6000    d:0681"},
        FormatCase{"Svct1WithSeparatorAtTen",
                   {{8000, 12000}, {500, 1000}, {500, 4500}, {500, 2000}, {500, 30000}},
                   Join({{0}, Bits("00000000" "0", 1, 3), {2}, Bits("10110010" "0", 1, 3), {4}}),
                   "Tm:SVCT-1     d:004D"},
        FormatCase{"Svct1ShiftedByOneWhenSymbol21IsFive",
                   {{8000, 12000}, {500, 1000}, {500, 1500}, {500, 3000}, {500, 2000}, {500, 30000}},
                   Join({{0, 1, 3}, Bits("10100110", 2, 4), {3}, Bits("11110000", 2, 4), {3, 5}}),
                   "Tm:SVCT-1     d:650F"},
        FormatCase{"NecWithRepeatCodes",
                   kNec, Join({NecFrame({0x12, 0x34, 0x56, 0x78}), NecRepeats(3)}),
                   "Tm:NEC-32R    d:1234 5678"},
        FormatCase{"NecRepeatCodesOfSamsung",
                   kNec, Join({NecFrame({0x04, 0xFB, 0x08, 0xF7}), NecRepeats(3)}),
                   "Tm:SAMSUNG-R  d:04FB 08F7"},
        FormatCase{"Nec40WholeFrames",
                   kNec, Join({NecFrame({0x12, 0x34, 0x56, 0x78, 0x9A}), NecFrame({0x12, 0x34, 0x56, 0x78, 0x9A})}),
                   "Tm:NEC-40A    d:1234 5678 9A"},
        FormatCase{"Nec48WithRepeatCodes",
                   kNec, Join({NecFrame({0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}), NecRepeats(3)}),
                   "Tm:NEC-48R    d:1234 5678 9ABC"},
        FormatCase{"NecCustomCodeNamesTheMakerOfAnyLength",
                   kNec, Join({NecFrame({0x2E, 0xD1, 0x56, 0x78, 0x9A}), NecRepeats(3)}),
                   "Tm:B-KARA     d:2ED1 5678 9A"}),
    [](const testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.title); });

TEST(NecWholeFrames, LogsEachFrameAndShowsTheFirst)
{
    WaveBuffer wave = MakeCapture(kNec, Join({NecFrame({0x12, 0x34, 0x56, 0x78}), NecFrame({0x12, 0x34, 0x56, 0x78})}));
    // Two frames of 34 symbols make 68, so the last index is 67. A changed frame helper would show
    // up here first and not as a puzzling decode failure.
    ASSERT_EQ(wave.Slots[0].LastIndex, 67);
    RecordingSink sink;
    ASSERT_TRUE(RecognisePulseFormats(wave, DecoderControls{}, sink));
    // The second frame equals the first, so the result holds the data once, while the log still
    // gets a line for both.
    EXPECT_EQ(sink.Result(), "Tm:NEC-32A    d:1234 5678");
    EXPECT_EQ(sink.log, (std::vector<std::string>{"fno:1 1234 5678", "fno:2 1234 5678"}));
}

TEST(NecWholeFrames, ADifferingSecondFrameFollowsTheFirst)
{
    WaveBuffer wave = MakeCapture(kNec, Join({NecFrame({0x12, 0x34, 0x56, 0x78}), NecFrame({0x9A, 0xBC, 0xDE, 0xF0}),
                                              NecFrame({0x11, 0x22, 0x33, 0x44})}));
    RecordingSink sink;
    ASSERT_TRUE(RecognisePulseFormats(wave, DecoderControls{}, sink));
    // The second frame differs and is appended to the result. The third differs as well but
    // appears in the log alone.
    EXPECT_EQ(sink.Result(), "Tm:NEC-32A    d:1234 5678 9ABC DEF0");
    EXPECT_EQ(sink.log, (std::vector<std::string>{"fno:1 1234 5678", "fno:2 9ABC DEF0", "fno:3 1122 3344"}));
}

TEST(NecWholeFrames, OneFrameAloneIsWholeAndKorvexByItsCustomCode)
{
    // No repeat code follows, so the capture counts as a whole frame. The first two bytes, 8341,
    // then replace the name NEC-32A by KORVEX.
    WaveBuffer wave = MakeCapture(kNec, NecFrame({0x83, 0x41, 0x10, 0xEF}));
    RecordingSink sink;
    ASSERT_TRUE(RecognisePulseFormats(wave, DecoderControls{}, sink));
    EXPECT_EQ(sink.Result(), "Tm:KORVEX     d:8341 10EF");
    EXPECT_EQ(sink.log, (std::vector<std::string>{"fno:1 8341 10EF"}));
}

TEST(NecWholeFrames, NoCompleteFrameKeepsTheStructuralName)
{
    // A leader, 20 bits and stop pulses up to symbol 33: a whole frame by its
    // structure, but with no 32 bits in it there is no frame text.
    std::vector<int> symbols = Join({{0}, Bits("10100000111100001010", 1, 2)});
    // The leader and 20 bits fill indices 0 to 20. Padding with the stop symbol up to index 33
    // gives the capture the length of one 32-bit frame.
    symbols.resize(34, 3);
    WaveBuffer wave = MakeCapture(kNec, symbols);
    RecordingSink sink;
    ASSERT_TRUE(RecognisePulseFormats(wave, DecoderControls{}, sink));
    // The format is still recognised and shown, with nothing after "d:". The log stays empty
    // because there is no frame to write.
    EXPECT_EQ(sink.Result(), "Tm:NEC-32A    d:");
    EXPECT_TRUE(sink.log.empty());
}

TEST(PulseDecoder, WritesTheLogicCellOfEachDataSymbolOnly)
{
    // The set bits are the first and the last of the 32, so the cells at 1 and 32 show that
    // neither end of the data is shifted. The capture sits in slot 1 to show that results and
    // cells carry the slot number.
    WaveBuffer wave = MakeCapture(kNec, Join({NecFrame({0x01, 0x00, 0x00, 0x80}), NecRepeats(3)}), 1);
    RecordingSink sink;
    ASSERT_TRUE(RecognisePulseFormats(wave, DecoderControls{}, sink));
    EXPECT_EQ(sink.results[0].first, 1);
    // One cell for each of the 32 data bits. The leader, the stop and the six repeat symbols add
    // none.
    EXPECT_EQ(sink.logic.size(), 32u);
    EXPECT_EQ(sink.logic.count({1, 0}), 0u);  // leader
    EXPECT_EQ(sink.logic.at({1, 1}), "   1");
    EXPECT_EQ(sink.logic.at({1, 2}), "   0");
    EXPECT_EQ(sink.logic.at({1, 32}), "   1");
    EXPECT_EQ(sink.logic.count({1, 33}), 0u);  // stop
}

TEST(PulseDecoder, SonyLastBitZeroWritesNoLogicCell)
{
    WaveBuffer wave = MakeCapture({{2400, 3000}, {1200, 1800}, {600, 1200}, {600, 30000}},
                                  Join({{0}, Bits("1010100" "1000", 2, 1), {3}, {0}}));
    RecordingSink sink;
    ASSERT_TRUE(RecognisePulseFormats(wave, DecoderControls{}, sink));
    // Seven command bits and four address bits sit at symbols 1 to 11. The twelfth bit is read
    // from the mark of the stop pulse at index 12; as a 0 it counts in the value but writes no
    // cell.
    EXPECT_EQ(sink.logic.size(), 11u);
    EXPECT_EQ(sink.logic.count({0, 12}), 0u);
}

TEST(PulseDecoder, FullCodeReadsUpToTheLastPulse)
{
    // Both frames are 42 symbols long. The second has its leader at 42, its bits at 43 to 82 and
    // its stop at 83.
    std::vector<int> symbols = Join({NecFrame({0x12, 0x34, 0x56, 0x78, 0x9A}), NecFrame({0xBC, 0xDE, 0xF0, 0x11, 0x22})});
    WaveBuffer wave = MakeCapture(kNec, symbols);
    DecoderControls controls;
    // With this set the data runs on through the second frame instead of ending with the first.
    controls.FullCode = true;
    RecordingSink sink;
    ASSERT_TRUE(RecognisePulseFormats(wave, controls, sink));
    // Up to, not including, the last pulse: both frames' bits.
    EXPECT_EQ(sink.Result(), "Tm:NEC-40A    d:1234 5678 9ABC DEF0 1122");

    // The last data bit of a frame that ends the capture is not read.
    symbols.pop_back();
    // The last pulse is now symbol 82, the top bit of 0x22.
    WaveBuffer cut = MakeCapture(kNec, symbols);
    RecordingSink cutSink;
    ASSERT_TRUE(RecognisePulseFormats(cut, controls, cutSink));
    // That bit is 0, so the text is the same whether or not it is read. The missing cell at 82 is
    // what shows that it was skipped.
    EXPECT_EQ(cutSink.Result(), "Tm:NEC-40A    d:1234 5678 9ABC DEF0 1122");
    EXPECT_EQ(cutSink.logic.count({0, 82}), 0u);
}

TEST(PulseDecoder, Msw7430ChangesTheLearnedCode)
{
    // A frame is 1 + 16 + 1 = 18 symbols, so three make 54. The bits 10101100 read 0x35 and
    // 01010011 read 0xCA.
    const std::vector<int> frame = Join({{0}, Bits("10101100" "01010011", 2, 1), {3}});
    WaveBuffer wave = MakeCapture({{2000, 4000}, {520, 1500}, {520, 1000}, {520, 20000}}, Join({frame, frame, frame}));
    wave.RepeatStart = 0;
    wave.DataEnd = 54;
    RecordingSink sink;
    ASSERT_TRUE(RecognisePulseFormats(wave, DecoderControls{}, sink));
    EXPECT_EQ(sink.Result(), "Tm:MSW7430    d:35CA 35CA");
    // Decoding writes to the capture: the repeated part shrinks from symbols 0 to 54 down to 18 to
    // 36, which is the middle frame. Code that uses these bounds sees different values before and
    // after recognition.
    EXPECT_EQ(wave.RepeatStart, 18);
    EXPECT_EQ(wave.DataEnd, 36);
}

TEST(PulseDecoder, NothingMatchesAndNothingIsShown)
{
    WaveBuffer wave = MakeCapture({{1000, 3000}, {700, 900}, {7000, 9000}}, {0, 1, 2, 0, 1, 2, 0, 1});
    // Copied before the call because recognition takes the capture by reference and may move its
    // bounds, as it does for MSW7430.
    const WaveBuffer before = wave;
    RecordingSink sink;
    EXPECT_FALSE(RecognisePulseFormats(wave, DecoderControls{}, sink));
    EXPECT_TRUE(sink.results.empty());
    EXPECT_TRUE(sink.logic.empty());
    EXPECT_EQ(wave.DataEnd, before.DataEnd);
}

TEST(PulseDecoder, NoCaptureSlotDecodesNothing)
{
    WaveBuffer wave = MakeCapture(kNec, Join({NecFrame({0x12, 0x34, 0x56, 0x78}), NecRepeats(3)}));
    // Slot 0 still holds a capture that decodes when it is current, so the refusal comes from the
    // slot number alone.
    wave.CurrentSlot = 2;
    RecordingSink sink;
    EXPECT_FALSE(RecognisePulseFormats(wave, DecoderControls{}, sink));
    EXPECT_TRUE(sink.results.empty());
}

TEST(PulseDecoder, Format29IsDecodedEvenWhenItsTemplateFails)
{
    // Nothing like an SVCT-1 leader, but S[10] = 2 and S[20] > 2.
    std::vector<int> symbols(22, 0);
    // The other twenty symbols stay 0, so these two values are what the decoder has to go by.
    symbols[10] = 2;
    symbols[20] = 3;
    WaveBuffer wave = MakeCapture({{100, 200}, {100, 300}, {100, 400}, {100, 500}}, symbols);
    // Proves that the template does fail here; otherwise the recognition below could come from the
    // ordinary match.
    EXPECT_FALSE(MatchTimingTemplate(29, LoadTimingTemplate(29), wave.Slots[0]));
    RecordingSink sink;
    ASSERT_TRUE(RecognisePulseFormats(wave, DecoderControls{}, sink));
    // Compares the padded name and leaves the data open, since these symbols form no real frame.
    EXPECT_EQ(sink.Result().substr(0, 14), "Tm:SVCT-1     ");
}

}  // namespace
}  // namespace qmx5

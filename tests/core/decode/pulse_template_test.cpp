// Timing templates, their bounds and the test of a capture's patterns.
#include <gtest/gtest.h>

#include "core/decode/decode_fixture.h"
#include "decode/format_maker.h"
#include "decode/pulse_template.h"

namespace qmx5 {
namespace {

TEST(TimingTemplate, BoundsAreNineToTwelveTenthsForTheLeaderAndEightToTwelveForBits)
{
    const TimingTemplate nec = LoadTimingTemplate(3);
    // The bounds follow from the nominal times. A 9000 leader mark gives 0.9 x 9000 = 8100 and 1.2
    // x 9000 = 10800. A 560 bit mark gives 0.8 x 560 = 448 and 1.2 x 560 = 672.
    EXPECT_EQ(nec.LeaderHigh.Min, 8100);
    EXPECT_EQ(nec.LeaderHigh.Max, 10800);
    EXPECT_EQ(nec.LeaderWidth.Min, 12150);
    EXPECT_EQ(nec.LeaderWidth.Max, 16200);
    EXPECT_EQ(nec.High0.Min, 448);
    EXPECT_EQ(nec.High0.Max, 672);
    EXPECT_EQ(nec.Width0.Min, 900);
    EXPECT_EQ(nec.Width0.Max, 1350);
    EXPECT_EQ(nec.Width1.Min, 1800);
    EXPECT_EQ(nec.Width1.Max, 2700);
    EXPECT_TRUE(nec.HasLeader());
    EXPECT_TRUE(nec.PulseDistance());
}

TEST(TimingTemplate, Format8HasWiderMarkBounds)
{
    const TimingTemplate sharp = LoadTimingTemplate(8);
    // For a nominal mark of 300 these are 0.6 and 1.6 times the value, where the usual factors
    // give 240 and 360, as format 25 shows below. The widths keep the usual factor: 0.8 x 1060 =
    // 848.
    EXPECT_EQ(sharp.High0.Min, 180);
    EXPECT_EQ(sharp.High0.Max, 480);
    EXPECT_EQ(sharp.High1.Max, 480);
    EXPECT_EQ(sharp.Width0.Min, 848);
    EXPECT_FALSE(sharp.HasLeader());
    const TimingTemplate sharp12 = LoadTimingTemplate(25);
    EXPECT_EQ(sharp12.High0.Min, 240);
    EXPECT_EQ(sharp12.High0.Max, 360);
}

TEST(TimingTemplate, PulseWidthFormatsDifferByMark)
{
    // Here a 0 and a 1 differ in the length of the mark, so the mark has to be tested and not just
    // the pulse width.
    EXPECT_FALSE(LoadTimingTemplate(0).PulseDistance());
    EXPECT_FALSE(LoadTimingTemplate(9).PulseDistance());
    EXPECT_EQ(LoadTimingTemplate(9).High1.Min, 1040);
}

TEST(TimingTemplate, NumbersWithoutTimingAreAllZero)
{
    // Covers gaps in the numbering and a negative number. They give an all-zero template instead
    // of an error, and with an upper bound of 0 no real pulse can fit it.
    for (const int n : {10, 12, 17, 19, 22, 30, -1}) {
        const TimingTemplate t = LoadTimingTemplate(n);
        EXPECT_FALSE(t.HasLeader()) << n;
        EXPECT_EQ(t.Width1.Max, 0) << n;
    }
}

// Fills the pattern table from index 0 and leaves PatternCount alone, so these tests exercise the
// patterns and not the count.
WaveSlot Patterns(std::initializer_list<Pulse> patterns)
{
    WaveSlot slot;
    int i = 0;
    for (const Pulse& p : patterns)
        slot.Patterns[i++] = p;
    return slot;
}

TEST(MatchTimingTemplate, BoundsAreInclusive)
{
    const TimingTemplate nec = LoadTimingTemplate(3);
    // Puts values exactly on a lower or upper bound: 8100 and 448 are minima, 16200 and 2700
    // maxima. The next two cases miss by a single microsecond, one below and one above.
    EXPECT_TRUE(MatchTimingTemplate(3, nec, Patterns({{8100, 16200}, {448, 900}, {672, 2700}})));
    EXPECT_FALSE(MatchTimingTemplate(3, nec, Patterns({{8099, 13500}, {560, 1120}, {560, 2250}})));
    EXPECT_FALSE(MatchTimingTemplate(3, nec, Patterns({{9000, 13500}, {560, 1120}, {560, 2701}})));
}

TEST(MatchTimingTemplate, EitherBitPatternMayComeFirst)
{
    const TimingTemplate nec = LoadTimingTemplate(3);
    // Pattern numbers follow the capture, so a code whose first bit is 1 has the long pulse at
    // index 1. Both orders must match.
    EXPECT_TRUE(MatchTimingTemplate(3, nec, Patterns({{9000, 13500}, {560, 2250}, {560, 1120}})));
    EXPECT_TRUE(MatchTimingTemplate(3, nec, Patterns({{9000, 13500}, {560, 1120}, {560, 2250}})));
    const TimingTemplate sony = LoadTimingTemplate(0);
    EXPECT_TRUE(MatchTimingTemplate(0, sony, Patterns({{2400, 3000}, {600, 1200}, {1200, 1800}})));
    EXPECT_TRUE(MatchTimingTemplate(0, sony, Patterns({{2400, 3000}, {1200, 1800}, {600, 1200}})));
}

TEST(MatchTimingTemplate, LeaderlessFormatsStartWithTheBits)
{
    const TimingTemplate mitu = LoadTimingTemplate(6);
    EXPECT_TRUE(MatchTimingTemplate(6, mitu, Patterns({{300, 2440}, {300, 1220}})));
    // Without a leader in the template the bits are expected at indices 0 and 1. A leader in front
    // shifts them and the match fails.
    EXPECT_FALSE(MatchTimingTemplate(6, mitu, Patterns({{9000, 13500}, {300, 1220}, {300, 2440}})));
}

TEST(MatchTimingTemplate, Format29TakesBitZeroAfterTheLeaderAndIgnoresBitOne)
{
    const TimingTemplate svct = LoadTimingTemplate(29);
    // The third pattern, 90000 wide, fits neither bit but is not looked at for this number.
    EXPECT_TRUE(MatchTimingTemplate(29, svct, Patterns({{8000, 12000}, {500, 1000}, {500, 90000}})));
    // The same patterns for another number with the same template would fail.
    EXPECT_FALSE(MatchTimingTemplate(28, svct, Patterns({{8000, 12000}, {500, 1000}, {500, 90000}})));
    // The right pulse for a 0 is present but at index 2. Format 29 accepts it at index 1 alone.
    EXPECT_FALSE(MatchTimingTemplate(29, svct, Patterns({{8000, 12000}, {500, 2000}, {500, 1000}})));
}

// One lookup: the first two data bytes as a code, the format index found from the structure, and
// the index that should replace it.
struct MakerCase {
    std::uint32_t code;
    int index;
    // Equal to index when the code names no maker for that format, as for 0x1234. The format
    // matters too: 0x8341 turns 15 into 16 but leaves 10 and 47 as they are.
    int expected;
};

TEST(MakerFromCustomCode, NamesTheMakers)
{
    // Indices: 10 NEC-32R, 15 NEC-32A, 44 NEC-40R, 47 NEC-48A.
    const MakerCase cases[] = {
        {0x00FF, 10, 40}, {0x00FF, 15, 39}, {0x00FF, 44, 39},
        {0x04FB, 10, 42}, {0x38C7, 15, 41}, {0x8063, 10, 42},
        {0x15EA, 15, 18}, {0x16E9, 10, 18}, {0x2ED1, 15, 35}, {0x30CF, 15, 13}, {0x31CE, 10, 13},
        {0x40BF, 15, 12}, {0x42BB, 15, 12}, {0x44BB, 10, 12},
        {0x50AF, 15, 11}, {0x609F, 15, 11}, {0x619E, 10, 11},
        {0x6E20, 15, 27}, {0x7B80, 47, 27},
        {0x8341, 15, 16}, {0x8341, 10, 10}, {0x8341, 47, 47},
        {0x9867, 15, 36},
        {0xA35C, 10, 14}, {0xA55A, 15, 14}, {0xA857, 15, 14}, {0xAA55, 15, 14}, {0xAB54, 15, 14},
        {0xAC53, 15, 14}, {0xAF50, 15, 14},
        {0xB800, 15, 17},
        {0x1234, 15, 15}, {0x04FA, 10, 10}, {0xFF00, 44, 44},
    };
    for (const MakerCase& c : cases)
        EXPECT_EQ(MakerFromCustomCode(c.code, c.index), c.expected) << std::hex << c.code << " " << std::dec << c.index;
}

}  // namespace
}  // namespace qmx5

// The wave intake: pulses into the capture slots, grouped into patterns.
#include <gtest/gtest.h>

#include "core/learning/fake_learning_host.h"

namespace qmx5::testing {
namespace {

class WaveIntakeTest : public ::testing::Test, public LearningFixture {
protected:
    void SetUp() override { controls.edtLtime = "100000"; }  // no judgement while pulses arrive
};

// The second pulse falls within 20 percent of the first, so it is merged into pattern 0 instead of
// founding its own. The third is far outside and founds pattern 1.
TEST_F(WaveIntakeTest, PulsesFoundBlendAndFoundPatterns)
{
    controls.edtHrange = "20";
    controls.edtWrange = "20";
    Feed({{563, 1127}, {590, 1180}, {1690, 2250}});

    const WaveSlot& slot = Slot();
    EXPECT_EQ(slot.PatternCount, 2);
    EXPECT_EQ(slot.Patterns[0].High, 575);
    EXPECT_EQ(slot.Patterns[0].Width, 1150);
    EXPECT_EQ(slot.Patterns[1].High, 1690);
    EXPECT_EQ(slot.Patterns[1].Width, 2250);
    // The window follows the blended pattern, not the first pulse: 575 less and plus 20 percent
    // gives 460 and 690, and 1150 gives 920 and 1380.
    const MatchWindow& window = wave.MatchWindows[0];
    EXPECT_EQ(window.HighMin, 460);
    EXPECT_EQ(window.HighMax, 690);
    EXPECT_EQ(window.WidthMin, 920);
    EXPECT_EQ(window.WidthMax, 1380);
    EXPECT_EQ(slot.Symbols[0], 0);
    EXPECT_EQ(slot.Symbols[1], 0);
    EXPECT_EQ(slot.Symbols[2], 1);
    // The position after the last pulse reads 0, which is also the symbol of pattern 0. Only
    // LastIndex tells where the capture ends.
    EXPECT_EQ(slot.Symbols[3], 0);
    EXPECT_EQ(slot.LastIndex, 2);
    // Pulses and WidthSum keep the values as received; blending changes only the pattern.
    EXPECT_EQ(slot.Pulses[1].High, 590);
    EXPECT_EQ(slot.Pulses[1].Width, 1180);
    EXPECT_EQ(wave.WidthSum, 1127 + 1180 + 2250);
}

TEST_F(WaveIntakeTest, APulseOnAWindowBoundFoundsANewPattern)
{
    controls.edtHrange = "20";
    controls.edtWrange = "20";
    // Pattern (560, 1120): High window 448..672, Width window 896..1344, all strict.
    struct Case {
        Pulse pulse;
        int symbol;
    };
    const Case cases[] = {
        {{672, 1120}, 1}, {{448, 1120}, 1}, {{560, 1344}, 1}, {{560, 896}, 1},
        {{671, 1343}, 0}, {{449, 897}, 0},
    };
    // Each Feed without a start index begins at 0 and so opens a new capture. Without that, a
    // pattern founded by one case could catch the pulse of the next.
    for (const Case& c : cases) {
        Feed({{560, 1120}, c.pulse});
        EXPECT_EQ(Slot().Symbols[1], c.symbol) << c.pulse.High << "," << c.pulse.Width;
    }
}

TEST_F(WaveIntakeTest, TheLowestMatchingPatternWins)
{
    controls.edtHrange = "50";
    controls.edtWrange = "50";
    // Windows 500..1500 for pattern 0 and 800..2400 for pattern 1.
    Feed({{1000, 1000}, {1600, 1600}, {1300, 1300}});
    EXPECT_EQ(Slot().Symbols[1], 1);  // 1600 lies outside 500..1500
    EXPECT_EQ(Slot().Symbols[2], 0);  // 1300 lies in both windows
}

// PatternCount goes on counting pulses that found no match after the table is full: 16 stored plus
// 2 more gives 18. It must not be used unchecked as a bound for Patterns. Symbol 16 is shared by
// all such pulses and names no stored pattern.
TEST_F(WaveIntakeTest, TheSeventeenthPatternGetsSymbol16AndChangesNoPattern)
{
    const std::vector<Pulse> pulses = DistinctPulses(18);
    Feed({pulses.begin(), pulses.begin() + 16});
    const WaveSlot& slot = Slot();
    // This is a copy, while slot is a reference that follows the live data; the comparison below
    // depends on that difference.
    const WaveSlot before = slot;
    const MatchWindow windowBefore = wave.MatchWindows[15];

    Feed({pulses[16], pulses[17]}, 16);
    EXPECT_EQ(slot.Symbols[16], 16);
    EXPECT_EQ(slot.Symbols[17], 16);
    EXPECT_EQ(slot.PatternCount, 18);
    for (int i = 0; i < kPatterns; ++i) {
        EXPECT_EQ(slot.Patterns[i].High, before.Patterns[i].High);
        EXPECT_EQ(slot.Patterns[i].Width, before.Patterns[i].Width);
    }
    EXPECT_EQ(wave.MatchWindows[15].HighMax, windowBefore.HighMax);
    // A pulse of a known pattern still finds it.
    Feed({pulses[2]}, 18);
    EXPECT_EQ(slot.Symbols[18], 2);
}

TEST_F(WaveIntakeTest, Index511IsStoredAndIndex512Ignored)
{
    Feed({{560, 1120}});
    WaveSlot& slot = wave.Slots[wave.CurrentSlot];
    // A stale mark is planted one past the last pulse index. Storing pulse 511 has to clear it, so
    // Symbols needs an entry 512 although no pulse can have that index.
    slot.Symbols[512] = 7;
    control.AddWaveLine(WaveLineText(511, 1690, 2250));
    EXPECT_EQ(slot.LastIndex, 511);
    EXPECT_EQ(slot.Pulses[511].High, 1690);
    EXPECT_EQ(slot.Symbols[511], 1);
    EXPECT_EQ(slot.Symbols[512], 0);
    // Progress is the pulse index plus one, not the number of pulses received: only two arrived
    // here.
    EXPECT_EQ(host.progress, 512);

    const int sum = wave.WidthSum;
    host.events.clear();
    control.AddWaveLine("[512],00560,001120");
    control.AddWaveLine("[-01],00560,001120");
    EXPECT_EQ(slot.LastIndex, 511);
    EXPECT_EQ(wave.WidthSum, sum);
    EXPECT_TRUE(host.events.empty());
}

TEST_F(WaveIntakeTest, LinesAfterTheIntakeClosedChangeNothing)
{
    Feed({{560, 1120}, {560, 2250}});
    wave.DataEnd = 2;
    host.events.clear();
    // Progress is index plus one for a stored pulse, so -1 cannot come from one and shows that
    // nothing was written.
    host.progress = -1;
    const WaveBuffer before = wave;
    Feed({{9000, 13500}}, 2);
    // Index 0 normally switches slot, clears the patterns and restarts the sum. A nonzero DataEnd
    // has to be tested before any of that happens.
    Feed({{9000, 13500}});  // not even a new capture
    EXPECT_EQ(wave.Slots[0].LastIndex, before.Slots[0].LastIndex);
    EXPECT_EQ(wave.Slots[0].Pulses[0].High, 560);
    EXPECT_EQ(wave.CurrentSlot, before.CurrentSlot);
    EXPECT_EQ(wave.WidthSum, before.WidthSum);
    EXPECT_TRUE(host.events.empty());
    EXPECT_EQ(host.progress, -1);
}

TEST_F(WaveIntakeTest, LinesBeforeAnyCaptureStartAreIgnored)
{
    Feed({{560, 1120}}, 1);
    // Slot 2 stands for "no capture yet". Only a line with index 0 leaves that state, so a line
    // with index 1 is dropped, though WaveReceived is still set.
    EXPECT_EQ(wave.CurrentSlot, 2);
    EXPECT_TRUE(host.events.empty());
    EXPECT_TRUE(controls.WaveReceived);
}

TEST_F(WaveIntakeTest, CapturesAlternateSlotsOnlyWithCursorAuto)
{
    const auto slotsOfThreeCaptures = [this] {
        std::vector<int> slots;
        for (int i = 0; i < 3; ++i) {
            Feed({{560, 1120}});
            slots.push_back(wave.CurrentSlot);
        }
        return slots;
    };
    controls.ckCursor = true;
    EXPECT_EQ(slotsOfThreeCaptures(), (std::vector<int>{0, 1, 0}));

    controls.ckCursor = false;
    // Going back to 2 restores the state before any capture. With ckCursor off the first capture
    // then takes slot 0 and later ones stay there, while a start from slot 1 stays in 1.
    wave.CurrentSlot = 2;
    EXPECT_EQ(slotsOfThreeCaptures(), (std::vector<int>{0, 0, 0}));
    wave.CurrentSlot = 1;
    EXPECT_EQ(slotsOfThreeCaptures(), (std::vector<int>{1, 1, 1}));
}

// Bad text falls back to 10, 10 and 500 ms, and a blank after the number already makes it bad: "20
// " gives 10, not 20.
TEST_F(WaveIntakeTest, ACaptureStartReadsTheEditBoxesBack)
{
    struct Case {
        const char *high, *width, *time;
        int highRange, widthRange, learnTime;
    };
    const Case cases[] = {
        {"25", "12", "800", 25, 12, 800000},
        {"abc", "", "x", 10, 10, 500000},
        {"20 ", "15", "99999999", 10, 15, 2147483647},  // saturates instead of wrapping
    };
    for (const Case& c : cases) {
        controls.edtHrange = c.high;
        controls.edtWrange = c.width;
        controls.edtLtime = c.time;
        Feed({{560, 1120}});
        EXPECT_EQ(settings.HighRange, c.highRange) << c.high;
        EXPECT_EQ(settings.WidthRange, c.widthRange) << c.width;
        EXPECT_EQ(settings.LearnTime, c.learnTime) << c.time;
    }
}

TEST_F(WaveIntakeTest, ANewCaptureForgetsTheSlotsPatternsAndClearsItsGrid)
{
    // With ckCursor off both captures land in slot 0; otherwise the second would go to the other
    // slot and the leftovers of the first would not be tested.
    controls.ckCursor = false;
    Feed({{560, 1120}, {1690, 2250}, {9000, 13500}});
    host.events.clear();
    Feed({{1690, 2250}});
    const WaveSlot& slot = Slot();
    EXPECT_EQ(slot.PatternCount, 1);
    EXPECT_EQ(slot.Patterns[0].High, 1690);
    EXPECT_EQ(slot.Patterns[1].High, 0);
    EXPECT_EQ(slot.Patterns[2].High, 0);
    EXPECT_EQ(slot.LastIndex, 0);
    EXPECT_EQ(wave.WidthSum, 2250);
    // The grid is cleared before the first pulse is drawn and listed, or the new row would be
    // wiped with the old ones.
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"clear grid 0", "progress show", "draw 0,0", "grid 0,0"}));
    EXPECT_EQ(host.progress, 1);
}

TEST_F(WaveIntakeTest, EachPulseIsDrawnThenListedThenCounted)
{
    Feed({{560, 1120}});
    host.events.clear();
    Feed({{560, 2250}}, 1);
    EXPECT_EQ(host.events, (std::vector<std::string>{"draw 0,1", "grid 0,1"}));
    EXPECT_EQ(host.progress, 2);
    EXPECT_TRUE(host.progressVisible);
}

TEST_F(WaveIntakeTest, HugeRangesDoNotWrapTheWindows)
{
    controls.edtHrange = "2147483647";
    controls.edtWrange = "2147483647";
    Feed({{60000, 900000}, {1, 1}});
    // 60000 times the range over 100 is far beyond 32 bits, so the upper bound stops at the
    // largest int. The lower bound turns negative, which lets even the pulse (1, 1) match pattern
    // 0.
    EXPECT_EQ(wave.MatchWindows[0].HighMax, 2147483647);
    EXPECT_LT(wave.MatchWindows[0].HighMin, 0);
    EXPECT_EQ(Slot().Symbols[1], 0);
}

}  // namespace
}  // namespace qmx5::testing

// The learning judgement: when a capture holds a complete code.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/learning/fake_learning_host.h"
#include "core/learning/nec_capture.h"
#include "learning/repeat_search.h"

namespace qmx5::testing {
namespace {

// Several expected numbers follow from one rule: a repetition must be seen six times after its
// first appearance, and only symbols below LastIndex - 1 take part in the comparison.
class JudgementTest : public ::testing::Test, public LearningFixture {
protected:
    // Feeds pulses one by one; returns the index at which the intake closed,
    // -1 when it stayed open.
    int FeedUntilDecided(const std::vector<Pulse>& pulses)
    {
        for (std::size_t i = 0; i < pulses.size(); ++i) {
            control.AddWaveLine(WaveLineText(static_cast<int>(i), pulses[i].High, pulses[i].Width));
            // DataEnd is 0 while the intake is open; a decision sets it to the end of the code,
            // one past its last pulse.
            if (wave.DataEnd != 0)
                return static_cast<int>(i);
        }
        return -1;
    }
    // The repeating part runs from repeatStart up to but not including dataEnd. 34 and 36 mean a
    // lead of 34 pulses, sent once, and a repeating pair.
    void ExpectResult(int repeatStart, int dataEnd, int repeatCount)
    {
        EXPECT_EQ(wave.RepeatStart, repeatStart);
        EXPECT_EQ(wave.DataEnd, dataEnd);
        EXPECT_EQ(wave.RepeatCount, repeatCount);
    }
};

TEST(RepeatSearchTest, NecFrameFollowedByRepeatCodes)
{
    std::array<std::int32_t, kSlotPulses + 1> symbols{};
    symbols[0] = 0;
    const std::uint8_t bytes[] = {0x40, 0xBF, 0x12, 0xED};
    // Bits are taken from the lowest up, a set bit as symbol 2 and a clear one as 1. For 0x40 only
    // bit 6 is set, so symbols[7] is 2 and the rest of that byte is 1.
    for (int i = 0; i < 32; ++i)
        symbols[1 + i] = (bytes[i / 8] >> (i % 8)) & 1 ? 2 : 1;
    symbols[33] = 3;
    for (int i = 34; i < 74; ++i)
        symbols[i] = i % 2 == 0 ? 4 : 5;
    const RepeatSearch found = RepeatFinder{}.Find(symbols, 73);
    EXPECT_EQ(found.Start, 34);
    EXPECT_EQ(found.Period, 2);
    // Indices 34 to 71 are compared, which makes 19 pairs. The first is the pattern itself,
    // leaving 18 repetitions.
    EXPECT_EQ(found.Count, 18);
}

TEST(RepeatSearchTest, OnlySymbolsBelowLastIndexMinusOneAreCompared)
{
    std::array<std::int32_t, kSlotPulses + 1> symbols{};
    symbols.fill(5);
    symbols[7] = 9;  // index lastIndex - 1: never compared
    symbols[8] = 9;
    const RepeatSearch found = RepeatFinder{}.Find(symbols, 8);
    EXPECT_EQ(found.Start, 0);
    EXPECT_EQ(found.Period, 1);
    // Indices 0 to 6 hold seven equal symbols: the first and six repetitions. The 9 at index 7
    // would have broken the run if it were compared.
    EXPECT_EQ(found.Count, 6);
}

TEST_F(JudgementTest, RunOnceOnTheWholeNecCaptureItFindsAllRepeatCodes)
{
    controls.edtLtime = "100000";  // no judgement before the summary
    StartLearning();
    Feed(NecWithRepeats(20));
    ASSERT_EQ(Slot().LastIndex, 73);
    ASSERT_EQ(wave.DataEnd, 0);
    control.AnalyzeSummaryLine("Ave.  Freq:38.0kHz");
    // All 20 repeat codes are in the buffer, 74 pulses in all, but the count is 18: the last pair
    // is not compared and the first one is the pattern.
    ExpectResult(34, 36, 18);
    // The signal lasted 2.3 s, less than the 100 s asked for.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "学習の信頼性が低いです。リモコンのボタンを 100000 ミリ秒以上押して下さい。");
    EXPECT_EQ(host.messages[0].caption, "警告");
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Error);
    EXPECT_EQ(host.messages[0].buttons, MsgButtons::Ok);
}

TEST_F(JudgementTest, WithRealNecTimingSixRepeatCodesDecideWhilePulsesArrive)
{
    StartLearning();
    // At LastIndex 49 the indices 34 to 47 are compared: seven pairs, so six repetitions. One
    // pulse earlier only six pairs are complete and the count is five.
    EXPECT_EQ(FeedUntilDecided(NecWithRepeats(20)), 49);
    ExpectResult(34, 36, 6);
    EXPECT_EQ(host.sounds, (std::vector<Sound>{Sound::Chimes}));
    EXPECT_TRUE(host.messages.empty());
    EXPECT_FALSE(controls.LearnOn);
    // The rest of the capture no longer enters.
    Feed(NecWithRepeats(20));
    // The second feed starts again at index 0, yet LastIndex stays at 49: once decided, the
    // capture takes in no more lines, whatever their number.
    EXPECT_EQ(Slot().LastIndex, 49);
}

TEST_F(JudgementTest, EightFramesDecideAtPulse239)
{
    controls.edtLtime = "50";  // shorter than the signal, longer than any gap
    StartLearning();
    // A frame has 34 pulses. Seven whole frames, indices 0 to 237, must lie below LastIndex - 1,
    // which first holds at 239, the second pulse of the eighth frame.
    EXPECT_EQ(FeedUntilDecided(Frames(8)), 239);
    ExpectResult(0, 34, 6);
}

// Seven frames end at index 237, so only 236 symbols are compared, one frame short of the sixth
// repetition. The gap decides instead, and the limit itself counts: 50000 us closes the capture,
// 49999 us does not.
TEST_F(JudgementTest, SevenFramesNeedALongGapAtTheEnd)
{
    struct Case {
        std::int32_t lastWidth;
        int decidedAt;
    };
    // LearnTime 50 ms; a gap that reaches it closes the capture as one frame.
    for (const Case c : {Case{49999, -1}, Case{50000, 237}, Case{400000, 237}}) {
        // A decided buffer would refuse the next pass. Assigning a new value keeps the object in
        // place, so the references held by grid and control stay valid.
        wave = WaveBuffer{};
        controls.edtLtime = "50";
        StartLearning();
        EXPECT_EQ(FeedUntilDecided(Frames(7, c.lastWidth)), c.decidedAt) << c.lastWidth;
        if (c.decidedAt >= 0)
            ExpectResult(0, 238, 1);
        else
            ExpectResult(0, 0, 0);
    }
}

TEST_F(JudgementTest, SevenFramesWithoutAGapAreClosedByTheSummary)
{
    controls.edtLtime = "50";
    StartLearning();
    Feed(Frames(7));
    host.sounds.clear();
    control.AnalyzeSummaryLine("Ave.  Freq:38.0kHz");
    // Same extent as after a long gap, but the count is 0 here and not 1: the summary closes the
    // capture without having found a repetition.
    ExpectResult(0, 238, 0);
    EXPECT_EQ(host.sounds, (std::vector<Sound>{Sound::Chimes}));
}

// The limit is treated differently on the two paths. While pulses arrive the signal must be longer
// than the learning time; at the summary an equal length is enough, and no reliability warning
// appears.
TEST_F(JudgementTest, APressExactlyAsLongAsTheLearningTimeIsJudgedByTheSummaryAndSucceeds)
{
    controls.edtLtime = "100";
    StartLearning();
    std::vector<Pulse> pulses;
    // The four widths add up to 12.5 ms, and eight groups to exactly 100 ms. The highs are not
    // added, as the width already covers the whole pulse period.
    for (int i = 0; i < 8; ++i)
        pulses.insert(pulses.end(), {{600, 3000}, {600, 3250}, {1200, 3000}, {1200, 3250}});
    Feed(pulses);  // 32 pulses, 100 ms in all: the judgement waits for more
    EXPECT_EQ(wave.DataEnd, 0);
    control.AnalyzeSummaryLine("Ave.  Freq:38.0kHz");
    // LastIndex is 31, so 30 symbols are compared: seven full groups of four, which is six
    // repetitions.
    ExpectResult(0, 4, 6);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(host.sounds, (std::vector<Sound>{Sound::Chimes}));
}

// A run of one symbol would count as a repetition of period 1 at once. The judgement does not
// accept that, and the summary then stores all 512 pulses with a count of 0.
TEST_F(JudgementTest, ASingleSymbolRepeatedIsNeverDecided)
{
    controls.edtLtime = "1";  // judged from the second pulse on
    StartLearning();
    Feed(std::vector<Pulse>(512, Pulse{450, 900}));
    EXPECT_EQ(wave.DataEnd, 0);
    EXPECT_EQ(Slot().LastIndex, 511);
    control.AnalyzeSummaryLine("Ave.  Freq:38.0kHz");
    ExpectResult(0, 512, 0);
}

TEST_F(JudgementTest, MoreThanSixteenPatternsCannotBeLearned)
{
    controls.edtLtime = "100000";
    StartLearning();
    std::vector<Pulse> pulses = DistinctPulses(17);
    // Adds eight pairs of symbols 0 1 after the 17 distinct pulses. LastIndex becomes 32, indices
    // 17 to 30 are compared, and these seven pairs give start 17, end 19 and count 6.
    for (int i = 0; i < 8; ++i)
        pulses.insert(pulses.end(), {pulses[0], pulses[1]});
    Feed(pulses);
    control.AnalyzeSummaryLine("Ave.  Freq:38.0kHz");

    ExpectResult(17, 19, 6);
    // A repetition was found, but its code needs a 17th pattern. Only this error is shown, without
    // the warning about a short press that the 100 s would otherwise bring.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "学習出来ません。");
    EXPECT_EQ(host.messages[0].caption, "警告");
    EXPECT_EQ(host.messages[0].icon, MsgIcon::Error);
    EXPECT_EQ(host.messages[0].buttons, MsgButtons::Ok);
    EXPECT_TRUE(controls.LearnOn);  // the indicator is left as it was
    EXPECT_EQ(std::count(host.events.begin(), host.events.end(), "learn off"), 0);
}

TEST_F(JudgementTest, ASuccessTurnsLearningOffAndChimes)
{
    StartLearning();
    const std::vector<Pulse> pulses = NecWithRepeats(20);
    // Pulses 0 to 48 leave the capture undecided, so the events checked below belong to pulse 49
    // alone.
    Feed({pulses.begin(), pulses.begin() + 49});
    host.events.clear();
    Feed({pulses[49]}, 49);
    // The judgement comes before the pulse is drawn and listed.
    EXPECT_EQ(host.events,
              (std::vector<std::string>{"progress hide", "learn off", "sound", "draw 0,49", "grid 0,49"}));
    EXPECT_FALSE(host.progressVisible);
    EXPECT_TRUE(host.notices.empty());
}

TEST_F(JudgementTest, TheNoticeConfirmsASuccessOnceItsRowIsFilled)
{
    for (const bool ticked : {false, true}) {
        wave = WaveBuffer{};
        // The earlier pass filled row 1; it must count as empty again for the next learning.
        table.SetCell(ColCarry, 1, "");
        controls.ckLearningMsg = true;
        host.noticeTicked = ticked;
        host.notices.clear();
        StartLearning();
        FeedUntilDecided(NecWithRepeats(20));
        // Decided, but the row is empty until the summary line: no notice yet.
        EXPECT_TRUE(host.notices.empty());
        std::string carryUnderTheNotice;
        // Reads the cell while the notice is open. Checking after the call would not show that the
        // row was filled first.
        host.whileDialogOpen = [&] { carryUnderTheNotice = table.Cell(ColCarry, 1); };
        control.AnalyzeSummaryLine("Ave.  Freq:38.0kHz");
        // The hook refers to a local variable of this pass and must not outlive it.
        host.whileDialogOpen = nullptr;
        ASSERT_EQ(host.notices.size(), 1u);
        EXPECT_EQ(host.notices[0].caption, "確認");
        EXPECT_EQ(host.notices[0].message, "学習完了しました。\nリモコンのボタンを離して下さい。");
        EXPECT_EQ(carryUnderTheNotice, "38.0kHz");
        // A ticked box turns the notice off for good; the second pass therefore leaves it off for
        // the learning below the loop.
        EXPECT_EQ(controls.ckLearningMsg, !ticked);
    }
    // Turned off, the notice is not shown again.
    wave = WaveBuffer{};
    host.notices.clear();
    StartLearning();
    FeedUntilDecided(NecWithRepeats(20));
    control.AnalyzeSummaryLine("Ave.  Freq:38.0kHz");
    EXPECT_TRUE(host.notices.empty());
}

// The decision of the first capture leaves a notice outstanding. Starting anew must drop it, or
// the summary of the second capture would confirm a success that was never judged.
TEST_F(JudgementTest, AFailedJudgementOrANewCaptureShowsNoLearningNotice)
{
    controls.ckLearningMsg = true;
    StartLearning();
    FeedUntilDecided(NecWithRepeats(20));
    // The capture that was decided never got its summary: a new one starts,
    // and its summary comes before any judgement of its own.
    StartLearning();
    control.AddWaveLine(WaveLineText(0, 9000, 13500));
    control.AnalyzeSummaryLine("Ave.  Freq:38.0kHz");
    EXPECT_TRUE(host.notices.empty());
}

TEST_F(JudgementTest, TheIntakeIsClosedWhileADialogIsOpen)
{
    controls.ckLearningMsg = true;
    StartLearning();
    // -1 cannot be a real result here, so the comparison below also proves that the hook ran.
    int lastIndexDuringDialog = -1;
    FeedUntilDecided(NecWithRepeats(20));
    const int decidedAt = Slot().LastIndex;
    host.whileDialogOpen = [&] {
        // Index 50 is the one that would follow the deciding pulse 49, so it is not refused for
        // its number.
        control.AddWaveLine(WaveLineText(50, 9000, 11250));
        lastIndexDuringDialog = Slot().LastIndex;
    };
    control.AnalyzeSummaryLine("Ave.  Freq:38.0kHz");
    EXPECT_EQ(lastIndexDuringDialog, decidedAt);
    EXPECT_EQ(host.notices.size(), 1u);
}

}  // namespace
}  // namespace qmx5::testing

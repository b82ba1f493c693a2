/*
 * Checks how pulses become line segments on the screen, and the zoom and scroll arithmetic around
 * them. WaveLanes keeps the running time between calls, so a slot is drawn pulse by pulse from
 * index 0, which starts a new drawing. A point in time lies at time / zoom divisor + 10, with slot
 * 0 on baseline 40 and slot 1 on baseline 90.
 */
#include "wave/wave_view_geometry.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/wave/wave_fixture.h"

namespace qmx5 {
namespace {

std::vector<WaveSegment> Segments(const PulseStroke& stroke)
{
    // The stroke holds a fixed array, of which the first Count entries belong to the pulse.
    return {stroke.Segments.begin(), stroke.Segments.begin() + stroke.Count};
}

// Pulse 0 has five segments because of its lead-in, later pulses have four. The second one falls
// at 1680 / 200 + 10 = 18 and ends at 2240 / 200 + 10 = 21.
TEST(WaveLanesTest, TwoPulsesAtStartScaleFollowTheRunningTime)
{
    WaveBuffer wave;
    testing::FillSlot(wave, 0, {{560, 1120}, {560, 1120}});
    WaveLanes lanes;
    ASSERT_EQ(lanes.ZoomDivisor(), 200);

    const PulseStroke first = lanes.DrawWaveSlot(wave, 0, 0);
    EXPECT_EQ(first.ClearLanes, 2);
    EXPECT_EQ(Segments(first), (std::vector<WaveSegment>{
        {0, 40, 10, 40},   // lead-in on the baseline
        {10, 40, 10, 15},  // up
        {10, 15, 12, 15},  // high until 560 / 200 + 10
        {12, 15, 12, 40},  // down
        {12, 40, 15, 40},  // low until 1120 / 200 + 10
    }));

    const PulseStroke second = lanes.DrawWaveSlot(wave, 0, 1);
    // A later pulse continues the picture, so it must not clear what pulse 0 has drawn.
    EXPECT_EQ(second.ClearLanes, -1);
    EXPECT_EQ(Segments(second), (std::vector<WaveSegment>{
        {15, 40, 15, 15}, {15, 15, 18, 15}, {18, 15, 18, 40}, {18, 40, 21, 40}}));
}

TEST(WaveLanesTest, PulseZeroOfSlotOneClearsOnlyItsLaneAndDrawsThere)
{
    WaveBuffer wave;
    testing::FillSlot(wave, 1, {{560, 1120}});
    WaveLanes lanes;
    const PulseStroke stroke = lanes.DrawWaveSlot(wave, 1, 0);
    EXPECT_EQ(stroke.ClearLanes, 1);
    EXPECT_EQ(stroke.Segments[0], (WaveSegment{0, 90, 10, 90}));
    EXPECT_EQ(stroke.Segments[1], (WaveSegment{10, 90, 10, 65}));
}

TEST(WaveLanesTest, RoundingDoesNotAccumulateOverPulses)
{
    WaveBuffer wave;
    testing::FillSlot(wave, 0, {{500, 1130}, {500, 1130}, {500, 1130}});
    WaveLanes lanes;
    int end = 0;
    // The low segment comes last in a stroke: index 4 for pulse 0 with its lead-in, index 3 for
    // the others.
    for (int i = 0; i <= 2; ++i)
        end = lanes.DrawWaveSlot(wave, 0, i).Segments[i == 0 ? 4 : 3].X1;
    EXPECT_EQ(end, 3390 / 200 + 10);  // 26, where adding 5 per pulse would give 25
}

TEST(WaveLanesTest, DrawingStopsOnceTheImageEdgeIsReached)
{
    WaveBuffer wave;
    // At 25 us per pixel the second pulse ends beyond x = 20000.
    testing::FillSlot(wave, 0, {{1000, 400000}, {1000, 200000}, {1000, 1120}});
    WaveLanes lanes;
    lanes.SetZoomDivisor(25);
    EXPECT_EQ(lanes.DrawWaveSlot(wave, 0, 0).Segments[4].X1, 16010);
    // The running time of 600000 us would give x = 24010, so the segment is cut at 20000. From
    // then on the slot yields empty strokes until pulse 0 is drawn again.
    const PulseStroke edge = lanes.DrawWaveSlot(wave, 0, 1);
    EXPECT_EQ(edge.Count, 4);
    EXPECT_EQ(edge.Segments[3].X1, 20000);
    EXPECT_EQ(lanes.DrawWaveSlot(wave, 0, 2).Count, 0);
    // A new capture starts drawing again.
    EXPECT_EQ(lanes.DrawWaveSlot(wave, 0, 0).Count, 5);
}

TEST(WaveLanesTest, IndexAboveTheSlotIsIgnored)
{
    WaveBuffer wave;
    WaveLanes lanes;
    // Drawing pulse 0 first starts the lanes, so the empty strokes below come from the index and
    // the slot number.
    lanes.DrawWaveSlot(wave, 0, 0);
    EXPECT_EQ(lanes.DrawWaveSlot(wave, 0, 513).Count, 0);
    EXPECT_EQ(lanes.DrawWaveSlot(wave, 2, 1).Count, 0);
}

// The divisor divides times, so 0 must not get in. The refused call leaves the old value in place.
TEST(WaveLanesTest, ZoomDivisorBelowOneIsRefused)
{
    WaveLanes lanes;
    lanes.SetZoomDivisor(0);
    EXPECT_EQ(lanes.ZoomDivisor(), 200);
    lanes.SetZoomDivisor(3000);
    EXPECT_EQ(lanes.ZoomDivisor(), 3000);
}

// A divisor that is not in the table leads to 3000 in both directions, and the two end values step
// to themselves.
TEST(ZoomButtonsTest, StepThroughTheTableAndStopAtItsEnds)
{
    struct Case { int from, finer, coarser; };
    const Case cases[] = {
        {25, 25, 50},
        {200, 150, 250},
        {1500, 1200, 2000},
        {3000, 2000, 3000},
        {123, 3000, 3000},  // not in the table
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZoomFiner(c.from), c.finer) << c.from;
        EXPECT_EQ(ZoomCoarser(c.from), c.coarser) << c.from;
    }
    const int expected[] = {25, 50, 100, 150, 200, 250, 300, 350, 400, 450,
                            500, 600, 700, 800, 900, 1000, 1200, 1500, 2000, 3000};
    // Walks up from the finest step, so a missing, extra or misplaced table entry shows at once.
    int divisor = 25;
    for (int want : expected) {
        EXPECT_EQ(divisor, want);
        divisor = ZoomCoarser(divisor);
    }
}

TEST(ZoomButtonsTest, LabelShowsTheDivisor)
{
    EXPECT_EQ(ZoomLabel(200), "1/200");
    EXPECT_EQ(ZoomLabel(3000), "1/3000");
}

// The extent is the view width less the image and a margin of 20, so it is negative. The scroll
// position is a percentage of it: 33 * -1500 / 100 = -495. Division truncates towards zero, which
// gives -15 and not -16 for -15.5.
TEST(ScrollTest, ExtentAndOffsetTruncate)
{
    EXPECT_EQ(ScrollExtentFor(800), 800 - 20000 - 20);
    EXPECT_EQ(ImageOffset(0, -19220), 0);
    EXPECT_EQ(ImageOffset(100, -19220), -19220);
    EXPECT_EQ(ImageOffset(1, -1550), -15);  // -15.5 truncated
    EXPECT_EQ(ImageOffset(33, -1500), -495);
}

}  // namespace
}  // namespace qmx5

/*
 * Checks the two measuring markers of the waveform view and the time read between them. Button 0
 * places the start marker and button 1 the end marker, and a position of -1 means that the marker
 * is not set. PlaceMarker and RemoveMarkers change these positions and return the lines to toggle,
 * where toggling a drawn line again takes it away. MeasureMarkers then picks a slot from the row
 * of the mouse release, measures its pulses, selects a grid row and returns the log text.
 */
#include "wave/wave_view_markers.h"

#include <gtest/gtest.h>

#include "wave/wave_data_grid.h"
#include "core/wave/wave_fixture.h"

namespace qmx5 {
namespace {

using Toggles = std::vector<MarkerToggle>;
constexpr MarkerKind S = MarkerKind::Start;
constexpr MarkerKind E = MarkerKind::End;

// An end marker needs a start to measure from, so with none set the start goes to 0 and both lines
// are drawn.
TEST(WaveMarkersTest, EndMarkerFirstPutsTheStartMarkerAtZero)
{
    WaveMarkers markers;
    EXPECT_EQ(markers.PlaceMarker(1, 300), (Toggles{{0, S}, {300, E}}));
    EXPECT_EQ(markers.StartMarker(), 0);
    EXPECT_EQ(markers.EndMarker(), 300);
}

TEST(WaveMarkersTest, FirstStartMarkerDrawsOnlyItsOwnLine)
{
    WaveMarkers markers;
    EXPECT_EQ(markers.PlaceMarker(0, 120), (Toggles{{120, S}}));
    // The first toggle takes away the line at 120 and the second draws the one at 140. Without the
    // first, the old line would stay on the screen.
    EXPECT_EQ(markers.PlaceMarker(0, 140), (Toggles{{120, S}, {140, S}}));
    EXPECT_EQ(markers.StartMarker(), 140);
    EXPECT_EQ(markers.EndMarker(), -1);
}

TEST(WaveMarkersTest, EndMarkerAtOrLeftOfTheStartMarkerMovesTheStartToZero)
{
    WaveMarkers markers;
    markers.PlaceMarker(0, 100);
    EXPECT_EQ(markers.PlaceMarker(1, 200), (Toggles{{200, E}}));
    EXPECT_EQ(markers.PlaceMarker(1, 250), (Toggles{{200, E}, {250, E}}));
    // An end marker at 100 would leave no span from a start at 100. The toggles remove the start
    // at 100, draw it at 0, remove the end at 250 and draw it at 100.
    EXPECT_EQ(markers.PlaceMarker(1, 100), (Toggles{{100, S}, {0, S}, {250, E}, {100, E}}));
    EXPECT_EQ(markers.StartMarker(), 0);
    EXPECT_EQ(markers.EndMarker(), 100);
}

TEST(WaveMarkersTest, StartMarkerRemovesTheEndMarker)
{
    WaveMarkers markers;
    markers.PlaceMarker(1, 300);
    // The old end marker is dropped and the start moves from 0 to 50, so a new end marker has to
    // be placed before anything can be measured.
    EXPECT_EQ(markers.PlaceMarker(0, 50), (Toggles{{300, E}, {0, S}, {50, S}}));
    EXPECT_EQ(markers.EndMarker(), -1);
}

TEST(WaveMarkersTest, OtherButtonsDoNothing)
{
    WaveMarkers markers;
    EXPECT_TRUE(markers.PlaceMarker(2, 300).empty());
    EXPECT_EQ(markers.StartMarker(), -1);
}

// A start marker at 0 is kept, and no toggle is returned for it. Once it has moved to 40 it is
// removed like the end marker.
TEST(WaveMarkersTest, RemoveErasesMarkersRightOfZeroOnly)
{
    WaveMarkers markers;
    markers.PlaceMarker(1, 300);  // start at 0, end at 300
    EXPECT_EQ(markers.RemoveMarkers(), (Toggles{{300, E}}));
    EXPECT_EQ(markers.StartMarker(), 0);
    EXPECT_EQ(markers.EndMarker(), -1);

    markers.PlaceMarker(0, 40);
    markers.PlaceMarker(1, 90);
    EXPECT_EQ(markers.RemoveMarkers(), (Toggles{{40, S}, {90, E}}));
    EXPECT_EQ(markers.StartMarker(), -1);
    EXPECT_TRUE(markers.RemoveMarkers().empty());
}

// A position x stands for the time (x - 10) * zoom. The span begins at time 0, or at the end of
// the first pulse that ends after a later start marker. It runs to the last edge at or before the
// release. For {15, 30, 200} the start is 1000 us, so the span begins at 2000, the release is at
// 4000 and the last edge at 3120, which gives 1120.
TEST(MeasureSpanTest, FromThePulseAfterTheStartMarkerToTheLastEdge)
{
    const std::vector<Pulse> pulses{{1005, 2000}, {560, 1120}, {1690, 2250}};
    struct Case { int start, releaseX, zoom; std::int64_t micros; int pulse; };
    const Case cases[] = {
        {0, 16, 200, 1005, 0},     // falling edge of pulse 0 at or before 1200
        {10, 14, 200, 0, 0},       // before the falling edge: the pulse's start
        {15, 30, 200, 1120, 2},    // start after pulse 0 (2000); 3120 is pulse 2's start
        {15, 12, 200, 0, 0},       // release left of the start: never negative
        {0, 200, 200, 5370, 3},    // beyond the last pulse: the sum of all widths
        {0, 5, 200, 0, 0},         // left of time 0
        {20, 40, 200, 2250, 3},    // a pulse ending exactly at the marker does not start the span
        {0, 15, 201, 1005, 0},     // falling edge exactly at the release point counts
    };
    for (const Case& c : cases) {
        const MarkerSpan span = MeasureSpan(c.start, c.releaseX, c.zoom, pulses);
        EXPECT_EQ(span.Micros, c.micros) << c.start << " " << c.releaseX;
        EXPECT_EQ(span.PulseIndex, c.pulse) << c.start << " " << c.releaseX;
    }
}

// The start marker at 25 us lies inside pulse 0, so the span begins at 200. The release at 250 us
// is just past the falling edge at 245, which leaves 45.
TEST(MeasureSpanTest, ShortSpanAtFineScale)
{
    const std::vector<Pulse> pulses{{100, 200}, {45, 300}};
    const MarkerSpan span = MeasureSpan(11, 20, 25, pulses);
    EXPECT_EQ(span.Micros, 45);
    EXPECT_EQ(TwLogLine(span.Micros), "tw:0.045mS");
}

// The microseconds below a millisecond are padded with zeros to three digits, otherwise 45 would
// read as 0.45.
TEST(MeasureSpanTest, LogLineHasThreeDecimals)
{
    EXPECT_EQ(TwLogLine(1005), "tw:1.005mS");
    EXPECT_EQ(TwLogLine(45), "tw:0.045mS");
    EXPECT_EQ(TwLogLine(0), "tw:0.000mS");
    EXPECT_EQ(TwLogLine(123450), "tw:123.450mS");
}

TEST(MeasureSpanTest, SlotByRowOfTheRelease)
{
    EXPECT_EQ(MeasureSlot(0), 0);
    EXPECT_EQ(MeasureSlot(59), 0);
    EXPECT_EQ(MeasureSlot(60), 1);
    EXPECT_EQ(MeasureSlot(107), 1);
}

class MeasureMarkersTest : public ::testing::Test {
protected:
    void Capture(int slot, std::initializer_list<Pulse> pulses)
    {
        testing::FillSlot(wave, slot, pulses);
        // The clear sets LastIndex to 0 but leaves the stored pulses, so the loop can raise the
        // index again while it shows them one by one.
        grid.ClearWaveGrid(slot);
        for (int k = 0; k < static_cast<int>(pulses.size()); ++k) {
            wave.Slots[slot].LastIndex = k;
            grid.ShowPulseInGrid(slot, k);
        }
    }
    WaveBuffer wave;
    WaveDataGrid grid{wave};
    WaveMarkers markers;
};

// The end marker stays at 16 while the release moves to 25 and 100, so the span follows the
// release and not the marker. At 25 the time is 3000 us, and the last edge before it is the fall
// at 2560.
TEST_F(MeasureMarkersTest, EndMarkerAloneMeasuresFromTimeZeroAndSelectsThePulseRow)
{
    Capture(0, {{1005, 2000}, {560, 1120}});
    markers.PlaceMarker(1, 16);
    EXPECT_EQ(MeasureMarkers(markers, 200, true, 16, 30, grid), "tw:1.005mS");
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(MeasureMarkers(markers, 200, true, 25, 30, grid), "tw:2.560mS");
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(MeasureMarkers(markers, 200, true, 100, 30, grid), "tw:3.120mS");
    EXPECT_EQ(grid.Row(), 3);  // the row after the last pulse
}

// Both calls release at x = 20, which is 2000 us, and differ in the row alone. Row 80 reads slot 1
// and its fall at 45, row 20 reads slot 0 and its edge at exactly 2000.
TEST_F(MeasureMarkersTest, ReleaseInLaneOneMeasuresSlotOne)
{
    Capture(0, {{1005, 2000}, {560, 1120}});
    Capture(1, {{45, 3000}});
    markers.PlaceMarker(1, 20);
    EXPECT_EQ(MeasureMarkers(markers, 200, true, 20, 80, grid), "tw:0.045mS");
    EXPECT_EQ(MeasureMarkers(markers, 200, true, 20, 20, grid), "tw:2.000mS");
}

TEST_F(MeasureMarkersTest, NothingWithoutEndMarkerOrWithOtherButtons)
{
    Capture(0, {{1005, 2000}});
    markers.PlaceMarker(1, 30);
    EXPECT_FALSE(MeasureMarkers(markers, 200, false, 30, 20, grid));
    markers.PlaceMarker(0, 12);  // removes the EndMarker
    EXPECT_FALSE(MeasureMarkers(markers, 200, true, 30, 20, grid));
}

// A slot without pulses still gives a text and selects row 1, unlike a missing end marker, which
// gives no result.
TEST_F(MeasureMarkersTest, EmptySlotMeasuresZero)
{
    markers.PlaceMarker(1, 300);
    EXPECT_EQ(MeasureMarkers(markers, 200, true, 300, 90, grid), "tw:0.000mS");
    EXPECT_EQ(grid.Row(), 1);
}

// The release lies far beyond the 512 pulses of 20 us, so the span is their sum of 10240 us. The
// pulse index after them is 512, whose row 513 does not exist, so the selection stops at row 512.
TEST_F(MeasureMarkersTest, RowNeverPassesTheGridsLastRow)
{
    testing::FillSlot(wave, 0, {});
    for (int k = 0; k < 512; ++k) {
        wave.Slots[0].Pulses[k] = {10, 20};
        grid.ShowPulseInGrid(0, k);
    }
    markers.PlaceMarker(1, 19000);
    EXPECT_EQ(MeasureMarkers(markers, 25, true, 19000, 10, grid), "tw:10.240mS");
    EXPECT_EQ(grid.Row(), 512);
}

}  // namespace
}  // namespace qmx5

// Where the sample grid's lines and labels go.
#include <gtest/gtest.h>

#include <ostream>

#include "core/decode/decode_fixture.h"
#include "decode/sample_grid.h"

namespace qmx5 {

// Stands outside the unnamed namespace because gtest finds PrintTo by argument-dependent lookup.
// Inside it, failures would print raw bytes.
void PrintTo(const SampleMark& m, std::ostream* os)
{
    *os << "{x " << m.X << ", " << m.Top << ".." << m.Bottom << ", '" << m.Label << "' at " << m.LabelX << "," << m.LabelY << "}";
}

namespace {

using test::MakePulses;

// Wide enough that the image edge cuts off no sample unless a test passes its own width.
constexpr int kImageWidth = 20000;

// Samples fall at 50, 150, 250 and so on from the start of a frame; bits sets how many a frame
// has.
DecoderControls Mode(bool philips, bool serial, const std::string& bits)
{
    DecoderControls controls;
    controls.Philips = philips;
    controls.Serial = serial;
    controls.Ts = "50";
    controls.Tw = "100";
    controls.Bits = bits;
    return controls;
}

// Builds the expected line for a slot's 50-pixel row. In slot 1 the line runs from 60 to 100 with
// its label at height 91. Without a label both label positions stay 0.
SampleMark Mark(int x, const std::string& label, int slot)
{
    const bool taken = !label.empty();
    return {x, slot * 50 + 10, slot * 50 + 50, label, taken ? x - 2 : 0, taken ? slot * 50 + 41 : 0};
}

TEST(SampleGrid, LinesAndLabelsAtEachSampleUntilTheFramesRunOut)
{
    // Pulse 0: 0..300, mark to 100; pulse 1: 300..700, mark to 500. Frames of
    // three samples: 50, 150, 250, then the next frame would start after the
    // last pulse.
    WaveBuffer wave = MakePulses({{100, 300}, {200, 400}}, 1);
    // At a scale of 25 a sample's x is 10 plus its time divided by 25, so 50, 150 and 250 land on
    // 12, 16 and 20. The first lies in the mark and reads 1, the others in the space and read 0.
    const auto marks = SampleGrid(wave, 1, Mode(true, false, "3"), 25, kImageWidth, "Philips d:");
    EXPECT_EQ(marks, (std::vector<SampleMark>{Mark(12, "1", 1), Mark(16, "0", 1), Mark(20, "0", 1)}));
}

TEST(SampleGrid, TheSerialGridAlignsFramesToo)
{
    WaveBuffer wave = MakePulses({{100, 300}, {200, 400}});
    const auto marks = SampleGrid(wave, 0, Mode(false, true, "2"), 25, kImageWidth, "");
    // 50, 150; the second frame starts at pulse 1 (300): 350, 450.
    EXPECT_EQ(marks, (std::vector<SampleMark>{Mark(12, "1", 0), Mark(16, "0", 0), Mark(24, "1", 0), Mark(28, "1", 0)}));
}

TEST(SampleGrid, ALineWithoutLabelWhereTheSamplerRunsOut)
{
    WaveBuffer wave = MakePulses({{100, 300}, {200, 400}});
    // Ten samples a frame is more than the capture holds, so no new frame starts and the samples
    // run on to 750, past the end at 700.
    const auto marks = SampleGrid(wave, 0, Mode(true, false, "10"), 25, kImageWidth, "");
    ASSERT_EQ(marks.size(), 8u);
    EXPECT_EQ(marks[6], Mark(36, "0", 0));  // 650
    EXPECT_EQ(marks[7], Mark(40, "", 0));   // 750: past the last pulse
}

TEST(SampleGrid, EiritsuLabelsASpaceOne)
{
    WaveBuffer wave = MakePulses({{300, 2000}, {300, 2000}});
    // The typed 50 and 100 must have no effect once Eiritsu is set.
    DecoderControls controls = Mode(true, false, "3");
    controls.Eiritsu = true;  // Eiritsu before Philips: 260, 833, 32
    const auto marks = SampleGrid(wave, 0, controls, 100, kImageWidth, "");
    ASSERT_GE(marks.size(), 2u);
    // The labels are the reverse of the Philips ones: a mark reads 0 and a space reads 1. The x is
    // rounded down, so 260 / 100 gives 2 and the line stands at 12.
    EXPECT_EQ(marks[0], Mark(12, "0", 0));  // 260 in the mark
    EXPECT_EQ(marks[1], Mark(20, "1", 0));  // 1093 in the space
}

TEST(SampleGrid, StopsAtTheImageEdge)
{
    WaveBuffer wave = MakePulses({{100, 300}, {200, 400}});
    const auto marks = SampleGrid(wave, 0, Mode(true, false, "3"), 25, 17, "");
    // The line at 16 still fits in a width of 17; the next one, at 20, does not.
    EXPECT_EQ(marks, (std::vector<SampleMark>{Mark(12, "1", 0), Mark(16, "0", 0)}));
}

TEST(SampleGrid, NothingIsDrawn)
{
    WaveBuffer wave = MakePulses({{100, 300}, {200, 400}});
    const DecoderControls philips = Mode(true, false, "3");
    // A result text that contains "Tm:" suppresses the grid, even when it is not at the start.
    EXPECT_TRUE(SampleGrid(wave, 0, philips, 25, kImageWidth, "Tm:NEC-32R    d:1234 5678").empty());
    EXPECT_TRUE(SampleGrid(wave, 0, philips, 25, kImageWidth, "x Tm:").empty());
    // At a scale of 150 a step of 100 is less than one pixel; at 100 it is exactly one and the
    // grid is drawn.
    EXPECT_TRUE(SampleGrid(wave, 0, philips, 150, kImageWidth, "").empty());
    EXPECT_FALSE(SampleGrid(wave, 0, philips, 100, kImageWidth, "").empty());
    EXPECT_TRUE(SampleGrid(wave, 0, Mode(false, false, "3"), 25, kImageWidth, "").empty());
    EXPECT_TRUE(SampleGrid(wave, 1, philips, 25, kImageWidth, "").empty());  // slot 1 holds nothing
}

}  // namespace
}  // namespace qmx5

/*
 * Checks the printed page as a list of items, each with a kind, two end points and a text. A test
 * stores captures, sets the zoom and the sampling controls, lays the page out and then picks one
 * kind of item from the result. Captions and wave lines depend on the pulses and the zoom, while
 * sample lines and texts appear when a decoding mode is switched on. Slots are stacked in blocks
 * from y = 250 downwards, and a slot without a capture takes no block.
 */
#include "wave/wave_print_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "table/learn_table.h"
#include "core/wave/wave_fixture.h"

namespace qmx5 {
namespace {

using Kind = PrintItemKind;

// Keeps the order of the layout, which the tests rely on when they look at an item by its index.
std::vector<PrintItem> OfKind(const std::vector<PrintItem>& items, Kind kind)
{
    std::vector<PrintItem> out;
    std::copy_if(items.begin(), items.end(), std::back_inserter(out),
                 [kind](const PrintItem& item) { return item.Kind == kind; });
    return out;
}

std::vector<std::string> Texts(const std::vector<PrintItem>& items)
{
    std::vector<std::string> out;
    for (const PrintItem& item : items)
        out.push_back(item.Text);
    return out;
}

// A capture of 833-microsecond Eiritsu slots, starting with a mark; `spaces`
// lists the slots of the 32-slot frame that hold a space. A long gap follows.
void EiritsuFrame(WaveBuffer& wave, int slot, std::vector<int> spaces)
{
    // Each mark after a space opens a new pulse. Marks add to High and Width, spaces to Width
    // alone. With spaces {6, 17} pulse 0 covers slots 0 to 6, with High 6 * 833 = 4998 and Width 7
    // * 833 = 5831, and three pulses result.
    WaveSlot& s = wave.Slots[slot];
    int k = -1;
    // Starting as if in a space makes the first mark open pulse 0. Slot 0 must therefore not be in
    // `spaces`, or k would still be -1 when the width is added.
    bool inSpace = true;
    for (int j = 0; j < 32; ++j) {
        const bool space = std::find(spaces.begin(), spaces.end(), j) != spaces.end();
        if (!space && inSpace)
            s.Pulses[++k] = {0, 0};
        if (!space)
            s.Pulses[k].High += 833;
        s.Pulses[k].Width += 833;
        inSpace = space;
    }
    s.Pulses[k].Width += 30000;
    s.LastIndex = k;
}

class WavePrintLayoutTest : public ::testing::Test {
protected:
    std::vector<PrintItem> LayOut(int zoom)
    {
        // The zoom given here replaces the 200 of the initializer. The other settings stay in
        // `input`, so they carry over between layouts within one test.
        input.ZoomDivisor = zoom;
        return LayOutWavePrint(wave, table, input);
    }
    WaveBuffer wave;
    LearnTable table;
    WavePrintInput input{200, {}, 40, 4000};
};

// The scale is the microseconds per printed dot, two fifths of the zoom divisor: 200 * 2 / 5 = 80.
// For 2 that would truncate to 0, so it is held at 1. The pen narrows down to 0 at 200 and is 1
// again above that.
TEST(PrintScaleTest, ScaleAndPenWidthFollowTheZoom)
{
    struct Case { int zoom, scale, pen; };
    const Case cases[] = {{25, 10, 4}, {50, 20, 3}, {100, 40, 2}, {150, 60, 1}, {200, 80, 0},
                          {250, 100, 1}, {3000, 1200, 1}, {2, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(PrintScaleFor(c.zoom), c.scale) << c.zoom;
        EXPECT_EQ(PrintPenWidthFor(c.zoom), c.pen) << c.zoom;
    }
}

TEST_F(WavePrintLayoutTest, BlocksOfBothSlotsUnderTheirCaptions)
{
    testing::FillSlot(wave, 0, {{560, 1120}, {560, 1120}});
    testing::FillSlot(wave, 1, {{600, 1200}, {600, 1200}});
    wave.Slots[0].SlotRow = 3;
    wave.Slots[1].SlotRow = 4;
    table.SetCell(ColComments, 3, "電源");
    table.SetCell(ColResult, 3, "Tm:NEC-32A  d:01");
    const auto items = LayOut(200);

    const auto captions = OfKind(items, Kind::Caption);
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captions[0], (PrintItem{Kind::Caption, 200, 250, 200, 250, "No.3:電源 Tm:NEC-32A  d:01"}));
    EXPECT_EQ(captions[1].Text, "No.4: ");
    // The second caption lies 340 below the first: 140 from the caption down to the baseline and
    // 200 more to the next block.
    EXPECT_EQ(captions[1].Y0, 250 + 80 + 40 + 20 + 200);

    const auto lines = OfKind(items, Kind::WaveLine);
    // Each slot has one lead-in line and four lines per pulse, so lines[0] to lines[8] belong to
    // slot 0 and lines[9] opens slot 1.
    ASSERT_EQ(lines.size(), 2u * (1 + 2 * 4));
    const int base = 250 + 80 + 40 + 20;
    const std::vector<PrintItem> firstPulse(lines.begin(), lines.begin() + 5);
    EXPECT_EQ(firstPulse, (std::vector<PrintItem>{
        {Kind::WaveLine, 200, base, 250, base, ""},
        {Kind::WaveLine, 250, base, 250, base - 80, ""},
        {Kind::WaveLine, 250, base - 80, 257, base - 80, ""},
        {Kind::WaveLine, 257, base - 80, 257, base, ""},
        {Kind::WaveLine, 257, base, 264, base, ""},  // 1120 us take 14 dots
    }));
    // Positions come from the running time: 2240 us / 80 = 28 dots after x = 250.
    EXPECT_EQ(lines[8].X1, 278);
    EXPECT_EQ(lines[9].Y0, base + 200 + 80 + 40 + 20);
}

TEST_F(WavePrintLayoutTest, LoneSlotOneTakesTheFirstBlock)
{
    testing::FillSlot(wave, 1, {{600, 1200}, {600, 1200}});
    const auto items = LayOut(200);
    const auto captions = OfKind(items, Kind::Caption);
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions[0].Y0, 250);
    EXPECT_EQ(captions[0].Text, "No.0: ");  // not analysed yet: no table row
}

TEST_F(WavePrintLayoutTest, NoCaptureGivesAnEmptyPage)
{
    testing::FillSlot(wave, 0, {{560, 1120}});  // a single pulse counts as empty
    input.Controls.Eiritsu = true;
    EXPECT_TRUE(LayOut(100).empty());
}

// Pulse 0 ends at x = 264, beyond the width of 260. It is still drawn in full, and the two pulses
// after it are dropped.
TEST_F(WavePrintLayoutTest, WaveStopsAfterThePulseEndingBeyondThePage)
{
    testing::FillSlot(wave, 0, {{560, 1120}, {560, 1120}, {560, 1120}});
    input.PageWidth = 260;
    EXPECT_EQ(OfKind(LayOut(200), Kind::WaveLine).size(), 1u + 4u);
}

// At zoom 200 the scale is 80 us per dot, and the frame shows just its decoded value. The text
// stands 16 dots left of the point where a 33rd sample would fall.
TEST_F(WavePrintLayoutTest, EiritsuFrameValueWithoutSampleMarksAtCoarseScale)
{
    EiritsuFrame(wave, 0, {6, 17});
    input.Controls.Eiritsu = true;
    const auto items = LayOut(200);
    EXPECT_TRUE(OfKind(items, Kind::SampleLine).empty());
    const auto texts = OfKind(items, Kind::SampleText);
    ASSERT_EQ(texts.size(), 1u);
    const int x = (260 + 32 * 833) / 80 + 250;
    EXPECT_EQ(texts[0], (PrintItem{Kind::SampleText, x - 16, 450, x - 16, 450, "k:81"}));
}

// Samples fall at 260 + 833 * j us, which lies inside slot j. A space reads as 1, so slots 6 and
// 17 give the two ones. The 33rd text is the value of the frame.
TEST_F(WavePrintLayoutTest, EiritsuSamplesAtFineScale)
{
    EiritsuFrame(wave, 0, {6, 17});
    input.Controls.Eiritsu = true;
    const auto items = LayOut(100);
    const auto lines = OfKind(items, Kind::SampleLine);
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines[0], (PrintItem{Kind::SampleLine, 260 / 40 + 250, 310, 260 / 40 + 250, 450, ""}));
    auto texts = Texts(OfKind(items, Kind::SampleText));
    ASSERT_EQ(texts.size(), 33u);
    EXPECT_EQ(texts[5], "0");
    EXPECT_EQ(texts[6], "1");
    EXPECT_EQ(texts[17], "1");
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "1"), 2);
    EXPECT_EQ(texts[32], "k:81");
}

// The second frame is the same one that prints "k:81" on its own. Here it comes out as x and y
// because the first frame switched the mode, so the order of the slots matters.
TEST_F(WavePrintLayoutTest, XyModeStaysOnForTheNextSlot)
{
    EiritsuFrame(wave, 0, {1, 6, 7, 9, 17});
    EiritsuFrame(wave, 1, {6, 17});
    input.Controls.Eiritsu = true;
    const auto texts = OfKind(LayOut(200), Kind::SampleText);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(Texts(texts), (std::vector<std::string>{"x:81", "y:81", "x:80", "y:01"}));
    EXPECT_EQ(texts[0].Y0, 250 + 140);
    // With the samples the blocks lie 380 apart. The x text stands 140 below the top of its block
    // and the y text 200 below.
    EXPECT_EQ(texts[3].Y0, 250 + (80 + 40 + 260) + 200);
}

// The samples fall at 250, 1730, 3210, 4690 us and so on. The marks last from 0 to 2960 and from
// 4440 to 5920, so the first, second and fourth samples read 1.
TEST_F(WavePrintLayoutTest, PhilipsSamplesReadOneInTheMark)
{
    testing::FillSlot(wave, 0, {{2960, 4440}, {1480, 40000}});
    input.Controls.Philips = true;
    input.Controls.Ts = "250";
    input.Controls.Tw = "1480";
    input.Controls.Bits = "8";
    const auto items = LayOut(100);
    EXPECT_EQ(Texts(OfKind(items, Kind::SampleText)),
              (std::vector<std::string>{"1", "1", "0", "1", "0", "0", "0", "0"}));
    const auto lines = OfKind(items, Kind::SampleLine);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], (PrintItem{Kind::SampleLine, 256, 310, 256, 470, ""}));
}

// A step of 0 or less would not move the sample point forward, and "abc" is no number. In these
// cases the step is 878 us, which puts the second sample at 1128 / 40 = 28 dots after x = 250.
TEST_F(WavePrintLayoutTest, UnusableStepFallsBackToTheDefault)
{
    testing::FillSlot(wave, 1, {{2960, 4440}, {1480, 40000}});
    input.Controls.Serial = true;
    input.Controls.Ts = "250";
    input.Controls.Bits = "8";
    for (const char* tw : {"0", "-5", "abc"}) {
        input.Controls.Tw = tw;
        const auto lines = OfKind(LayOut(100), Kind::SampleLine);
        ASSERT_GE(lines.size(), 2u) << tw;
        EXPECT_EQ(lines[1].X0, (250 + 878) / 40 + 250) << tw;
        EXPECT_EQ(lines[1].Y0, 250 + 60) << tw;  // a lone slot 1 is printed in the first block
    }
}

}  // namespace
}  // namespace qmx5

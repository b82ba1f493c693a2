/*
 * Checks the step from the raw text of the learning boxes to the numbers in use, and back to the
 * text that shows those numbers. A capture case sends the same controls through CaptureValuesFrom
 * and UsedTextsFor, so the value and its shown text are tested as a pair. A decoder case goes
 * through UsedTextsFor alone and varies the mode flags too. The two parameterised suites share no
 * state, so a row can be added to either without touching the other.
 */
#include "learning/used_values.h"

#include <gtest/gtest.h>

namespace qmx5 {
namespace {

struct CaptureCase {
    const char* hrange;
    const char* wrange;
    const char* ltime;
    // LearnTime is in microseconds while the box holds milliseconds: "500" is used as 500000, and
    // shownL is the used value divided by 1000. The saturated 2147483647 therefore shows as
    // 2147483, with the remainder cut off.
    CaptureValues used;
    const char* shownH;
    const char* shownW;
    const char* shownL;
};

class CaptureBoxes : public ::testing::TestWithParam<CaptureCase> {};

TEST_P(CaptureBoxes, TextsGiveTheValuesUsedAndTheirTexts)
{
    const CaptureCase& c = GetParam();
    LearningState controls;
    controls.edtHrange = c.hrange;
    controls.edtWrange = c.wrange;
    controls.edtLtime = c.ltime;
    const CaptureValues used = CaptureValuesFrom(controls);
    EXPECT_EQ(used.HighRange, c.used.HighRange);
    EXPECT_EQ(used.WidthRange, c.used.WidthRange);
    EXPECT_EQ(used.LearnTime, c.used.LearnTime);
    const UsedTexts texts = UsedTextsFor(controls, DecoderControls{});
    EXPECT_EQ(texts.edtHrange, c.shownH);
    EXPECT_EQ(texts.edtWrange, c.shownW);
    EXPECT_EQ(texts.edtLtime, c.shownL);
}

INSTANTIATE_TEST_SUITE_P(
    UsedValues, CaptureBoxes,
    ::testing::Values(CaptureCase{"20", "15", "500", {20, 15, 500000}, "20", "15", "500"},
                      // Not numbers: the capture takes 10, 10 and 500 ms.
                      CaptureCase{"x", "", "1.5", {10, 10, 500000}, "10", "10", "500"},
                      CaptureCase{"12a", "abc", "ms", {10, 10, 500000}, "10", "10", "500"},
                      // Blanks before a number and a sign are accepted; the box shows the bare number.
                      CaptureCase{" 25", "+7", " 300", {25, 7, 300000}, "25", "7", "300"},
                      CaptureCase{"-3", "0", "-2", {-3, 0, -2000}, "-3", "0", "-2"},
                      // Too large for the microsecond field: it saturates.
                      CaptureCase{"20", "15", "3000000", {20, 15, 2147483647}, "20", "15", "2147483"},
                      // Beyond 32 bits the text is no integer at all.
                      CaptureCase{"99999999999", "15", "99999999999", {10, 15, 500000}, "10", "15", "500"}));

struct DecoderCase {
    const char* name;
    bool philips;
    bool serial;
    const char* ts;
    const char* tw;
    const char* bits;
    const char* sbit;
    // An empty optional means the mode does not read that box, which is not the same as an empty
    // text. Philips rows expect no shownSBit even when "8" is typed.
    std::optional<std::string> shownTs, shownTw, shownBits, shownSBit;
};

class DecoderBoxes : public ::testing::TestWithParam<DecoderCase> {};

TEST_P(DecoderBoxes, ListsShowTheValuesTheModeReads)
{
    const DecoderCase& c = GetParam();
    DecoderControls decoder;
    decoder.Philips = c.philips;
    decoder.Serial = c.serial;
    decoder.Ts = c.ts;
    decoder.Tw = c.tw;
    decoder.Bits = c.bits;
    decoder.SBit = c.sbit;
    const UsedTexts texts = UsedTextsFor(LearningState{}, decoder);
    EXPECT_EQ(texts.cmbTs, c.shownTs);
    EXPECT_EQ(texts.cmbTw, c.shownTw);
    EXPECT_EQ(texts.cmbBt, c.shownBits);
    EXPECT_EQ(texts.cmbSBit, c.shownSBit);
}

// The capture ranges keep 0 and -3, but the serial decoder replaces such numbers: "0" for Tw gives
// 1480 and "-5" for Bits gives 54. The defaults depend on the mode: "abc" for Ts becomes 250 in
// serial and 450 in Philips.
INSTANTIATE_TEST_SUITE_P(
    UsedValues, DecoderBoxes,
    ::testing::Values(
        DecoderCase{"NoModeReadsNothing", false, false, "x", "y", "z", "w", {}, {}, {}, {}},
        DecoderCase{"SerialAsTyped", false, true, "300", "830", "16", "4", "300", "830", "16", "4"},
        DecoderCase{"SerialDefaults", false, true, "abc", "0", "-5", "", "250", "1480", "54", "3"},
        DecoderCase{"PhilipsDefaults", true, false, "abc", "", "x", "q", "450", "878", "32", {}},
        DecoderCase{"PhilipsAsTyped", true, false, " 400", "900", "24", "8", "400", "900", "24", {}}),
    [](const ::testing::TestParamInfo<DecoderCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qmx5

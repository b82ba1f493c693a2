// The mode check boxes, the combo boxes and the values read from them.
#include <gtest/gtest.h>

#include "decode/decode_controls.h"

namespace qmx5 {
namespace {

TEST(ComboValue, ReadsDecimalIntegersAndFallsBackOtherwise)
{
    // The second argument is the fallback. Leading spaces and a plus sign are accepted, but
    // anything after the digits rejects the whole text. Values below 1 and values too large for an
    // int fall back too.
    EXPECT_EQ(ComboValue("1480", 7), 1480);
    EXPECT_EQ(ComboValue("  250", 7), 250);
    EXPECT_EQ(ComboValue("+12", 7), 12);
    EXPECT_EQ(ComboValue("1", 7), 1);
    EXPECT_EQ(ComboValue("0", 7), 7);
    EXPECT_EQ(ComboValue("-5", 7), 7);
    EXPECT_EQ(ComboValue("12ab", 7), 7);
    EXPECT_EQ(ComboValue("250 ", 7), 7);
    EXPECT_EQ(ComboValue("", 7), 7);
    EXPECT_EQ(ComboValue("99999999999", 7), 7);
}

TEST(TimesliceSettings, EachModeHasItsOwnDefaults)
{
    // Four texts that are unusable in different ways: no number, zero, negative and empty. The
    // same controls then give 450 and 878 for Philips but 250 and 1480 for Serial, so the fallback
    // belongs to the mode.
    DecoderControls typed;
    typed.Ts = "a";
    typed.Tw = "0";
    typed.Bits = "-1";
    typed.SBit = "";
    const TimesliceSettings philips = PhilipsSettings(typed);
    EXPECT_EQ(philips.FirstSample, 450);
    EXPECT_EQ(philips.Step, 878);
    EXPECT_EQ(philips.FrameSamples, 32);
    const TimesliceSettings serial = SerialSettings(typed);
    EXPECT_EQ(serial.FirstSample, 250);
    EXPECT_EQ(serial.Step, 1480);
    EXPECT_EQ(serial.FrameSamples, 54);
    EXPECT_EQ(serial.SymbolBits, 3);
    // Takes no controls, so the typed texts cannot change these values.
    const TimesliceSettings eiritsu = EiritsuSettings();
    EXPECT_EQ(eiritsu.FirstSample, 260);
    EXPECT_EQ(eiritsu.Step, 833);
    EXPECT_EQ(eiritsu.FrameSamples, 32);

    const TimesliceSettings given = SerialSettings(DecoderControls{});  // the initial texts
    EXPECT_EQ(given.FirstSample, 250);
    EXPECT_EQ(given.Step, 1480);
    EXPECT_EQ(given.FrameSamples, 54);
    EXPECT_EQ(given.SymbolBits, 3);
}

// A snapshot of the three mode boxes and the two visibility flags. It is filled by position, so
// reordering the members silently changes the meaning of every literal in the cases below.
struct Panel {
    bool eiritsu, philips, serial, timing, sBit;
};

// Starts from fresh controls and applies the clicks in order, so a case depends on nothing but its
// own list.
Panel After(std::initializer_list<std::pair<DecoderMode, bool>> clicks)
{
    DecoderControls controls;
    DecoderPanel panel;
    for (const auto& [mode, checked] : clicks)
        SetDecoderMode(controls, panel, mode, checked);
    return {controls.Eiritsu, controls.Philips, controls.Serial, panel.Timing, panel.SBit};
}

// Compares member by member so that a failure names the flag that differs.
void ExpectPanel(const Panel& got, const Panel& want)
{
    EXPECT_EQ(got.eiritsu, want.eiritsu);
    EXPECT_EQ(got.philips, want.philips);
    EXPECT_EQ(got.serial, want.serial);
    EXPECT_EQ(got.timing, want.timing);
    EXPECT_EQ(got.sBit, want.sBit);
}

TEST(DecoderModes, ExcludeOneAnother)
{
    using M = DecoderMode;
    // Philips turns on the timing flag, Serial both flags and Eiritsu neither. In the two-click
    // cases the later mode must clear the earlier box and also set the flags anew.
    ExpectPanel(After({{M::Philips, true}}), {false, true, false, true, false});
    ExpectPanel(After({{M::Serial, true}}), {false, false, true, true, true});
    ExpectPanel(After({{M::Eiritsu, true}}), {true, false, false, false, false});
    ExpectPanel(After({{M::Philips, true}, {M::Serial, true}}), {false, false, true, true, true});
    ExpectPanel(After({{M::Serial, true}, {M::Philips, true}}), {false, true, false, true, false});
    ExpectPanel(After({{M::Serial, true}, {M::Eiritsu, true}}), {true, false, false, false, false});
    ExpectPanel(After({{M::Eiritsu, true}, {M::Philips, true}}), {false, true, false, true, false});
    ExpectPanel(After({{M::Philips, true}, {M::Philips, false}}), {false, false, false, false, false});
    ExpectPanel(After({{M::Serial, true}, {M::Serial, false}}), {false, false, false, false, false});
    // Clearing Eiritsu runs nothing: the boxes were hidden and stay so.
    ExpectPanel(After({{M::Eiritsu, true}, {M::Eiritsu, false}}), {false, false, false, false, false});
    // Setting a box to the state it has is no click.
    ExpectPanel(After({{M::Serial, true}, {M::Philips, false}}), {false, false, true, true, true});
}

TEST(ComboKeyPress, EnterAddsTheTypedValueOnce)
{
    DecoderCombos combos;
    DecoderControls controls;
    controls.Ts = "500";
    // A key other than Enter leaves the list alone, even with a new value typed.
    EXPECT_FALSE(cmbTsKeyPress(combos, controls, 'x'));
    EXPECT_TRUE(cmbTsKeyPress(combos, controls, kEnterKey));
    // The first Enter has already put 500 in the list, so this one finds it there and adds
    // nothing.
    EXPECT_FALSE(cmbTsKeyPress(combos, controls, kEnterKey));
    EXPECT_EQ(combos.Ts, (std::vector<std::string>{"250", "300", "400", "500"}));

    controls.Tw = "830";  // already an item
    EXPECT_FALSE(cmbTwKeyPress(combos, controls, kEnterKey));
    controls.Tw = "878";
    EXPECT_TRUE(cmbTwKeyPress(combos, controls, kEnterKey));
    EXPECT_EQ(combos.Tw, (std::vector<std::string>{"1480", "830", "2100", "878"}));
    // Still four: adding to the Tw list must not touch the Ts list.
    EXPECT_EQ(combos.Ts.size(), 4u);
}

TEST(ComboKeyPress, RefusesValuesBelowOneAndTextsThatAreNoNumber)
{
    DecoderCombos combos;
    DecoderControls controls;
    for (const char* text : {"0", "-100", "fast", ""}) {
        controls.Tw = text;
        EXPECT_FALSE(cmbTwKeyPress(combos, controls, kEnterKey)) << text;
    }
    // The three initial items are still the whole list after four refused texts.
    EXPECT_EQ(combos.Tw.size(), 3u);
}

}  // namespace
}  // namespace qmx5

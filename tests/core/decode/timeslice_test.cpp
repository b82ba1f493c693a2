// The sampler, the frame alignment and the three time-sliced decoders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/decode/decode_fixture.h"
#include "decode/recognition.h"
#include "decode/timeslice_sampler.h"

namespace qmx5 {
namespace {

using test::MakePulses;
using test::PulsesFromLevels;
using test::RecordingSink;

std::vector<bool> Levels(const std::string& text)
{
    std::vector<bool> levels;
    for (const char c : text)
        levels.push_back(c == '1');
    return levels;
}

TEST(Sampler, TellsMarkFromSpaceAlongThePulses)
{
    // Pulse 0 spans 0..300 with its mark up to 100; pulse 1 spans 300..700, mark up to 500.
    const WaveBuffer wave = MakePulses({{100, 300}, {200, 400}});
    Sampler sampler(wave.Slots[0]);
    EXPECT_EQ(sampler.Sample(50), true);
    EXPECT_EQ(sampler.Sample(100), false);  // the mark ends before 100
    EXPECT_EQ(sampler.Sample(300), false);  // still pulse 0: it moves on only past its end
    EXPECT_EQ(sampler.Sample(301), true);
    EXPECT_EQ(sampler.Sample(600), false);
    EXPECT_EQ(sampler.Sample(701), std::nullopt);  // no pulse after the last one
}

TEST(Sampler, MovesOnByAtMostOnePulsePerSample)
{
    const WaveBuffer wave = MakePulses({{100, 200}, {100, 200}, {100, 200}});
    Sampler sampler(wave.Slots[0]);
    // 450 lies in the mark of pulse 2, but the sampler only reaches pulse 1,
    // whose space it reads.
    EXPECT_EQ(sampler.Sample(450), false);
    EXPECT_EQ(sampler.Sample(450), true);
}

TEST(Sampler, FrameAlignmentFindsTheFirstPulseStartingAtOrAfterT)
{
    const WaveBuffer wave = MakePulses({{100, 300}, {100, 400}, {100, 500}});
    Sampler sampler(wave.Slots[0]);
    EXPECT_EQ(sampler.AlignFrame(350), 700);
    EXPECT_EQ(sampler.FramePulse(), 2);
    EXPECT_EQ(sampler.AlignFrame(700), 700);  // a pulse starting at t is the one
    EXPECT_EQ(sampler.FramePulse(), 2);
    EXPECT_EQ(sampler.AlignFrame(5000), 1200);  // runs out after the last pulse
    EXPECT_EQ(sampler.FramePulse(), 3);
}

// Frames of 900-microsecond units each followed by a gap, sampled in the
// middle of each unit (Ts 450, Tw 900).
std::vector<Pulse> Frames(const std::vector<std::string>& frames, const std::string& gap = "00000")
{
    std::string levels;
    for (const std::string& frame : frames)
        levels += frame + gap;
    return PulsesFromLevels(Levels(levels), 900);
}

DecoderControls Philips(const std::string& bits)
{
    DecoderControls controls;
    controls.Philips = true;
    controls.Ts = "450";
    controls.Tw = "900";
    controls.Bits = bits;
    return controls;
}

TEST(DecodePhilips, RepeatedFramesCountOnce)
{
    const std::string a = "1011001110001011";
    const std::string b = "1100000011111111";
    WaveBuffer wave = MakePulses(Frames({a, a, a, b}), 1);
    RecordingSink sink;
    DecodePhilips(wave, Philips("16"), sink);
    ASSERT_EQ(sink.results.size(), 1u);
    EXPECT_EQ(sink.results[0].first, 1);
    EXPECT_EQ(sink.results[0].second, "Philips d:CD D1 03 FF");
}

TEST(DecodePhilips, FramesLongerThan32SamplesWrapAndSignExtend)
{
    // 40 samples: sample 32 lands on bit 0 again; the fifth byte repeats the sign.
    const std::string frame = "1000000000000000000000000000000110000000";
    WaveBuffer wave = MakePulses(Frames({frame}));
    RecordingSink sink;
    DecodePhilips(wave, Philips("40"), sink);
    EXPECT_EQ(sink.Result(), "Philips d:01 00 00 80 FF");
}

TEST(DecodePhilips, EmptyAndShortCaptures)
{
    RecordingSink sink;
    WaveBuffer empty = MakePulses({{560, 1120}});
    DecodePhilips(empty, Philips("16"), sink);
    EXPECT_TRUE(sink.results.empty());

    WaveBuffer shortCapture = MakePulses({{560, 1120}, {560, 1120}});
    DecodePhilips(shortCapture, Philips("16"), sink);
    EXPECT_EQ(sink.Result(), "Philips d:");
}

TEST(DecodePhilips, OnlyWhenItsBoxIsChecked)
{
    WaveBuffer wave = MakePulses(Frames({"1011001110001011"}));
    DecoderControls controls = Philips("16");
    controls.Philips = false;
    RecordingSink sink;
    DecodePhilips(wave, controls, sink);
    EXPECT_TRUE(sink.results.empty());
}

TEST(DecodePhilips, ValuesBelowOneFallBackToTheDefaults)
{
    // Ts, Tw and Bits read as 450, 878 and 32: the decode ends and writes
    // four bytes per frame.
    WaveBuffer wave = MakePulses(Frames({"10101010101010101010101010101010"}));
    DecoderControls controls = Philips("0");
    controls.Tw = "-5";
    controls.Ts = "x";
    RecordingSink sink;
    DecodePhilips(wave, controls, sink);
    EXPECT_EQ(sink.Result().size(), std::string("Philips d:55 55 55 55").size());
}

DecoderControls Serial(const std::string& symbolBits)
{
    DecoderControls controls;
    controls.Serial = true;
    controls.Ts = "450";
    controls.Tw = "900";
    controls.Bits = "54";
    controls.SBit = symbolBits;
    return controls;
}

TEST(DecodeSerial, ThreeBitSymbolsPutSixSamplesInEachByte)
{
    std::string levels;
    for (int i = 0; i < 9; ++i)
        levels += "110101";
    WaveBuffer wave = MakePulses(PulsesFromLevels(Levels(levels + "0000"), 900));
    RecordingSink sink;
    DecodeSerial(wave, Serial("3"), sink);
    EXPECT_EQ(sink.Result(), "Serial(3bit) d:53 53 53 53 53 53 53 53 53");
}

TEST(DecodeSerial, FourBitSymbolsPutEightSamplesInEveryByte)
{
    std::string levels;
    for (int i = 0; i < 9; ++i)
        levels += "110101";
    WaveBuffer wave = MakePulses(PulsesFromLevels(Levels(levels + "0000"), 900));
    RecordingSink sink;
    DecodeSerial(wave, Serial("4"), sink);
    EXPECT_EQ(sink.Result(), "Serial(4bit) d:EB BA AE EB BA AE");
}

TEST(DecodeSerial, EmptyAndShortCaptures)
{
    RecordingSink sink;
    WaveBuffer empty = MakePulses({{560, 1120}});
    DecodeSerial(empty, Serial("3"), sink);
    EXPECT_TRUE(sink.results.empty());

    WaveBuffer shortCapture = MakePulses({{900, 1800}, {900, 1800}});
    DecodeSerial(shortCapture, Serial("8"), sink);
    EXPECT_EQ(sink.Result(), "Serial(8bit) d:");
}

TEST(DecodeSerial, ValuesBelowOneFallBackToTheDefaults)
{
    WaveBuffer wave = MakePulses({{900, 1800}, {900, 1800}});
    DecoderControls controls = Serial("0");
    controls.Tw = "0";
    controls.Bits = "-3";
    RecordingSink sink;
    DecodeSerial(wave, controls, sink);
    EXPECT_EQ(sink.Result(), "Serial(3bit) d:");
}

// Eiritsu slots are 833 microseconds from 260 on: unit 833 puts sample j in unit j.
std::vector<Pulse> EiritsuFrames(const std::vector<std::string>& frames)
{
    std::string levels;
    for (const std::string& frame : frames)
        levels += frame + "0000";
    return PulsesFromLevels(Levels(levels), 833);
}

// 32 slots, all marks except the spaces at the given slots.
std::string Slots(std::initializer_list<int> spaces)
{
    std::string frame(32, '1');
    for (const int slot : spaces)
        frame[slot] = '0';
    return frame;
}

DecoderControls Eiritsu()
{
    DecoderControls controls;
    controls.Eiritsu = true;
    return controls;
}

TEST(DecodeEiritsu, KbFramesGiveTheFirstAndAnotherValue)
{
    WaveBuffer wave = MakePulses(EiritsuFrames({Slots({6, 10, 13, 14}), Slots({6, 10, 13, 14}), Slots({16, 17})}));
    RecordingSink sink;
    DecodeEiritsu(wave, Eiritsu(), sink);
    EXPECT_EQ(sink.Result(), "IndexKB  m:35 b:C0");
}

TEST(DecodeEiritsu, KbWithoutAnotherValue)
{
    WaveBuffer wave = MakePulses(EiritsuFrames({Slots({7, 11, 20}), Slots({7, 11, 20})}));
    RecordingSink sink;
    DecodeEiritsu(wave, Eiritsu(), sink);
    EXPECT_EQ(sink.Result(), "IndexKB  m:0A b:--");
}

TEST(DecodeEiritsu, ASpaceInSlotOneMakesMsFramesForTheRestOfTheDecode)
{
    // Frame 2 has a mark in slot 1, but the MS flag stays on.
    WaveBuffer wave = MakePulses(EiritsuFrames({Slots({1, 3, 9, 17, 18, 25, 31}), Slots({3, 10, 17, 18, 25, 31})}));
    RecordingSink sink;
    DecodeEiritsu(wave, Eiritsu(), sink);
    EXPECT_EQ(sink.Result(), "IndexMS  m:0A02 0682 b:0804 0682");
}

TEST(DecodeEiritsu, EmptyAndShortCaptures)
{
    RecordingSink sink;
    WaveBuffer empty = MakePulses({{560, 1120}});
    DecodeEiritsu(empty, Eiritsu(), sink);
    EXPECT_TRUE(sink.results.empty());

    WaveBuffer shortCapture = MakePulses({{1666, 2500}, {1666, 2500}});
    DecodeEiritsu(shortCapture, Eiritsu(), sink);
    EXPECT_EQ(sink.Result(), "IndexKB  m:00 b:--");
}

}  // namespace
}  // namespace qmx5

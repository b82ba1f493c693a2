// The analysis of a learned slot: the slot's pulses up to LastIndex, the
// carrier from the Carry cell, the expert log line.
#include <gtest/gtest.h>

#include "protocol/slot_protocol.h"
#include "protocol_signal.h"

namespace qmx5 {
namespace {

// NEC2 frames (D=170, S=85, F=28) twice, the form Pioneer sends at 40 kHz.
WaveBuffer TwoNecFrames(int slot)
{
    test::Signal s(564);
    for (int i = 0; i < 2; ++i)
        s.Put({16, -8}).Bits(0xE31C55AA, 32, {1, -1}, {1, -3}).Put({1}).Gap(40000);
    const std::vector<Pulse> pulses = s.Pulses(0.05);
    WaveBuffer wave;
    wave.CurrentSlot = slot;
    std::copy(pulses.begin(), pulses.end(), wave.Slots[slot].Pulses.begin());
    wave.Slots[slot].LastIndex = static_cast<std::int32_t>(pulses.size()) - 1;
    return wave;
}

TEST(SlotProtocol, ReadsTheSlotUpToItsLastIndexWithTheCarrierOfTheCarryCell)
{
    const WaveBuffer wave = TwoNecFrames(1);
    EXPECT_EQ(ProtocolLogLine(AnalyzeCurrentSlot(wave, "38.0kHz")), "Protocol: NEC2 D=170 F=28");
    EXPECT_EQ(ProtocolLogLine(AnalyzeCurrentSlot(wave, "40.0kHz")), "Protocol: Pioneer D=170 F=28");
    EXPECT_EQ(ProtocolLogLine(AnalyzeSlot(wave.Slots[0], "38.0kHz")), "Protocol: -");

    // Only the first frame counts when LastIndex ends there.
    WaveBuffer first = wave;
    first.Slots[1].LastIndex = 33;
    EXPECT_EQ(ProtocolText(AnalyzeCurrentSlot(first, "")), "NEC D=170 F=28");

    WaveBuffer none = wave;
    none.CurrentSlot = 2;
    EXPECT_EQ(ProtocolText(AnalyzeCurrentSlot(none, "38.0kHz")), "-");
}

TEST(SlotProtocol, TheExpertLogNamesTheRunnerUp)
{
    // JVC frames without the leader: JVC's second half the closest fit;
    // Mitsubishi's bits are 12% longer, within what receivers do.
    test::Signal s(527);
    for (int i = 0; i < 3; ++i)
        s.Bits(3, 8, {1, -1}, {1, -3}).Bits(23, 8, {1, -1}, {1, -3}).Put({1}).Gap(37000);
    const std::vector<Pulse> pulses = s.Pulses(0.05);
    WaveSlot slot;
    std::copy(pulses.begin(), pulses.end(), slot.Pulses.begin());
    slot.LastIndex = static_cast<std::int32_t>(pulses.size()) - 1;
    EXPECT_EQ(ProtocolLogLine(AnalyzeSlotFully(slot, "38.0kHz")), "Protocol: JVC{2} D=3 F=23 (also: Mitsubishi D=3 F=23)");
    EXPECT_EQ(ProtocolLogLine(AnalyzeSlotFully(WaveSlot{}, "38.0kHz")), "Protocol: -");
}

TEST(SlotProtocol, CarrierOfTheCarryCell)
{
    EXPECT_DOUBLE_EQ(CarrierFromCell("38.0kHz"), 38000);
    EXPECT_DOUBLE_EQ(CarrierFromCell("36.7kHz"), 36700);
    EXPECT_DOUBLE_EQ(CarrierFromCell(""), 0);
    EXPECT_DOUBLE_EQ(CarrierFromCell("38.0"), 0);
}

}  // namespace
}  // namespace qmx5

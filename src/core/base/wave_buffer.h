#pragma once
// The two capture slots and the learning result of the capture in progress.
#include <array>
#include <cstdint>

namespace qmx5 {

struct Pulse {
    std::int32_t High = 0;   // mark time, microseconds
    std::int32_t Width = 0;  // whole period (mark + space), microseconds
};

struct MatchWindow {
    std::int32_t HighMin = 0, HighMax = 0, WidthMin = 0, WidthMax = 0;
};

constexpr int kSlotPulses = 512;  // pulses a slot can hold
constexpr int kPatterns = 16;

struct WaveSlot {
    std::array<Pulse, kSlotPulses + 1> Pulses{};
    std::array<std::int32_t, kSlotPulses + 1> Symbols{};
    std::int32_t LastIndex = 0;
    std::array<Pulse, kPatterns> Patterns{};
    std::int32_t PatternCount = 0;
    std::int32_t SlotRow = 0;
    std::int32_t Carrier = 0;  // of this capture's summary line, 0.1 kHz
};

struct WaveBuffer {
    std::array<WaveSlot, 2> Slots{};
    std::array<MatchWindow, kPatterns> MatchWindows{};
    std::int32_t WidthSum = 0;
    std::int32_t CurrentSlot = 2;  // 2: no capture started since start-up or the last clear
    std::int32_t RepeatStart = 0;
    std::int32_t DataEnd = 0;      // non-zero closes the intake
    std::int32_t RepeatCount = 0;
};

}  // namespace qmx5

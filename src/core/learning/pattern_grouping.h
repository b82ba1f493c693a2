#pragma once
// Grouping the pulses of a capture into at most 16 pulse patterns, so that
// every pulse becomes a symbol: the index of its pattern.
#include <cstdint>

#include "base/wave_buffer.h"

namespace qmx5 {

// The symbol of a pulse that found no pattern and no free entry.
constexpr std::int32_t kNoPatternSymbol = kPatterns;

struct GroupingRanges {
    std::int32_t HighRange = 20;   // percent
    std::int32_t WidthRange = 15;  // percent
};

// Forgets the patterns of `slot` before a new capture.
void ResetPatterns(WaveBuffer& wave, int slot);

// Finds or founds the pattern of pulse (high, width) in `slot` and returns
// its symbol. A matching pattern is blended with the pulse (the newest pulse
// weighs one half) and its tolerance window recomputed.
std::int32_t GroupPulse(WaveBuffer& wave, int slot, Pulse pulse, GroupingRanges ranges);

}  // namespace qmx5

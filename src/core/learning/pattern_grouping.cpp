#include "learning/pattern_grouping.h"

#include <algorithm>
#include <limits>

namespace qmx5 {
namespace {

// value x (100 + percent) / 100, truncating; 64-bit and saturated because
// the percentages come from edit boxes and may be anything the user typed.
std::int32_t Scale(std::int32_t value, std::int64_t percent)
{
    const std::int64_t scaled = std::int64_t{value} * (100 + percent) / 100;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        scaled, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

bool Matches(const MatchWindow& window, Pulse pulse)
{
    return window.HighMin < pulse.High && pulse.High < window.HighMax
        && window.WidthMin < pulse.Width && pulse.Width < window.WidthMax;
}

}  // namespace

void ResetPatterns(WaveBuffer& wave, int slot)
{
    WaveSlot& s = wave.Slots[slot];
    s.Patterns.fill(Pulse{});
    s.PatternCount = 0;
}

std::int32_t GroupPulse(WaveBuffer& wave, int slot, Pulse pulse, GroupingRanges ranges)
{
    WaveSlot& s = wave.Slots[slot];
    const int known = std::min(s.PatternCount, kPatterns);
    int i = 0;
    while (i < known && !Matches(wave.MatchWindows[i], pulse))
        ++i;

    Pulse rounded{pulse.High / 10 * 10, pulse.Width / 10 * 10};
    if (i < known) {
        rounded.High = static_cast<std::int32_t>((std::int64_t{rounded.High} + s.Patterns[i].High) / 2);
        rounded.Width = static_cast<std::int32_t>((std::int64_t{rounded.Width} + s.Patterns[i].Width) / 2);
    }
    if (i < kPatterns) {
        s.Patterns[i] = rounded;
        const std::int64_t high = ranges.HighRange;
        const std::int64_t width = ranges.WidthRange;
        wave.MatchWindows[i] = {Scale(rounded.High, -high), Scale(rounded.High, high),
                                Scale(rounded.Width, -width), Scale(rounded.Width, width)};
    }
    if (i == known)
        ++s.PatternCount;
    return i;
}

}  // namespace qmx5

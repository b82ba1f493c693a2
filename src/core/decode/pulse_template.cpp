/*
 * Turns nominal pulse times into tolerance bounds and checks a capture's first patterns against
 * them. Both functions must be given the same format number, because formats 8 and 29 have rules
 * of their own. The loaded template also decides, through HasLeader and PulseDistance, which
 * patterns are compared and by which time.
 */
#include "decode/pulse_template.h"

#include <array>

namespace qmx5 {
namespace {

struct TimingRow {
    std::int32_t LH, LW, H0, W0, H1, W1;  // microseconds; no leader: LH = LW = 0
};

// Indexed by format number; numbers 10, 12 to 17 and 19 to 22 have no timing.
constexpr std::array<TimingRow, kPulseFormats> kTimings{{
    {2300, 2860, 600, 1160, 1220, 1780},   // 0
    {3400, 5100, 500, 850, 500, 1700},     // 1
    {3400, 6600, 900, 1680, 900, 3340},    // 2
    {9000, 13500, 560, 1125, 560, 2250},   // 3
    {3000, 6000, 600, 2400, 1800, 2400},   // 4
    {8400, 12400, 560, 1040, 560, 2120},   // 5
    {0, 0, 300, 1220, 300, 2440},          // 6
    {0, 0, 560, 1040, 560, 2120},          // 7
    {0, 0, 300, 1060, 300, 2000},          // 8
    {0, 0, 450, 1600, 1300, 1600},         // 9
    {},                                    // 10
    {4300, 8600, 440, 1100, 440, 2200},    // 11
    {}, {}, {}, {}, {}, {},                // 12 to 17
    {5100, 7200, 450, 1050, 450, 2100},    // 18
    {}, {}, {}, {},                        // 19 to 22
    {6000, 9000, 600, 2400, 1800, 2400},   // 23
    {4500, 9000, 560, 1125, 560, 2250},    // 24
    {0, 0, 300, 1060, 300, 2000},          // 25
    {8000, 11900, 560, 1000, 560, 2000},   // 26
    {8400, 12700, 527, 1100, 527, 2100},   // 27
    {2000, 4000, 520, 1000, 520, 1500},    // 28
    {8000, 12000, 500, 1000, 500, 2000},   // 29
}};

constexpr int kWideMarkFormat = 8;  // its bit marks scatter more

TimeBounds Around(std::int32_t reference, int lowTenths, int highTenths)
{
    // Multiplying before dividing keeps the tenths in integer arithmetic: 2300 with 9 and 12 gives
    // 2070 to 2760.
    return {reference * lowTenths / 10, reference * highTenths / 10};
}

bool Within(const Pulse& pattern, const TimeBounds& high, const TimeBounds& width)
{
    return high.Holds(pattern.High) && width.Holds(pattern.Width);
}

}  // namespace

TimingTemplate LoadTimingTemplate(int n)
{
    if (n < 0 || n >= kPulseFormats)
        return {};
    // A row without timing yields bounds of 0 to 0, which only a pattern with zero High and zero
    // Width can meet.
    const TimingRow& row = kTimings[n];
    // Format 8 accepts marks of 180 to 480 around 300, where format 25, with the same reference
    // times, accepts 240 to 360.
    const int markLow = n == kWideMarkFormat ? 6 : 8;
    const int markHigh = n == kWideMarkFormat ? 16 : 12;
    TimingTemplate timing;
    timing.LeaderHigh = Around(row.LH, 9, 12);
    timing.LeaderWidth = Around(row.LW, 9, 12);
    timing.High0 = Around(row.H0, markLow, markHigh);
    timing.Width0 = Around(row.W0, 8, 12);
    timing.High1 = Around(row.H1, markLow, markHigh);
    timing.Width1 = Around(row.W1, 8, 12);
    return timing;
}

bool MatchTimingTemplate(int n, const TimingTemplate& timing, const WaveSlot& slot)
{
    const auto& p = slot.Patterns;
    int k = 0;
    if (timing.HasLeader()) {
        if (!Within(p[0], timing.LeaderHigh, timing.LeaderWidth))
            return false;
        k = 1;
    }
    // The longer pattern is taken as bit 1, and on a tie the first one; ChooseBitRoles breaks ties
    // the same way, so the two must stay in step. For format 3, widths of 2250 at p[1] and 1125 at
    // p[2] give one = 1 and zero = 2.
    const bool firstLonger = timing.PulseDistance() ? p[k].Width >= p[k + 1].Width
                                                    : p[k].High >= p[k + 1].High;
    int zero = firstLonger ? k + 1 : k;
    const int one = firstLonger ? k : k + 1;
    // Format 29 takes its bit 0 from the pattern after the leader and does
    // not look at the bit-1 pattern at all.
    if (n == 29)
        zero = 1;
    if (!Within(p[zero], timing.High0, timing.Width0))
        return false;
    if (n == 29)
        return true;
    return Within(p[one], timing.High1, timing.Width1);
}

}  // namespace qmx5

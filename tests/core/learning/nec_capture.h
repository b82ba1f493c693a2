#pragma once
// NEC remote-control frames with the format's real timing, for the learning
// tests.
#include <cstdint>
#include <vector>

#include "base/wave_buffer.h"

namespace qmx5::testing {

inline constexpr Pulse kNecLeader{9000, 13500};
inline constexpr Pulse kNecZero{560, 1125};
inline constexpr Pulse kNecOne{560, 2250};
inline constexpr Pulse kNecRepeatLeader{9000, 11250};
inline constexpr std::int32_t kNecPeriod = 108000;  // frame to frame

// Leader, 32 bits of the four bytes (least significant bit first) and the
// stop mark, whose width runs to `stopWidth` (0: on to the next frame).
inline std::vector<Pulse> NecFrame(std::uint32_t bytes = 0x40BF12ED, std::int32_t stopWidth = 0)
{
    std::vector<Pulse> frame{kNecLeader};
    std::int32_t time = kNecLeader.Width;
    for (int byte = 3; byte >= 0; --byte) {
        for (int bit = 0; bit < 8; ++bit) {
            const Pulse pulse = (bytes >> (8 * byte + bit)) & 1 ? kNecOne : kNecZero;
            frame.push_back(pulse);
            time += pulse.Width;
        }
    }
    frame.push_back({560, stopWidth != 0 ? stopWidth : kNecPeriod - time});
    return frame;
}

// A frame followed by `repeats` repeat codes (patterns 4 and 5).
inline std::vector<Pulse> NecWithRepeats(int repeats)
{
    std::vector<Pulse> pulses = NecFrame();
    for (int i = 0; i < repeats; ++i) {
        pulses.push_back(kNecRepeatLeader);
        pulses.push_back({560, kNecPeriod - kNecRepeatLeader.Width});
    }
    return pulses;
}

inline std::vector<Pulse> Frames(int count, std::int32_t lastStopWidth = 0)
{
    std::vector<Pulse> pulses;
    for (int i = 0; i < count; ++i) {
        const std::vector<Pulse> frame = NecFrame(0x40BF12ED, i + 1 == count ? lastStopWidth : 0);
        pulses.insert(pulses.end(), frame.begin(), frame.end());
    }
    return pulses;
}

}  // namespace qmx5::testing

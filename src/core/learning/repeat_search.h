#pragma once
// The search for the repeating part of a capture's symbol sequence.
#include <array>
#include <cstdint>

#include "learning/wave_buffer.h"

namespace qmx5 {

struct RepeatSearch {
    std::int32_t Start = 0;   // index of the first symbol of the repeating part
    std::int32_t Period = 1;  // its length in symbols
    std::int32_t Count = 0;   // repetitions that run on to the end; 0: none found
};

// From start 0 on, the first start from which some period keeps repeating up
// to the end of the compared symbols; only symbols below lastIndex - 1 are
// compared.
RepeatSearch FindRepeat(const std::array<std::int32_t, kSlotPulses + 1>& symbols, std::int32_t lastIndex);

}  // namespace qmx5

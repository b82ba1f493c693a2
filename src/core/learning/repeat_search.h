#pragma once
// The search for the repeating part of a capture's symbol sequence.
#include <array>
#include <cstdint>

#include "base/wave_buffer.h"

namespace qmx5 {

struct RepeatSearch {
    std::int32_t Start = 0;   // index of the first symbol of the repeating part
    std::int32_t Period = 1;  // its length in symbols
    std::int32_t Count = 0;   // repetitions that run on to the end; 0: none found
};

// From start 0 on, the first start from which some period keeps repeating up
// to the end of the compared symbols; only symbols below lastIndex - 1 are
// compared.
//
// Each start's search walks forward through the sequence and only ever reads
// symbols it has reached, so while a capture grows pulse by pulse the walk
// of every start is carried from one call to the next instead of being
// restarted: a whole capture costs about as much as one search from scratch.
// The finder keeps a copy of the symbols its walks have read; when a call
// finds any of them changed, or fewer symbols to compare than before (a new
// capture, another slot, a pulse index out of order), it starts afresh, so
// every call answers exactly as a search from scratch would.
class RepeatFinder {
public:
    RepeatSearch Find(const std::array<std::int32_t, kSlotPulses + 1>& symbols, std::int32_t lastIndex);

private:
    struct Walk {
        std::int32_t X = 0;
        std::int32_t Period = 1;
        std::int32_t Count = 0;
    };
    bool StillValid(const std::array<std::int32_t, kSlotPulses + 1>& symbols, std::int32_t n) const;

    std::array<std::int32_t, kSlotPulses + 1> read_{};  // the symbols the walks have read
    std::array<Walk, kSlotPulses> walks_{};
    std::int32_t n_ = 0;       // the compared length the walks last ran to
    std::int32_t started_ = 0; // walks begun: starts 0 to started_ - 1
};

}  // namespace qmx5

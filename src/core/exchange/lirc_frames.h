#pragma once
// The pulses LIRC sends for a code of a remote: the frame of one press and
// the frame sent again while the button is held, each followed by its gap.
// Times in microseconds.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "exchange/ir_signal.h"

namespace qmx5 {

// A mark and a space ("header 9000 4500"); LIRC sends a pair only when
// both are there.
struct LircPair {
    std::int64_t Mark = 0, Space = 0;
    bool Present() const { return Mark > 0 && Space > 0; }
};

// How the bits of a code become marks and spaces.
enum class LircEncoding {
    MarkFirst,   // a bit is its pair's mark, then its space (SPACE_ENC, or no encoding named)
    SpaceFirst,  // a bit is its pair's space, then its mark
    BiPhase,     // RC5, SHIFT_ENC and RC6: a one is space then mark, a zero mark then space
    Rcmm,        // two bits a pair: zero, one, two or three
    Xmp,         // four bits a pair: zero's mark, then zero's space and the nibble times one's space
    Raw,         // durations given per code
};

// A remote's timings, named after the lircd.conf keys and flags they come
// from, with REVERSE already applied to the data.
struct LircRemote {
    LircEncoding Encoding = LircEncoding::MarkFirst;
    LircPair header, one, zero, two, three, foot, pre, post, repeat;
    std::int64_t plead = 0, ptrail = 0;
    std::int64_t gap = 0, gap2 = 0, repeatGap = 0;
    int bits = 0, preBits = 0, postBits = 0;
    std::uint64_t preData = 0, postData = 0, rc6Mask = 0, repeatMask = 0, toggleMask = 0;
    bool constLength = false, noHeadRep = false, noFootRep = false, repeatHeader = false;
};

// What LIRC sends for one press of a code (the first of its `values`; for
// a raw remote, its durations `raw`), and what it sends again and again
// while the button is held: the repeat pair, or the code's frames without
// what NO_HEAD_REP and NO_FOOT_REP leave out, going through its values in
// turn and, with a toggle_mask, flipping those bits every other frame.
// Empty with the reason in `why` when LIRC could not send it or a time has
// no physical meaning.
std::optional<IrSignal> LircSignal(const LircRemote& remote, const std::vector<std::uint64_t>& values,
                                   const std::vector<std::int64_t>& raw, std::int32_t carrierTenths,
                                   Reason& why);

// The gap LIRC waits after a frame: the shorter of the two "gap" values.
std::int64_t LircShortestGap(const LircRemote& remote);

// The pairs and values the bits of a remote's encoding use that must be
// there; empty when they are, else what is missing.
Reason LircTimingProblem(const LircRemote& remote);

}  // namespace qmx5

#pragma once
// The frames of a space-encoded LIRC remote: header, lead mark, pre_data,
// pre, the code's bits, post, post_data, trailing mark, foot and the gap,
// each bit a mark and a space; and the repeat frame sent while the button is
// held. Times in microseconds.
#include <cstdint>
#include <vector>

#include "exchange/ir_signal.h"

namespace qmx5 {

// A mark and a space ("header 9000 4500"), zeros when absent.
struct LircPair {
    std::int64_t Mark = 0, Space = 0;
};

// Named after the lircd.conf keys and flags they come from.
struct LircTimings {
    LircPair header, one, zero, foot, pre, post, repeat;
    std::int64_t plead = 0, ptrail = 0, gap = 0, repeatGap = 0;
    std::int64_t bits = 0, preBits = 0, postBits = 0;
    std::uint64_t preData = 0, postData = 0;
    bool constLength = false, noHeadRep = false, noFootRep = false, repeatHeader = false, reverse = false;
};

// The whole frame of `code`; `repeated` leaves out the header and the foot
// where NO_HEAD_REP and NO_FOOT_REP say so.
std::vector<Pulse> LircFrame(const LircTimings& t, std::uint64_t code, bool repeated);
// The frame of the remote's `repeat` pair.
std::vector<Pulse> LircRepeatFrame(const LircTimings& t);

}  // namespace qmx5

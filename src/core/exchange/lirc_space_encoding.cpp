#include "exchange/lirc_space_encoding.h"

namespace qmx5 {
namespace {

void Bits(PulseBuilder& out, const LircTimings& t, std::uint64_t value, std::int64_t count)
{
    for (std::int64_t i = 0; i < count; ++i) {
        const std::int64_t bit = t.reverse ? i : count - 1 - i;
        const LircPair& p = bit < 64 && ((value >> bit) & 1) ? t.one : t.zero;
        out.Mark(p.Mark);
        out.Space(p.Space);
    }
}

void MarkSpace(PulseBuilder& out, const LircPair& pair)
{
    if (pair.Mark > 0 || pair.Space > 0) {
        out.Mark(pair.Mark);
        out.Space(pair.Space);
    }
}

// The space that ends a frame: the gap, or with CONST_LENGTH what is left of
// it after the frame.
void EndFrame(PulseBuilder& out, const LircTimings& t, std::int64_t gap)
{
    if (t.constLength)
        out.PadFrameTo(gap);
    else
        out.Space(gap);
}

}  // namespace

std::vector<Pulse> LircFrame(const LircTimings& t, std::uint64_t code, bool repeated)
{
    PulseBuilder out;
    if (!(repeated && t.noHeadRep))
        MarkSpace(out, t.header);
    if (t.plead > 0)
        out.Mark(t.plead);
    Bits(out, t, t.preData, t.preBits);
    MarkSpace(out, t.pre);
    Bits(out, t, code, t.bits);
    MarkSpace(out, t.post);
    Bits(out, t, t.postData, t.postBits);
    if (t.ptrail > 0)
        out.Mark(t.ptrail);
    if (!(repeated && t.noFootRep) && (t.foot.Mark > 0 || t.foot.Space > 0)) {
        out.Space(t.foot.Space);
        out.Mark(t.foot.Mark);
    }
    EndFrame(out, t, t.gap);
    return out.Take();
}

std::vector<Pulse> LircRepeatFrame(const LircTimings& t)
{
    PulseBuilder out;
    if (t.repeatHeader)
        MarkSpace(out, t.header);
    MarkSpace(out, t.repeat);
    if (t.ptrail > 0)
        out.Mark(t.ptrail);
    EndFrame(out, t, t.repeatGap > 0 ? t.repeatGap : t.gap);
    return out.Take();
}

}  // namespace qmx5

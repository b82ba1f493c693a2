#include "exchange/lirc_frames.h"

#include "shell/messages.h"

namespace qmx5 {
namespace {

constexpr std::int64_t kLongest = 10'000'000;  // microseconds: no remote sends a longer mark or space

// The durations of a frame as LIRC collects them before sending: a mark
// that follows a mark (a space that follows a space) lengthens it, a space
// before the first mark is no part of the frame, a space left at the end
// gives way to the gap. A pair with a zero part does not join what follows
// it, so that LIRC's durations can hold two marks (or spaces) in a row;
// the sender takes its durations as marks and spaces in turn all the same,
// and so does this. `Sum` is what LIRC counts of the frame against a
// constant length.
class Train {
public:
    void Mark(std::int64_t us)
    {
        if (mark_ > 0) {
            mark_ += us;
            return;
        }
        if (space_ > 0)
            Keep(space_);
        space_ = 0;
        mark_ = us;
    }

    void Space(std::int64_t us)
    {
        if (durations_.empty() && mark_ == 0)
            return;
        if (space_ > 0) {
            space_ += us;
            return;
        }
        if (mark_ > 0)
            Keep(mark_);
        mark_ = 0;
        space_ = us;
    }

    void Pair(const LircPair& pair)
    {
        Mark(pair.Mark);
        Space(pair.Space);
    }

    // The durations, marks at even places, ending at a mark's place: what
    // would follow in a space's place is dropped, though still counted.
    std::vector<std::int64_t> Take()
    {
        if (mark_ > 0)
            Keep(mark_);
        mark_ = 0;
        space_ = 0;
        if (durations_.size() % 2 == 0 && !durations_.empty())
            durations_.pop_back();
        return std::move(durations_);
    }

    // After Take.
    std::int64_t Sum() const { return sum_; }
    void Uncount(std::int64_t us) { sum_ -= us; }

private:
    void Keep(std::int64_t us)
    {
        durations_.push_back(us);
        sum_ += us;
    }

    std::vector<std::int64_t> durations_;
    std::int64_t mark_ = 0, space_ = 0, sum_ = 0;
};

bool Bit(std::uint64_t value, int index)
{
    return index >= 0 && index < 64 && ((value >> index) & 1);
}

// `count` bits of `value`, highest first; `done` bits of the frame's data
// come before them (rc6_mask counts from the first bit of pre_data).
void Bits(Train& out, const LircRemote& r, std::uint64_t value, int count, int done, bool flip)
{
    const int all = r.preBits + r.bits + r.postBits;
    switch (r.Encoding) {
    case LircEncoding::Rcmm:
        for (int k = count - 2; k >= 0; k -= 2) {
            const LircPair* symbols[] = {&r.zero, &r.one, &r.two, &r.three};
            out.Pair(*symbols[(value >> k) & 3]);
        }
        return;
    case LircEncoding::Xmp:
        for (int k = count - 4; k >= 0; k -= 4) {
            out.Mark(r.zero.Mark);
            out.Space(r.zero.Space + static_cast<std::int64_t>((value >> k) & 0xF) * r.one.Space);
        }
        return;
    default:
        break;
    }
    for (int k = count - 1; k >= 0; --k) {
        const int position = all - 1 - done - (count - 1 - k);
        const std::int64_t times = Bit(r.rc6Mask, position) ? 2 : 1;
        const bool one = Bit(value, k) != (flip && Bit(r.toggleMask, position));
        const LircPair& p = one ? r.one : r.zero;
        const bool spaceFirst = r.Encoding == LircEncoding::SpaceFirst
                                || (r.Encoding == LircEncoding::BiPhase && one);
        if (spaceFirst && times == 1) {
            out.Space(p.Space);
            out.Mark(p.Mark);
        } else if (spaceFirst) {
            out.Space(times * p.Space);
            out.Mark(times * p.Mark);
        } else {
            out.Mark(times * p.Mark);
            out.Space(times * p.Space);
        }
    }
}

// `flip`: the toggle_mask bits flipped, as on every other frame.
void Frame(Train& out, const LircRemote& r, std::uint64_t code, bool repeated, bool flip)
{
    if (!(repeated && r.noHeadRep) && r.header.Present())
        out.Pair(r.header);
    if (r.plead > 0)
        out.Mark(r.plead);
    if (r.preBits > 0) {
        Bits(out, r, r.preData, r.preBits, 0, flip);
        if (r.pre.Present())
            out.Pair(r.pre);
    }
    Bits(out, r, code, r.bits, r.preBits, flip);
    if (r.postBits > 0) {
        if (r.post.Present())
            out.Pair(r.post);
        Bits(out, r, r.postData, r.postBits, r.preBits + r.bits, flip);
    }
    if (r.ptrail > 0)
        out.Mark(r.ptrail);
    if (!(repeated && r.noFootRep) && r.foot.Present()) {
        out.Space(r.foot.Space);
        out.Mark(r.foot.Mark);
    }
    // With a constant length and no header on repeats, the length counts
    // from after the header.
    if (!repeated && r.noHeadRep && r.constLength)
        out.Uncount(r.header.Mark + r.header.Space);
}

void RepeatPair(Train& out, const LircRemote& r)
{
    if (r.repeatHeader && r.header.Present())
        out.Pair(r.header);
    if (r.plead > 0)
        out.Mark(r.plead);
    out.Pair(r.repeat);
    if (r.ptrail > 0)
        out.Mark(r.ptrail);
}

// The pulses of `durations` (marks at even places, ending with a mark) and
// the gap after them; empty with the reason when a time has no physical
// meaning.
std::optional<std::vector<Pulse>> Pulses(const std::vector<std::int64_t>& durations, std::int64_t gap,
                                         bool repeated, Reason& why)
{
    const char* what = repeated ? "repeated frame" : "frame";
    const std::string whatJa = repeated ? kLircRepeatedFrameText : kLircFrameText;
    if (durations.empty()) {
        why = {std::string("the ") + what + " sends nothing", LircFrameSendsNothingText(whatJa)};
        return std::nullopt;
    }
    std::vector<Pulse> pulses;
    pulses.reserve(durations.size() / 2 + 1);
    for (std::size_t i = 0; i < durations.size(); i += 2) {
        const std::int64_t mark = durations[i];
        const std::int64_t space = i + 1 < durations.size() ? durations[i + 1] : gap;
        const char* kind = mark <= 0 || mark > kLongest ? "mark" : space <= 0 || space > kLongest ? "space" : nullptr;
        if (kind != nullptr) {
            const std::int64_t value = kind[0] == 'm' ? mark : space;
            const bool isGap = kind[0] == 's' && i + 1 >= durations.size();
            const LircTimeKind timeKind = isGap ? LircTimeKind::Gap
                                          : kind[0] == 'm' ? LircTimeKind::Mark
                                                           : LircTimeKind::Space;
            why = {std::string("the ") + what + " has a " + (isGap ? "gap" : kind) + " of " + std::to_string(value)
                       + " us (" + (value <= 0 ? "none" : "over 10 s") + ")",
                   LircFrameBadTimeText(whatJa, timeKind, value)};
            return std::nullopt;
        }
        pulses.push_back({static_cast<std::int32_t>(mark), static_cast<std::int32_t>(mark + space)});
    }
    return pulses;
}

// The pulses of one frame and the gap after it, as LIRC sends them.
// `durations` as the frame's marks and spaces, `sum` what LIRC counts of
// them against a constant length.
std::optional<std::vector<Pulse>> FramePulses(const LircRemote& remote, const std::vector<std::int64_t>& durations,
                                              std::int64_t sum, bool repeated, Reason& why)
{
    const std::int64_t gap = LircShortestGap(remote);
    std::int64_t after = gap;
    if (repeated && remote.repeat.Present() && remote.repeatGap > 0) {
        after = remote.repeatGap;
    } else if (remote.constLength && gap > sum) {
        after = gap - sum;
    } else if (remote.constLength && !repeated) {
        why = {"gap " + std::to_string(gap) + " is no longer than the frame (" + std::to_string(sum)
                   + " us), which CONST_LENGTH needs",
               LircGapNotLongerText(gap, sum)};
        return std::nullopt;
    }
    return Pulses(durations, after, repeated, why);
}

void Append(std::vector<Pulse>& to, const std::vector<Pulse>& pulses)
{
    to.insert(to.end(), pulses.begin(), pulses.end());
}

}  // namespace

std::int64_t LircShortestGap(const LircRemote& r)
{
    return r.gap2 != 0 && r.gap2 < r.gap ? r.gap2 : r.gap;
}

Reason LircTimingProblem(const LircRemote& r)
{
    const auto whole = [](const LircPair& p) { return p.Mark > 0 && p.Space > 0; };
    const auto some = [](const LircPair& p) { return p.Mark > 0 || p.Space > 0; };
    switch (r.Encoding) {
    case LircEncoding::Raw:
        return {};
    case LircEncoding::Xmp:
        if (r.bits % 4 || r.preBits % 4 || r.postBits % 4)
            return {"XMP sends four bits at a time: bits, pre_data_bits and post_data_bits must be multiples of 4",
                    kLircXmpBitsText};
        if (whole(r.zero) && r.one.Space > 0)
            return {};
        return {"XMP needs the mark and space of zero and the space of one",
                kLircXmpTimesText};
    case LircEncoding::Rcmm:
        if (r.bits % 2 || r.preBits % 2 || r.postBits % 2)
            return {"RCMM sends two bits at a time: bits, pre_data_bits and post_data_bits must be even",
                    kLircRcmmBitsText};
        if (some(r.zero) && some(r.one) && some(r.two) && some(r.three))
            return {};
        return {"RCMM needs times for zero, one, two and three", kLircRcmmTimesText};
    default:
        if (some(r.zero) && some(r.one))
            return {};
        return {"one and zero have no times: the remote only names the codes a receiver decodes itself, and LIRC "
                "sends no pulses for it",
                kLircNoBitTimesText};
    }
}

std::optional<IrSignal> LircSignal(const LircRemote& remote, const std::vector<std::uint64_t>& values,
                                   const std::vector<std::int64_t>& raw, std::int32_t carrierTenths,
                                   Reason& why)
{
    const bool isRaw = remote.Encoding == LircEncoding::Raw;
    // Raw codes in a remote whose flags say another encoding give no value
    // to encode.
    if (!isRaw && values.empty()) {
        why = {"raw codes in a remote whose flags are not RAW_CODES",
               kLircRawInOtherText};
        return std::nullopt;
    }
    const auto frame = [&](std::size_t sent, bool repeated) {
        // Raw durations are sent as written, zeros included, so that a zero
        // is refused rather than merged away.
        if (isRaw && !(repeated && remote.repeat.Present())) {
            std::int64_t sum = 0;
            for (std::int64_t us : raw)
                sum += us;
            return FramePulses(remote, raw, sum, repeated, why);
        }
        Train train;
        if (repeated && remote.repeat.Present()) {
            RepeatPair(train, remote);
        } else {
            const std::uint64_t value = values[sent % values.size()] ^ (repeated ? remote.repeatMask : 0);
            Frame(train, remote, value, repeated, remote.toggleMask != 0 && sent % 2 == 1);
        }
        const std::vector<std::int64_t> durations = train.Take();
        return FramePulses(remote, durations, train.Sum(), repeated, why);
    };

    IrSignal signal;
    signal.CarrierTenths = carrierTenths;
    std::optional<std::vector<Pulse>> once = frame(0, false);
    if (!once)
        return std::nullopt;
    signal.Once = std::move(*once);
    // Held, frame 1, 2, ... until the values and the toggle come round to
    // where frame 1 was.
    std::size_t period = 1;
    if (!isRaw && !remote.repeat.Present()) {
        period = values.size();
        if (remote.toggleMask != 0 && period % 2 == 1)
            period *= 2;
    }
    for (std::size_t sent = 1; sent <= period; ++sent) {
        std::optional<std::vector<Pulse>> again = frame(sent, true);
        if (!again)
            return std::nullopt;
        Append(signal.Repeat, *again);
    }
    return signal;
}

}  // namespace qmx5

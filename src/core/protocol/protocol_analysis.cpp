// Decodes a capture with every row of the table: walks the row's intro and
// repeat patterns over the durations, reads the parameters from the fields
// that carry them, then checks every other field (checksums, complements,
// constants) against what the row computes from those parameters.
#include "protocol/protocol_analysis.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "protocol/duration_reader.h"
#include "protocol/protocol_engine.h"

namespace qmx5 {
namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

std::uint64_t Mask(int width)
{
    return width >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1;
}

enum class Walk { Ok, Fail, RanOut };

class FrameWalker {
public:
    FrameWalker(const CompiledProtocol& protocol, DurationReader& reader, std::vector<std::uint64_t>& raw)
        : protocol_(protocol), reader_(reader), raw_(raw) {}

    double Error() const { return error_; }
    bool PassedGap() const { return passedGap_; }

    Walk Run(const Pattern& pattern, std::size_t firstItem = 0)
    {
        raw_.clear();
        pendingCount_ = 0;
        for (std::size_t i = firstItem; i < pattern.Items.size(); ++i) {
            const PatternItem& item = pattern.Items[i];
            bool ok = true;
            switch (item.Type) {
            case PatternItem::Kind::Duration: ok = TakeDuration(item.Us); break;
            case PatternItem::Kind::FrameGap:
                if (reader_.AtEnd())
                    return Walk::Ok;
                ok = TakeGap();
                passedGap_ = passedGap_ || ok;
                break;
            case PatternItem::Kind::Bits: ok = TakeBits(item); break;
            }
            if (!ok)
                return RanOut() && !mismatch_ ? Walk::RanOut : Walk::Fail;
        }
        return Walk::Ok;
    }

private:
    // The board closes a capture when the slot is full or the learn time is
    // over, often inside a frame.
    bool RanOut() const { return reader_.Index() + 2 >= reader_.Size(); }

    bool Biphase() const { return protocol_.Biphase[0]; }

    bool TakeDuration(double us)
    {
        // A bi-phase half next to a fixed duration joins it in a capture.
        const double minRest = Biphase() ? Tolerance(std::fabs(us)) : kNever;
        return reader_.Take(us, minRest, error_);
    }

    bool TakeGap()
    {
        const double rest = reader_.Rest();
        if (rest > 0)
            return false;
        if (-rest < protocol_.MinGapUs && !reader_.AtLast())
            return false;
        reader_.Skip();
        return true;
    }

    int TakeSymbol(int spec)
    {
        const bool biphase = protocol_.Biphase[spec];
        if (!biphase && !reader_.AtBoundary())
            return -1;
        const std::vector<std::vector<double>>& symbols = protocol_.Symbols[spec];
        int best = -1;
        double bestError = kNever;
        DurationReader bestReader = reader_;
        for (std::size_t k = 0; k < symbols.size(); ++k) {
            DurationReader trial = reader_;
            double error = 0;
            bool ok = true;
            const std::vector<double>& symbol = symbols[k];
            for (std::size_t j = 0; ok && j < symbol.size(); ++j) {
                const bool last = j + 1 == symbol.size();
                // A pulse-distance symbol's last space runs into the frame gap.
                const double minRest = biphase                  ? Tolerance(std::fabs(symbol[j]))
                                     : last && symbol[j] < 0 ? protocol_.MinGapUs
                                                             : kNever;
                ok = trial.Take(symbol[j], minRest, error);
            }
            if (ok && error < bestError) {
                best = static_cast<int>(k);
                bestError = error;
                bestReader = trial;
            }
        }
        if (best >= 0) {
            reader_ = bestReader;
            error_ += bestError;
        }
        return best;
    }

    // A symbol of several bits may hold the end of one field and the start
    // of the next: bits are taken one at a time from the symbols read.
    bool TakeBits(const PatternItem& item)
    {
        const int per = std::bit_width(protocol_.Symbols[item.Spec].size()) - 1;
        const bool msbSymbols = protocol_.Irp.Msb;
        std::uint64_t value = 0;
        for (int n = 0; n < item.Width; ++n) {
            if (pendingCount_ == 0) {
                const int symbol = TakeSymbol(item.Spec);
                if (symbol < 0)
                    return false;
                pending_ = static_cast<std::uint64_t>(symbol);
                pendingCount_ = per;
            }
            std::uint64_t bit = 0;
            if (msbSymbols) {
                bit = (pending_ >> (pendingCount_ - 1)) & 1;
            } else {
                bit = pending_ & 1;
                pending_ >>= 1;
            }
            --pendingCount_;
            if (item.MsbFirst)
                value = (value << 1) | bit;
            else
                value |= bit << n;
        }
        if (item.Constant && value != item.Value) {
            mismatch_ = true;  // read whole, and wrong: no cut capture
            return false;
        }
        raw_.push_back(value);
        return true;
    }

    std::uint64_t pending_ = 0;
    int pendingCount_ = 0;
    bool mismatch_ = false;

    const CompiledProtocol& protocol_;
    DurationReader& reader_;
    std::vector<std::uint64_t>& raw_;
    double error_ = 0;
    bool passedGap_ = false;
};

void ApplyFixed(const Pattern& pattern, irp::Environment& env)
{
    for (const auto& [slot, value] : pattern.Fixed) {
        env.Values[slot] = value;
        env.Set[slot] = 1;
    }
}

// The parameters the fields of one frame carry, defaults for the rest.
bool Solve(const CompiledProtocol& protocol, const Pattern& pattern, const std::vector<std::uint64_t>& raw,
           irp::Environment& env)
{
    const irp::Protocol& p = protocol.Irp;
    env.Values.assign(p.Names.size(), 0);
    env.Set.assign(p.Names.size(), 0);
    std::vector<std::uint64_t> known(p.Names.size(), 0);
    std::size_t k = 0;
    for (const PatternItem& item : pattern.Items) {
        if (item.Type != PatternItem::Kind::Bits)
            continue;
        std::uint64_t value = raw[k++];
        if (item.Slot < 0)
            continue;
        if (item.Complement)
            value = ~value & Mask(item.Width);
        // A field of F*256 carries F from its ninth bit on; its low bits are
        // checked with the rest.
        value >>= item.Shift;
        const std::uint64_t mask = Mask(item.Width - item.Shift) << item.Offset;
        std::uint64_t& have = known[item.Slot];
        const std::uint64_t stored = static_cast<std::uint64_t>(env.Values[item.Slot]);
        if (((stored ^ (value << item.Offset)) & have & mask) != 0)
            return false;
        env.Values[item.Slot] = static_cast<long long>((stored & ~mask) | ((value << item.Offset) & mask));
        have |= mask;
        env.Set[item.Slot] = 1;
    }
    for (const irp::Parameter& parameter : p.Parameters) {
        if (env.Set[parameter.Slot])
            continue;
        if (!parameter.Default)
            return false;
        const auto value = irp::Evaluate(p, *parameter.Default, env);
        if (!value)
            return false;
        env.Values[parameter.Slot] = *value;
        env.Set[parameter.Slot] = 1;
    }
    for (const irp::Parameter& parameter : p.Parameters) {
        const long long value = env.Values[parameter.Slot];
        if (value < parameter.Min || value > parameter.Max)
            return false;
    }
    ApplyFixed(pattern, env);
    return true;
}

// Whether every field of the frame is what the parameters make of it.
bool Verify(const CompiledProtocol& protocol, const Pattern& pattern, const std::vector<std::uint64_t>& raw,
            irp::Environment& env)
{
    ApplyFixed(pattern, env);
    std::size_t k = 0;
    for (const PatternItem& item : pattern.Items) {
        if (item.Type != PatternItem::Kind::Bits)
            continue;
        const std::uint64_t have = raw[k++];
        if (item.Constant)
            continue;
        const irp::Expr& field = *item.Field;
        const auto data = irp::Evaluate(protocol.Irp, field.Args[0], env);
        if (!data)
            return false;
        std::uint64_t value = static_cast<std::uint64_t>(*data);
        if (field.Complement)
            value = ~value;
        if (((value >> std::min(item.Offset, 63)) & Mask(item.Width)) != have)
            return false;
    }
    return true;
}

// Whether the durations from `next` repeat those of the frame at `last`
// so closely that no symbol can read differently (closer than half the
// finest step of any alphabet); its closing silence need only be one.
bool SameFrame(std::span<const std::int32_t> durations, std::size_t last, std::size_t next, std::size_t length,
               double minGapUs)
{
    constexpr std::int32_t kSameUs = 60;
    if (next + length > durations.size())
        return false;
    for (std::size_t k = 0; k + 1 < length; ++k) {
        if (std::abs(durations[next + k] - durations[last + k]) > kSameUs)
            return false;
    }
    const std::int32_t gap = durations[next + length - 1];
    return gap < 0 && (-gap >= minGapUs || next + length == durations.size());
}

// Whether the capture starts with the leader's mark all but lost: a receiver
// that wakes up late gives a sliver of mark and the leader's time as space.
bool LostLeader(const Pattern& intro, std::span<const std::int32_t> durations)
{
    constexpr double kLeaderUs = 2000;
    if (intro.Items.size() < 3 || durations.size() < 3)
        return false;
    const PatternItem& mark = intro.Items[0];
    const PatternItem& space = intro.Items[1];
    if (mark.Type != PatternItem::Kind::Duration || space.Type != PatternItem::Kind::Duration || mark.Us < kLeaderUs
        || space.Us >= 0)
        return false;
    const double whole = mark.Us - space.Us;
    const double have = durations[0] - durations[1];
    return durations[0] < 0.35 * mark.Us && std::fabs(have - whole) <= Tolerance(whole);
}

std::vector<std::uint64_t>& CheckedRepeat()
{
    thread_local std::vector<std::uint64_t> checked;
    return checked;
}

struct Candidate {
    int Index = 0;
    ProtocolMatch Match;
    bool Partial = false;  // its intro was missing
    bool Shifted = false;  // read with its edges moved back
    double Error = 0;
};

std::optional<Candidate> TryRow(const CompiledProtocol& protocol, int index, std::span<const std::int32_t> durations,
                                std::vector<std::uint64_t>& raw)
{
    const bool stretch = std::ranges::none_of(protocol.Biphase, std::identity{});
    DurationReader reader(durations, stretch);
    irp::Environment env;
    bool partial = false;
    double error = 0;
    {
        FrameWalker walker(protocol, reader, raw);
        const bool lostLeader = LostLeader(protocol.Intro, durations);
        if (lostLeader)
            reader.JumpTo(2);
        const Walk walk = walker.Run(protocol.Intro, lostLeader ? 2 : 0);
        error += walker.Error();
        if (walk != Walk::Ok || !Solve(protocol, protocol.Intro, raw, env)
            || !Verify(protocol, protocol.Intro, raw, env)) {
            if (!protocol.DistinctIntro)
                return std::nullopt;
            reader = DurationReader(durations, stretch);
            FrameWalker again(protocol, reader, raw);
            if (again.Run(protocol.Repeat) != Walk::Ok || !Solve(protocol, protocol.Repeat, raw, env)
                || !Verify(protocol, protocol.Repeat, raw, env))
                return std::nullopt;
            partial = true;
            error = again.Error();
        }
    }
    int repeats = partial ? 1 : 0;
    // A repeat read the same as the one before needs no second check.
    std::vector<std::uint64_t>& checked = CheckedRepeat();
    checked.clear();
    std::size_t lastStart = 0, lastLength = 0;  // the last repeat read whole
    while (!reader.AtEnd()) {
        if (protocol.Repeat.Items.empty())
            return std::nullopt;
        const std::size_t before = reader.Index();
        if (lastLength > 0 && SameFrame(durations, lastStart, before, lastLength, protocol.MinGapUs)) {
            reader.JumpTo(before + lastLength);
            ++repeats;
            continue;
        }
        const bool startsWhole = reader.AtBoundary();
        FrameWalker walker(protocol, reader, raw);
        const Walk walk = walker.Run(protocol.Repeat);
        if (walk == Walk::Fail)
            return std::nullopt;
        if (walk == Walk::RanOut) {
            if (walker.PassedGap())
                ++repeats;
            break;
        }
        if (raw != checked) {
            if (!Verify(protocol, protocol.Repeat, raw, env))
                return std::nullopt;
            checked = raw;
        }
        error += walker.Error();
        ++repeats;
        if (reader.Index() == before)
            return std::nullopt;
        lastStart = before;
        lastLength = startsWhole && reader.AtBoundary() ? reader.Index() - before : 0;
    }
    if (protocol.Row->NeedsRepeat && repeats == 0)
        return std::nullopt;
    return Candidate{.Index = index,
                     .Match = {std::string(protocol.Row->Name), PrintedParameters(protocol, env)},
                     .Partial = partial,
                     .Error = error};
}

// A bi-phase code's unit: its shortest half-symbol.
double BiphaseUnit(const CompiledProtocol& protocol)
{
    double unit = kNever;
    for (const std::vector<double>& symbol : protocol.Symbols[0]) {
        for (const double us : symbol)
            unit = std::min(unit, std::fabs(us));
    }
    return unit;
}

// How far the edges between marks and spaces of a bi-phase capture moved,
// all alike: some remotes and receivers stretch every mark by a fifth of a
// unit or more and shorten the spaces by as much, more than one half-bit's
// tolerance. Read from the first frame's durations; nothing when they do not
// sit on whole units once shifted, or hardly moved.
std::optional<double> EdgeShift(std::span<const std::int32_t> durations, double unit)
{
    constexpr std::size_t kLook = 64;
    const std::size_t look = std::min(durations.size(), kLook);
    const auto offUnits = [unit](double us) { return us - unit * std::round(us / unit); };
    double markSum = 0, spaceSum = 0;
    int marks = 0, spaces = 0;
    for (std::size_t i = 0; i < look; ++i) {
        const double us = std::abs(durations[i]);
        if (us < 0.5 * unit || us > 2.6 * unit)
            continue;  // leaders and gaps
        (durations[i] > 0 ? markSum : spaceSum) += offUnits(us);
        ++(durations[i] > 0 ? marks : spaces);
    }
    if (marks < 2 || spaces < 2)
        return std::nullopt;
    const double shift = (markSum / marks - spaceSum / spaces) / 2;
    if (std::fabs(shift) < 0.1 * unit)
        return std::nullopt;
    for (std::size_t i = 0; i < look; ++i) {
        const double us = std::abs(durations[i]);
        if (us > 2.6 * unit + shift)
            continue;
        if (std::fabs(offUnits(durations[i] > 0 ? us - shift : us + shift)) > 0.2 * unit)
            return std::nullopt;
    }
    return shift;
}

// The capture with its edges moved back by `shift`.
std::vector<std::int32_t> Unshifted(std::span<const std::int32_t> durations, double shift)
{
    std::vector<std::int32_t> out(durations.begin(), durations.end());
    const auto by = static_cast<std::int32_t>(std::lround(shift));
    for (std::int32_t& d : out)
        d = d > 0 ? std::max(d - by, 1) : std::min(d - by, -1);
    return out;
}

// The captures with their edges moved back, one per bi-phase unit met.
class ShiftedCaptures {
public:
    explicit ShiftedCaptures(std::span<const std::int32_t> durations) : durations_(durations) {}

    // Nothing when the capture's edges did not move for this unit.
    const std::vector<std::int32_t>* For(double unit)
    {
        for (const Entry& entry : entries_) {
            if (entry.Unit == unit)
                return entry.Durations.empty() ? nullptr : &entry.Durations;
        }
        const auto shift = EdgeShift(durations_, unit);
        entries_.push_back({unit, shift ? Unshifted(durations_, *shift) : std::vector<std::int32_t>{}});
        return entries_.back().Durations.empty() ? nullptr : &entries_.back().Durations;
    }

private:
    struct Entry {
        double Unit;
        std::vector<std::int32_t> Durations;
    };
    std::span<const std::int32_t> durations_;
    std::vector<Entry> entries_;
};

bool CarrierFits(const ProtocolRow& row, double carrierHz)
{
    if (row.CarrierMaxHz == 0)
        return true;
    return carrierHz >= row.CarrierMinHz && carrierHz <= row.CarrierMaxHz;
}

// Marks and spaces, alternating, marks positive.
std::vector<std::int32_t> Durations(std::span<const Pulse> pulses)
{
    std::vector<std::int32_t> durations;
    durations.reserve(2 * pulses.size());
    for (const Pulse& pulse : pulses) {
        durations.push_back(std::max(pulse.High, 1));
        durations.push_back(-std::max(pulse.Width - pulse.High, 1));
    }
    return durations;
}

}  // namespace

ProtocolAnalysis AnalyzeProtocolFully(std::span<const Pulse> pulses, double carrierHz)
{
    const std::vector<std::int32_t> durations = Durations(pulses);
    const std::vector<CompiledProtocol>& all = CompiledProtocols();
    std::vector<Candidate> fits;
    std::vector<std::uint64_t> raw;
    raw.reserve(64);
    ShiftedCaptures shifted(durations);
    // A row a whole fit already wins over is not tried: the table's order
    // puts winners first.
    for (const int i : DecodeOrder()) {
        const CompiledProtocol& protocol = all[i];
        if (!protocol.Decodable || !CarrierFits(*protocol.Row, carrierHz))
            continue;
        const bool beaten = std::ranges::any_of(fits, [&](const Candidate& fit) {
            return !fit.Partial && !fit.Shifted
                && std::ranges::find(all[fit.Index].PreferredOver, i) != all[fit.Index].PreferredOver.end();
        });
        if (beaten)
            continue;
        auto candidate = TryRow(protocol, i, durations, raw);
        if (!candidate && protocol.Biphase[0]) {
            if (const std::vector<std::int32_t>* unshifted = shifted.For(BiphaseUnit(protocol))) {
                candidate = TryRow(protocol, i, *unshifted, raw);
                if (candidate)
                    candidate->Shifted = true;
            }
        }
        if (candidate)
            fits.push_back(std::move(*candidate));
    }
    // Back in the table's order, for ties.
    std::ranges::sort(fits, {}, &Candidate::Index);
    // A row loses to a fitting row that declares it wins over it (a fit read
    // whole, or one no less whole than itself), and a fit
    // with its intro missing or its edges moved back loses to a whole one
    // read as it came (a Sony12 frame of all ones is a bi-phase frame with
    // every mark a third of a unit longer).
    std::vector<Candidate> winners, losers;
    const auto whole = [](const Candidate& c) { return !c.Partial && !c.Shifted; };
    const bool anyWhole = std::ranges::any_of(fits, whole);
    for (const Candidate& candidate : fits) {
        const bool beaten = std::ranges::any_of(fits, [&](const Candidate& other) {
            return (whole(other) || !whole(candidate))
                && std::ranges::find(all[other.Index].PreferredOver, candidate.Index)
                != all[other.Index].PreferredOver.end();
        });
        (beaten || (!whole(candidate) && anyWhole) ? losers : winners).push_back(candidate);
    }
    // Between rows neither declares anything about, the closer fit wins
    // (Akai and Matsui differ in their marks alone); equal fits keep the
    // table's order.
    std::ranges::stable_sort(winners, {}, &Candidate::Error);
    ProtocolAnalysis analysis;
    for (const std::vector<Candidate>* group : {&winners, &losers}) {
        for (const Candidate& candidate : *group) {
            if (!analysis.Best)
                analysis.Best = candidate.Match;
            else
                analysis.Others.push_back(candidate.Match);
        }
    }
    return analysis;
}

std::optional<ProtocolMatch> AnalyzeProtocol(std::span<const Pulse> pulses, double carrierHz)
{
    return AnalyzeProtocolFully(pulses, carrierHz).Best;
}

std::span<const Pulse> SlotPulses(const WaveSlot& slot)
{
    const int last = std::clamp(slot.LastIndex, 0, kSlotPulses - 1);
    return {slot.Pulses.data(), static_cast<std::size_t>(last) + 1};
}

std::string ProtocolText(const ProtocolMatch& match)
{
    std::string text = match.Name;
    for (const auto& [name, value] : match.Fields)
        text += ' ' + name + '=' + std::to_string(value);
    return text;
}

std::string ProtocolText(const std::optional<ProtocolMatch>& match)
{
    return match ? ProtocolText(*match) : "-";
}

}  // namespace qmx5

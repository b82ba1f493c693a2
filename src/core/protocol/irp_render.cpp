// Evaluates IRP expressions and renders a protocol's signal from its
// parameters.
#include <bit>
#include <cmath>

#include "protocol/irp.h"

namespace qmx5::irp {
namespace {

std::uint64_t Mask(long long width)
{
    return width >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1;
}

std::uint64_t ReverseBits(std::uint64_t value, long long width)
{
    std::uint64_t out = 0;
    for (long long i = 0; i < width; ++i)
        out |= ((value >> i) & 1) << (width - 1 - i);
    return out;
}

class Evaluator {
public:
    Evaluator(const Protocol& protocol, const Environment& env) : protocol_(protocol), env_(env) {}

    std::optional<long long> Eval(const Expr& e, int depth = 0)
    {
        using Op = Expr::Op;
        if (depth > 32)
            return std::nullopt;
        switch (e.Kind) {
        case Op::Number: return e.Value;
        case Op::Name: {
            const auto slot = static_cast<std::size_t>(e.Value);
            if (slot < env_.Set.size() && env_.Set[slot])
                return env_.Values[slot];
            if (slot < protocol_.Definitions.size() && protocol_.Definitions[slot])
                return Eval(*protocol_.Definitions[slot], depth + 1);
            return std::nullopt;
        }
        case Op::BitField: {
            const auto data = Eval(e.Args[0], depth + 1);
            const auto offset = e.HasOffset ? Eval(e.Args[2], depth + 1) : std::optional<long long>(0);
            if (!data || !offset)
                return std::nullopt;
            std::uint64_t value = static_cast<std::uint64_t>(*data);
            if (e.Complement)
                value = ~value;
            value >>= std::min<long long>(*offset, 63);
            if (e.Infinite)
                return static_cast<long long>(value);
            const auto width = Eval(e.Args[1], depth + 1);
            if (!width || *width < 0 || *width > 64)
                return std::nullopt;
            value &= Mask(*width);
            if (e.Reversed)
                value = ReverseBits(value, *width);
            return static_cast<long long>(value);
        }
        case Op::Cond: {
            const auto c = Eval(e.Args[0], depth + 1);
            if (!c)
                return std::nullopt;
            return Eval(e.Args[*c ? 1 : 2], depth + 1);
        }
        default: break;
        }
        const auto a = Eval(e.Args[0], depth + 1);
        if (!a)
            return std::nullopt;
        switch (e.Kind) {
        case Op::Neg: return -*a;
        case Op::Not: return *a == 0 ? 1 : 0;
        case Op::Complement: return ~*a;
        case Op::Count: return std::popcount(static_cast<std::uint64_t>(*a));
        default: break;
        }
        const auto b = Eval(e.Args[1], depth + 1);
        if (!b)
            return std::nullopt;
        switch (e.Kind) {
        case Op::Power: {
            long long r = 1;
            for (long long i = 0; i < *b && i < 64; ++i)
                r *= *a;
            return r;
        }
        case Op::Mul: return *a * *b;
        case Op::Div: return *b == 0 ? std::optional<long long>() : *a / *b;
        case Op::Mod: return *b == 0 ? std::optional<long long>() : *a % *b;
        case Op::Add: return *a + *b;
        case Op::Sub: return *a - *b;
        case Op::Shl: return static_cast<long long>(static_cast<std::uint64_t>(*a) << (*b & 63));
        case Op::Shr: return static_cast<long long>(static_cast<std::uint64_t>(*a) >> (*b & 63));
        case Op::Lt: return *a < *b;
        case Op::Le: return *a <= *b;
        case Op::Gt: return *a > *b;
        case Op::Ge: return *a >= *b;
        case Op::Eq: return *a == *b;
        case Op::Ne: return *a != *b;
        case Op::And: return *a & *b;
        case Op::Xor: return *a ^ *b;
        case Op::Or: return *a | *b;
        case Op::LogAnd: return (*a && *b) ? 1 : 0;
        case Op::LogOr: return (*a || *b) ? 1 : 0;
        default: return std::nullopt;
        }
    }

private:
    const Protocol& protocol_;
    const Environment& env_;
};

enum class Phase { Intro, Repeat, Ending };

class Renderer {
public:
    Renderer(const Protocol& protocol, Environment& env) : protocol_(protocol), env_(env) {}

    bool Intro(std::vector<double>& out)
    {
        out_ = &out;
        phase_ = Phase::Intro;
        return RenderStream(0, 0) && ok_;
    }

    bool Repeat(std::vector<double>& out)
    {
        out_ = &out;
        phase_ = Phase::Repeat;
        if (forever_ < 0)
            return true;
        elapsed_ = origin_ = 0;
        return RenderBody(forever_, foreverSpec_) && ok_;
    }

private:
    void Emit(double us)
    {
        if (us == 0)
            return;
        std::vector<double>& out = *out_;
        if (out.empty() && us < 0)
            return;  // a signal starts with its first mark
        if (!out.empty() && (out.back() > 0) == (us > 0))
            out.back() += us;
        else
            out.push_back(us);
        elapsed_ += std::fabs(us);
    }

    std::optional<long long> Eval(const Expr& e) { return Evaluator(protocol_, env_).Eval(e); }

    bool RenderStream(int index, int spec)
    {
        const Stream& stream = protocol_.Streams[index];
        if (stream.BitSpec >= 0)
            spec = stream.BitSpec;
        if (!stream.Forever || phase_ != Phase::Intro) {
            for (int i = 0; i < stream.Count; ++i) {
                if (!RenderBody(index, spec))
                    return false;
            }
            return true;
        }
        if (forever_ >= 0)
            return true;  // only the first endless part repeats
        for (int i = 0; i < stream.Count; ++i) {
            if (!RenderBody(index, spec))
                return false;
        }
        // "*" sends nothing before the repeats; the intro then holds the
        // first of them when it would be empty otherwise.
        if (stream.Count == 0 && out_->empty()) {
            if (!RenderBody(index, spec))
                return false;
        }
        forever_ = index;
        foreverSpec_ = spec;
        stopped_ = true;
        return true;
    }

    bool RenderBody(int index, int spec)
    {
        const double savedOrigin = origin_;
        origin_ = elapsed_;
        const bool wasStopped = stopped_;
        stopped_ = false;
        for (const Item& item : protocol_.Streams[index].Items) {
            if (!RenderItem(item, spec))
                return false;
            if (stopped_)
                break;
        }
        stopped_ = stopped_ || wasStopped;
        origin_ = savedOrigin;
        return true;
    }

    bool RenderItems(const std::vector<Item>& items, int spec)
    {
        for (const Item& item : items) {
            if (!RenderItem(item, spec))
                return false;
        }
        return true;
    }

    bool RenderItem(const Item& item, int spec)
    {
        switch (item.Type) {
        case Item::Kind::Flash:
        case Item::Kind::Gap:
        case Item::Kind::Extent: {
            const auto amount = Eval(item.Value);
            if (!amount)
                return ok_ = false;
            const double us = static_cast<double>(*amount) * item.Scale;
            if (item.Type == Item::Kind::Flash)
                Emit(us);
            else if (item.Type == Item::Kind::Gap)
                Emit(-us);
            else {
                Emit(-std::max(0.0, us - (elapsed_ - origin_)));
                origin_ = elapsed_;
            }
            return true;
        }
        case Item::Kind::Assign: {
            const auto value = Eval(item.Value);
            if (!value)
                return ok_ = false;
            const auto slot = static_cast<std::size_t>(item.Slot);
            if (env_.Values.size() <= slot) {
                env_.Values.resize(slot + 1);
                env_.Set.resize(slot + 1);
            }
            env_.Values[slot] = *value;
            env_.Set[slot] = 1;
            return true;
        }
        case Item::Kind::Stream: return RenderStream(item.Sub, spec);
        case Item::Kind::Variation: {
            const std::size_t n = item.Alternatives.size();
            const std::size_t pick = std::min<std::size_t>(static_cast<std::size_t>(phase_), n - 1);
            return RenderItems(item.Alternatives[pick], spec);
        }
        case Item::Kind::Bits: return RenderBits(item.Value, spec);
        }
        return true;
    }

    // Bits go out in the order sent and become symbols as soon as there are
    // enough of them: a field may end inside a symbol of several bits.
    bool RenderBits(const Expr& field, int spec)
    {
        const auto data = Eval(field.Args[0]);
        const auto width = Eval(field.Args[1]);
        const auto offset = field.HasOffset ? Eval(field.Args[2]) : std::optional<long long>(0);
        if (!data || !width || !offset || *width < 0 || *width > 64)
            return ok_ = false;
        std::uint64_t value = static_cast<std::uint64_t>(*data);
        if (field.Complement)
            value = ~value;
        value = (value >> std::min<long long>(*offset, 63)) & Mask(*width);
        const bool msbFirst = protocol_.Msb != field.Reversed;
        if (pendingSpec_ != spec && pendingCount_ > 0)
            return ok_ = false;
        pendingSpec_ = spec;
        const int per = protocol_.BitSpecs[spec].BitsPerSymbol;
        for (long long n = 0; n < *width; ++n) {
            const long long at = msbFirst ? *width - 1 - n : n;
            const std::uint64_t bit = (value >> at) & 1;
            // The first bit sent is the high bit of an msb symbol, the low
            // bit of an lsb one.
            pending_ = protocol_.Msb ? (pending_ << 1) | bit : pending_ | (bit << pendingCount_);
            if (++pendingCount_ == per) {
                const std::size_t symbol = pending_;
                pending_ = 0;
                pendingCount_ = 0;
                if (!RenderItems(protocol_.BitSpecs[spec].Symbols[symbol], 0))
                    return false;
            }
        }
        return true;
    }

    std::uint64_t pending_ = 0;
    int pendingCount_ = 0, pendingSpec_ = 0;

    const Protocol& protocol_;
    Environment& env_;
    std::vector<double>* out_ = nullptr;
    Phase phase_ = Phase::Intro;
    double elapsed_ = 0, origin_ = 0;
    int forever_ = -1, foreverSpec_ = 0;
    bool stopped_ = false;
    bool ok_ = true;
};

}  // namespace

std::optional<long long> Evaluate(const Protocol& protocol, const Expr& expr, const Environment& env)
{
    return Evaluator(protocol, env).Eval(expr);
}

std::optional<Rendered> Render(const Protocol& protocol, Environment env)
{
    env.Values.resize(std::max(env.Values.size(), protocol.Names.size()));
    env.Set.resize(env.Values.size());
    Rendered rendered;
    Renderer renderer(protocol, env);
    if (!renderer.Intro(rendered.Once) || !renderer.Repeat(rendered.Repeat))
        return std::nullopt;
    return rendered;
}

}  // namespace qmx5::irp

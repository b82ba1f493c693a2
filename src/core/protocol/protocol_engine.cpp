// Compiles the table: parses each row and flattens its intro and repeat into
// patterns of durations and bitfields, with what each bitfield tells.
#include "protocol/protocol_engine.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace qmx5 {
namespace {

using irp::Expr;
using irp::Item;

std::uint64_t Mask(int width)
{
    // Shifting a 64-bit value by 64 is undefined, so full width has a branch of its own. Mask(8)
    // is 0xFF.
    return width >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << width) - 1;
}

// Each phase gets a Flattener of its own with a fresh environment, so what the intro assigned is
// not set while the repeat is flattened. The intro has to run first, because it finds the endless
// stream the repeat is made of.
enum class Phase { Intro, Repeat };

// Walks the row's streams as the renderer does, writing what the decoder
// will meet instead of durations.
class Flattener {
public:
    Flattener(const irp::Protocol& protocol, Phase phase) : protocol_(protocol), phase_(phase)
    {
        // No slot starts as set, parameters included. Only assignments met on the walk set one,
        // which is why Run can take every set slot as a fixed value of the part.
        env_.Values.assign(protocol.Names.size(), 0);
        env_.Set.assign(protocol.Names.size(), 0);
        for (const irp::Parameter& parameter : protocol.Parameters)
            parameters_.push_back(parameter.Slot);
    }

    // The part; false when the row holds something the decoder cannot read.
    bool Run(Pattern& out, int& foreverStream, int& foreverSpec)
    {
        out_ = &out;
        if (phase_ == Phase::Intro) {
            // Stream 0 is the outermost one, and bit spec 0 holds until a stream brings its own.
            if (!Stream(0, 0))
                return false;
            foreverStream = forever_;
            foreverSpec = foreverSpec_;
        } else if (foreverStream >= 0) {
            // Body rather than Stream: the repeat is one pass of the endless stream, whatever its
            // minimum count. Without an endless stream the pattern stays empty, and TryRow then
            // refuses a capture with durations left after the intro.
            if (!Body(foreverStream, foreverSpec))
                return false;
        }
        // Slots are collected in rising order, so the Fixed lists of intro and repeat can be
        // compared directly in CompileAll.
        for (std::size_t slot = 0; slot < env_.Set.size(); ++slot) {
            if (env_.Set[slot])
                out.Fixed.emplace_back(static_cast<int>(slot), env_.Values[slot]);
        }
        // The silence after the last mark of a part ends a frame.
        if (!out.Items.empty() && out.Items.back().Type == PatternItem::Kind::Duration && out.Items.back().Us < 0)
            out.Items.back().Type = PatternItem::Kind::FrameGap;
        return ok_;
    }

private:
    bool IsParameter(int slot) const { return std::ranges::find(parameters_, slot) != parameters_.end(); }

    std::optional<long long> Constant(const Expr& e) const { return irp::Evaluate(protocol_, e, env_); }

    // A capture shows two marks or two spaces in a row as one duration, so neighbours of the same
    // sign are added up: -500 then -1000 becomes -1500. Frame gaps and bitfields are never merged
    // and keep the durations around them apart.
    void Push(PatternItem item)
    {
        std::vector<PatternItem>& items = out_->Items;
        if (item.Type == PatternItem::Kind::Duration && !items.empty()
            && items.back().Type == PatternItem::Kind::Duration && (items.back().Us > 0) == (item.Us > 0)) {
            items.back().Us += item.Us;
            return;
        }
        // A capture starts with a mark, so a space written before anything else could never be
        // matched.
        if (item.Type == PatternItem::Kind::Duration && item.Us < 0 && items.empty())
            return;
        if (item.Type == PatternItem::Kind::Bits)
            ++out_->BitsItems;
        items.push_back(item);
    }

    bool Stream(int index, int spec)
    {
        const irp::Stream& stream = protocol_.Streams[index];
        // The spec is passed by value: a nested stream's own bit spec holds for that stream and
        // what is inside it, and the enclosing one is back in force afterwards.
        if (stream.BitSpec >= 0)
            spec = stream.BitSpec;
        // While flattening the repeat, an endless stream nested in the body is played just its
        // minimum number of times, like a finite one.
        if (!stream.Forever || phase_ != Phase::Intro) {
            for (int i = 0; i < stream.Count && !stopped_; ++i) {
                if (!Body(index, spec))
                    return false;
            }
            return true;
        }
        // The passes an endless stream must make at least belong to the intro: with a count of 2,
        // two bodies are written here and the repeat pattern describes the ones after them.
        for (int i = 0; i < stream.Count; ++i) {
            if (!Body(index, spec))
                return false;
        }
        // With a minimum of zero and nothing written before it, the first pass serves as the
        // intro. Otherwise the intro would be empty and the first frame would have no pattern to
        // solve the parameters from.
        if (stream.Count == 0 && out_->Items.empty() && !Body(index, spec))
            return false;
        forever_ = index;
        foreverSpec_ = spec;
        // Nothing written after an endless stream is ever reached, so the flag ends the walk in
        // every enclosing stream.
        stopped_ = true;
        return true;
    }

    bool Body(int index, int spec)
    {
        // The flag is cleared so that this pass starts at its first item even if an earlier pass
        // met an endless stream, then joined with the old value so that a stop is not lost on the
        // way out. It is raised in the intro phase alone, so the repeat's body is walked to its
        // end.
        const bool wasStopped = stopped_;
        stopped_ = false;
        for (const Item& item : protocol_.Streams[index].Items) {
            if (!ItemOf(item, spec))
                return false;
            if (stopped_)
                break;
        }
        stopped_ = stopped_ || wasStopped;
        return true;
    }

    bool ItemOf(const Item& item, int spec)
    {
        switch (item.Type) {
        case Item::Kind::Flash:
        case Item::Kind::Gap:
        case Item::Kind::Extent: {
            const auto amount = Constant(item.Value);
            // A duration that cannot be worked out before the parameters are known has no fixed
            // length to match, so the whole row is given up as not decodable.
            if (!amount)
                return ok_ = false;
            // Marks are positive and spaces negative from here on. With a scale of 564, a flash of
            // 16 becomes 9024 and a gap of 8 becomes -4512. An extent spans the frame as a whole
            // rather than its closing silence, so it is flagged for MinGap to leave out.
            const double us = static_cast<double>(*amount) * item.Scale;
            if (item.Type == Item::Kind::Extent)
                Push({.Type = PatternItem::Kind::FrameGap, .Us = -us, .FromExtent = true});
            else
                Push({.Type = PatternItem::Kind::Duration, .Us = item.Type == Item::Kind::Flash ? us : -us});
            return true;
        }
        case Item::Kind::Assign: {
            // An assignment that cannot be worked out yet does not fail the row; its slot merely
            // stays out of Fixed.
            if (const auto value = Constant(item.Value)) {
                env_.Values[item.Slot] = *value;
                env_.Set[item.Slot] = 1;
            }
            return true;
        }
        case Item::Kind::Stream: return Stream(item.Sub, spec);
        case Item::Kind::Variation: {
            // The intro takes the first alternative and the repeat the second; with a single
            // alternative both take that one.
            const std::size_t pick = std::min<std::size_t>(phase_ == Phase::Intro ? 0 : 1,
                                                           item.Alternatives.size() - 1);
            for (const Item& inner : item.Alternatives[pick]) {
                if (!ItemOf(inner, spec))
                    return false;
            }
            return true;
        }
        case Item::Kind::Bits: return BitsOf(item.Value, spec);
        }
        return true;
    }

    // A parameter times a power of two ("F*256", "F<<8"): its slot and the power.
    std::optional<std::pair<int, int>> Scaled(const Expr& e) const
    {
        if ((e.Kind != Expr::Op::Mul && e.Kind != Expr::Op::Shl) || e.Args.size() != 2)
            return std::nullopt;
        const Expr* name = &e.Args[0];
        const Expr* factor = &e.Args[1];
        // A product may be written either way round, 256*F as well as F*256. A shift is not
        // swapped, since 8<<F is no scaling of F.
        if (e.Kind == Expr::Op::Mul && name->Kind != Expr::Op::Name)
            std::swap(name, factor);
        if (name->Kind != Expr::Op::Name || factor->Kind != Expr::Op::Number
            || !IsParameter(static_cast<int>(name->Value)))
            return std::nullopt;
        const long long f = factor->Value;
        int shift = 0;
        // Both spellings give the same result: F<<8 has shift 8, and so has F*256, as 256 has
        // eight trailing zero bits. A factor such as 3 gives nothing, and the field is then only
        // recomputed in Verify.
        if (e.Kind == Expr::Op::Shl)
            shift = static_cast<int>(f);
        else if (f > 0 && std::has_single_bit(static_cast<unsigned long long>(f)))
            shift = std::countr_zero(static_cast<unsigned long long>(f));
        else
            return std::nullopt;
        return std::pair<int, int>(static_cast<int>(name->Value), shift);
    }

    bool BitsOf(const Expr& field, int spec)
    {
        // Args holds the data, the width and, if HasOffset, the offset. Width and offset must be
        // known now, and the width must fit the 64-bit word the walker gathers bits in.
        const auto width = Constant(field.Args[1]);
        const auto offset = field.HasOffset ? Constant(field.Args[2]) : std::optional<long long>(0);
        if (!width || !offset || *width <= 0 || *width > 64)
            return ok_ = false;
        // Field points into the parsed row, so that row has to outlive the pattern. MsbFirst is an
        // exclusive or: a reversed field in an msb row arrives lowest bit first, and one in an lsb
        // row highest bit first.
        PatternItem item{.Type = PatternItem::Kind::Bits,
                         .Field = &field,
                         .Spec = spec,
                         .Width = static_cast<int>(*width),
                         .MsbFirst = protocol_.Msb != field.Reversed,
                         .Offset = static_cast<int>(*offset)};
        if (const auto data = Constant(field.Args[0])) {
            std::uint64_t value = static_cast<std::uint64_t>(*data);
            if (field.Complement)
                value = ~value;
            item.Constant = true;
            // The complement comes first, then offset and width cut out the bits sent: 0x1234 at
            // offset 8, width 8, is 0x12, and the complement of 5 in four bits is 10. The shift is
            // capped because 64 or more is undefined.
            item.Value = (value >> std::min<long long>(*offset, 63)) & Mask(item.Width);
        } else if (field.Args[0].Kind == Expr::Op::Name && IsParameter(static_cast<int>(field.Args[0].Value))) {
            // The offset stays with the item: a field of F with width 4 and offset 4 tells Solve
            // bits 4 to 7 of F, and another field has to supply the rest.
            item.Slot = static_cast<int>(field.Args[0].Value);
            item.Complement = field.Complement;
        } else if (const auto scaled = Scaled(field.Args[0]); scaled && *offset == 0 && !field.Complement) {
            // For F*256 in 16 bits the shift is 8: a field read as 0x1200 gives Solve F=0x12, and
            // Verify confirms the low byte.
            item.Slot = scaled->first;
            item.Shift = scaled->second;
        }
        Push(item);
        return true;
    }

    const irp::Protocol& protocol_;
    Phase phase_;
    irp::Environment env_;
    std::vector<int> parameters_;
    Pattern* out_ = nullptr;
    int forever_ = -1, foreverSpec_ = 0;
    bool stopped_ = false;
    bool ok_ = true;
};

// The symbols of each bit spec as signed microseconds; false when one holds
// more than marks and spaces.
bool CompileSymbols(CompiledProtocol& compiled)
{
    const irp::Protocol& p = compiled.Irp;
    irp::Environment env;
    for (const irp::BitSpec& spec : p.BitSpecs) {
        // A symbol's place in this list is the bit value TakeSymbol returns for it, so the order
        // of the spec must be kept.
        std::vector<std::vector<double>>& symbols = compiled.Symbols.emplace_back();
        for (const std::vector<Item>& symbol : spec.Symbols) {
            std::vector<double>& durations = symbols.emplace_back();
            for (const Item& item : symbol) {
                if (item.Type != Item::Kind::Flash && item.Type != Item::Kind::Gap)
                    return false;
                const auto amount = irp::Evaluate(p, item.Value, env);
                if (!amount)
                    return false;
                const double us = static_cast<double>(*amount) * item.Scale;
                durations.push_back(item.Type == Item::Kind::Flash ? us : -us);
            }
            if (durations.empty())
                return false;
        }
        // One entry per spec, in step with Symbols. Symbols of 889,-889 and -889,889 make a spec
        // bi-phase, because one starts with a space; 564,-564 and 564,-1692 do not. The check
        // above for empty symbols keeps front() valid.
        compiled.Biphase.push_back(std::ranges::any_of(symbols, [](const auto& s) { return s.front() < 0; }));
    }
    return true;
}

// The least silence that ends a frame: well above every space of a symbol.
// A row's own fixed spaces are matched as they are written, so they do not
// count (Dish_Network's frames are 15 units apart, as long as its leader).
double MinGap(const CompiledProtocol& compiled)
{
    double longest = 0;
    for (const auto& symbols : compiled.Symbols) {
        for (const auto& symbol : symbols) {
            for (const double us : symbol)
                longest = std::max(longest, -us);
        }
    }
    // A longest space of 1692 gives 2707, so the floor of 3000 holds; one of 2500 gives 4000.
    double gap = std::max(3000.0, 1.6 * longest);
    // A row whose frames are closer than that says so with a written gap.
    for (const Pattern* pattern : {&compiled.Intro, &compiled.Repeat}) {
        for (const PatternItem& item : pattern->Items) {
            // Us is negative here, so a written gap of 2500 lowers the limit to 2000, leaving a
            // fifth for captures that come out short. Both patterns must be flattened before this
            // runs.
            if (item.Type == PatternItem::Kind::FrameGap && !item.FromExtent)
                gap = std::min(gap, -0.8 * item.Us);
        }
    }
    return gap;
}

std::vector<int> PrintOrder(const irp::Protocol& p)
{
    // Holds indexes into Parameters, not slots. Parameters declared as F, D, T come out as 1, 0,
    // 2.
    std::vector<int> order;
    for (const char* first : {"D", "S", "F"}) {
        for (std::size_t i = 0; i < p.Parameters.size(); ++i) {
            if (p.Names[p.Parameters[i].Slot] == first)
                order.push_back(static_cast<int>(i));
        }
    }
    for (std::size_t i = 0; i < p.Parameters.size(); ++i) {
        if (std::ranges::find(order, static_cast<int>(i)) == order.end())
            order.push_back(static_cast<int>(i));
    }
    return order;
}

std::vector<CompiledProtocol> CompileAll()
{
    std::vector<CompiledProtocol> all;
    for (const ProtocolRow& row : ProtocolRows()) {
        auto parsed = irp::Parse(row.Irp);
        // A refused row keeps its entry too: PreferredOver and DecodeOrder name rows by their
        // index in this list.
        CompiledProtocol& compiled = all.emplace_back();
        compiled.Row = &row;
        // A row the notation reader refuses is a fault of the table; the
        // table test names it.
        if (std::holds_alternative<std::string>(parsed))
            continue;
        compiled.Irp = std::move(std::get<irp::Protocol>(parsed));
        compiled.Printed = PrintOrder(compiled.Irp);
        int foreverStream = -1, foreverSpec = 0;
        // The order of the chain matters: the intro's Run fills in foreverStream and foreverSpec,
        // which the repeat's Run reads.
        compiled.Decodable = !row.Hidden && CompileSymbols(compiled)
                          && Flattener(compiled.Irp, Phase::Intro).Run(compiled.Intro, foreverStream, foreverSpec)
                          && Flattener(compiled.Irp, Phase::Repeat).Run(compiled.Repeat, foreverStream, foreverSpec);
        compiled.MinGapUs = MinGap(compiled);
        // TryRow reads a capture that lacks its intro by the repeat pattern, which is worth trying
        // only if the two differ. Fixed counts as well, since the same fields under another
        // assigned value read differently.
        compiled.DistinctIntro =
            !compiled.Repeat.Items.empty()
            && (compiled.Intro.Fixed != compiled.Repeat.Fixed
                || !std::ranges::equal(compiled.Intro.Items, compiled.Repeat.Items,
                                       [](const PatternItem& a, const PatternItem& b) {
                                           return a.Type == b.Type && a.Us == b.Us && a.Field == b.Field;
                                       }));
    }
    // A second pass, because a row may name one further down the table.
    for (CompiledProtocol& compiled : all) {
        std::string_view rest = compiled.Row->PreferOver;
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            // Names are compared as they stand, blanks included. For the last name comma is npos,
            // and substr takes all that is left.
            const std::string_view name = rest.substr(0, comma);
            // A row naming its own name wins over the other rows of that name.
            for (std::size_t i = 0; i < all.size(); ++i) {
                if (!all[i].Row->Hidden && all[i].Row->Name == name && &all[i] != &compiled)
                    compiled.PreferredOver.push_back(static_cast<int>(i));
            }
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
    }
    return all;
}

bool RefersToNames(const Expr& e)
{
    if (e.Kind == Expr::Op::Name)
        return true;
    return std::ranges::any_of(e.Args, RefersToNames);
}

}  // namespace

const std::vector<CompiledProtocol>& CompiledProtocols()
{
    // Built on the first call and unchanged afterwards, so pointers and indexes into the list stay
    // valid.
    static const std::vector<CompiledProtocol> all = CompileAll();
    return all;
}

const std::vector<int>& DecodeOrder()
{
    static const std::vector<int> order = [] {
        const std::vector<CompiledProtocol>& all = CompiledProtocols();
        std::vector<int> out;
        std::vector<char> state(all.size(), 0);  // 1 visiting, 2 placed
        // A row is placed after every row that wins over it.
        std::vector<std::vector<int>> winners(all.size());
        for (std::size_t i = 0; i < all.size(); ++i) {
            for (const int loser : all[i].PreferredOver)
                winners[loser].push_back(static_cast<int>(i));
        }
        // Depth first: if row 2 wins over row 0, placing row 0 puts out 2, then 0, and row 1
        // follows. AnalyzeProtocolFully can skip a beaten row only if the winner was tried before
        // it. The lambda is handed itself as `self` in order to recurse.
        const auto place = [&](auto&& self, int i) -> void {
            if (state[i] != 0)
                return;  // placed, or a cycle in the table: keep the order met
            // Marked before the recursion, so two rows that each win over the other end it: the
            // second finds the first being visited and is placed, then the first.
            state[i] = 1;
            for (const int winner : winners[i])
                self(self, winner);
            state[i] = 2;
            out.push_back(i);
        };
        for (std::size_t i = 0; i < all.size(); ++i)
            place(place, static_cast<int>(i));
        return out;
    }();
    return order;
}

const CompiledProtocol* FindProtocol(std::string_view name)
{
    // The first row of that name is taken; a hidden row sharing the name is left to
    // FindFlipperForm.
    for (const CompiledProtocol& p : CompiledProtocols()) {
        if (!p.Row->Hidden && !p.Row->DecodeOnly && p.Row->Name == name)
            return &p;
    }
    return nullptr;
}

const CompiledProtocol* FindFlipperForm(std::string_view name)
{
    for (const CompiledProtocol& p : CompiledProtocols()) {
        if (p.Row->Hidden && p.Row->Name == name)
            return &p;
    }
    return nullptr;
}

std::vector<std::pair<std::string, long long>> PrintedParameters(const CompiledProtocol& protocol,
                                                                 const irp::Environment& env)
{
    std::vector<std::pair<std::string, long long>> out;
    const irp::Protocol& p = protocol.Irp;
    for (const int index : protocol.Printed) {
        const irp::Parameter& parameter = p.Parameters[index];
        const std::string& name = p.Names[parameter.Slot];
        const long long value = env.Values[parameter.Slot];
        // A value its default gives is left out: an S implied by D, or a
        // maker code at its usual value. D, S, F and the toggle always show
        // when they are not implied by another parameter.
        if (parameter.Default) {
            // With a default of 255-D, D=4 and S=251 print D alone, while S=8 is printed. A toggle
            // whose default is a plain number is printed even at that number.
            const bool implied = RefersToNames(*parameter.Default);
            const bool always = name == "D" || name == "S" || name == "F" || name == "T";
            if (implied || !always) {
                // If the default cannot be evaluated, the empty result equals no value and the
                // parameter is printed.
                if (irp::Evaluate(p, *parameter.Default, env) == value)
                    continue;
            }
        }
        out.emplace_back(name, value);
    }
    return out;
}

std::optional<RenderError> FillParameters(const CompiledProtocol& protocol,
                                          std::span<const std::pair<std::string, long long>> values,
                                          irp::Environment& env)
{
    const irp::Protocol& p = protocol.Irp;
    // Whatever the caller had in the environment is dropped. On an error it is left partly filled,
    // so it is of use only when nothing is returned.
    env.Values.assign(p.Names.size(), 0);
    env.Set.assign(p.Names.size(), 0);
    const auto range = [&](const irp::Parameter& parameter) {
        return p.Names[parameter.Slot] + " (" + std::to_string(parameter.Min) + ".." + std::to_string(parameter.Max)
             + ")";
    };
    for (const auto& entry : values) {
        // Named, not bound: clang 14 lets no lambda capture a structured binding.
        const std::string& name = entry.first;
        const long long value = entry.second;
        // Names have to match exactly. If one is given twice, the later value replaces the
        // earlier.
        const auto parameter = std::ranges::find_if(p.Parameters, [&](const irp::Parameter& candidate) {
            return p.Names[candidate.Slot] == name;
        });
        if (parameter == p.Parameters.end()) {
            std::string known;
            for (const irp::Parameter& candidate : p.Parameters)
                known += (known.empty() ? "" : ", ") + range(candidate);
            return RenderError{RenderError::Kind::UnknownParameter, std::string(protocol.Row->Name), name, known};
        }
        if (value < parameter->Min || value > parameter->Max)
            return RenderError{RenderError::Kind::OutOfRange, std::string(protocol.Row->Name), range(*parameter), {}, value};
        env.Values[parameter->Slot] = value;
        env.Set[parameter->Slot] = 1;
    }
    // Defaults may refer to other parameters: fill in the order written.
    for (const irp::Parameter& parameter : p.Parameters) {
        if (env.Set[parameter.Slot])
            continue;
        // A parameter without a default and one whose default cannot be evaluated are both
        // reported as missing.
        const auto value = parameter.Default ? irp::Evaluate(p, *parameter.Default, env) : std::nullopt;
        if (!value)
            return RenderError{RenderError::Kind::MissingParameter, std::string(protocol.Row->Name), range(parameter)};
        env.Values[parameter.Slot] = *value;
        env.Set[parameter.Slot] = 1;
    }
    return std::nullopt;
}

}  // namespace qmx5

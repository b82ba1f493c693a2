// A recursive-descent reader of IRP. Names become slots as they are met, so
// the renderer and decoder index values instead of looking names up.
#include <cctype>
#include <charconv>
#include <cmath>

#include "protocol/irp.h"

namespace qmx5::irp {

int Protocol::SlotOf(std::string_view name) const
{
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

namespace {

struct Failure {
    std::string Message;
};

class Parser {
public:
    explicit Parser(std::string_view text) : text_(text) {}

    Protocol Run()
    {
        Expect('{');
        GeneralSpec();
        protocol_.BitSpecs.emplace_back();
        protocol_.Streams.emplace_back();
        Expect('<');
        protocol_.BitSpecs[0] = ParseBitSpec();
        Expect('(');
        Stream top;
        top.Items = BareStream(')');
        Expect(')');
        top.BitSpec = 0;
        RepeatMarker(top);
        protocol_.Streams[0] = std::move(top);
        while (Peek() == '{')
            Definitions();
        if (Peek() == '[')
            Parameters();
        if (Peek() != 0)
            Fail("unexpected text at the end");
        protocol_.Definitions.resize(protocol_.Names.size());
        return std::move(protocol_);
    }

private:
    [[noreturn]] void Fail(const std::string& what)
    {
        throw Failure{what + " at " + std::to_string(at_)};
    }

    void SkipSpace()
    {
        for (;;) {
            while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_])))
                ++at_;
            if (text_.substr(at_).starts_with("/*")) {
                const std::size_t end = text_.find("*/", at_ + 2);
                at_ = end == std::string_view::npos ? text_.size() : end + 2;
                continue;
            }
            return;
        }
    }
    char Peek()
    {
        SkipSpace();
        return at_ < text_.size() ? text_[at_] : 0;
    }
    char PeekAt(std::size_t ahead)
    {
        SkipSpace();
        return at_ + ahead < text_.size() ? text_[at_ + ahead] : 0;
    }
    bool Accept(char c)
    {
        if (Peek() != c)
            return false;
        ++at_;
        return true;
    }
    bool Accept(std::string_view word)
    {
        SkipSpace();
        if (!text_.substr(at_).starts_with(word))
            return false;
        at_ += word.size();
        return true;
    }
    void Expect(char c)
    {
        if (!Accept(c))
            Fail(std::string("expected '") + c + "'");
    }

    static bool NameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
    static bool NamePart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

    std::string Name()
    {
        SkipSpace();
        const std::size_t start = at_;
        while (at_ < text_.size() && NamePart(text_[at_]))
            ++at_;
        return std::string(text_.substr(start, at_ - start));
    }

    int Slot(const std::string& name)
    {
        const int slot = protocol_.SlotOf(name);
        if (slot >= 0)
            return slot;
        protocol_.Names.push_back(name);
        return static_cast<int>(protocol_.Names.size()) - 1;
    }

    // A decimal (possibly with a fraction), hex or binary number.
    double Number()
    {
        SkipSpace();
        const char* begin = text_.data() + at_;
        const char* end = text_.data() + text_.size();
        if (text_.substr(at_).starts_with("0x") || text_.substr(at_).starts_with("0b")) {
            const int base = text_[at_ + 1] == 'x' ? 16 : 2;
            unsigned long long value = 0;
            const auto [next, error] = std::from_chars(begin + 2, end, value, base);
            if (error != std::errc())
                Fail("bad number");
            at_ = static_cast<std::size_t>(next - text_.data());
            return static_cast<double>(value);
        }
        double value = 0;
        const auto [next, error] = std::from_chars(begin, end, value);
        if (error != std::errc())
            Fail("expected a number");
        at_ = static_cast<std::size_t>(next - text_.data());
        return value;
    }
    long long Integer()
    {
        SkipSpace();
        const char* begin = text_.data() + at_;
        if (text_.substr(at_).starts_with("0x") || text_.substr(at_).starts_with("0b"))
            return static_cast<long long>(Number());
        long long value = 0;
        const auto [next, error] = std::from_chars(begin, text_.data() + text_.size(), value);
        if (error != std::errc())
            Fail("expected a number");
        at_ = static_cast<std::size_t>(next - text_.data());
        return value;
    }

    void GeneralSpec()
    {
        double unit = 1;
        bool periods = false;
        do {
            if (Accept("msb")) {
                protocol_.Msb = true;
                continue;
            }
            if (Accept("lsb")) {
                protocol_.Msb = false;
                continue;
            }
            const double value = Number();
            if (Accept('k'))
                protocol_.CarrierHz = value * 1000;
            else if (Accept('%'))
                continue;
            else if (Accept('p')) {
                unit = value;
                periods = true;
            } else {
                Accept('u');
                unit = value;
            }
        } while (Accept(','));
        Expect('}');
        protocol_.UnitUs = periods ? unit * 1e6 / protocol_.CarrierHz : unit;
    }

    BitSpec ParseBitSpec()
    {
        BitSpec spec;
        do {
            spec.Symbols.push_back(BareStream('|', '>'));
        } while (Accept('|'));
        Expect('>');
        const std::size_t n = spec.Symbols.size();
        spec.BitsPerSymbol = n == 2 ? 1 : n == 4 ? 2 : n == 8 ? 3 : n == 16 ? 4 : 0;
        if (spec.BitsPerSymbol == 0)
            Fail("a bit specification needs 2, 4, 8 or 16 symbols");
        return spec;
    }

    std::vector<Item> BareStream(char end, char otherEnd = 0)
    {
        std::vector<Item> items;
        if (Peek() == end || (otherEnd && Peek() == otherEnd))
            return items;
        do {
            items.push_back(ParseItem());
        } while (Accept(','));
        return items;
    }

    // "m" milliseconds, "u" microseconds, "p" carrier periods, none: units.
    double Scale()
    {
        if (at_ < text_.size()) {
            const char c = text_[at_];
            const bool suffix = at_ + 1 >= text_.size() || !NamePart(text_[at_ + 1]);
            if (suffix && c == 'm') {
                ++at_;
                return 1000;
            }
            if (suffix && c == 'u') {
                ++at_;
                return 1;
            }
            if (suffix && c == 'p') {
                ++at_;
                return 1e6 / protocol_.CarrierHz;
            }
        }
        return 0;
    }

    Item Duration(Item::Kind kind)
    {
        Item item;
        item.Type = kind;
        if (NameStart(Peek())) {
            item.Value = {Expr::Op::Name, Slot(Name())};
        } else {
            item.Value.Kind = Expr::Op::Number;
            item.Value.Value = 0;
            const double amount = Number();
            item.Scale = Scale();
            // Keep fractions: the amount is stored in thousandths.
            item.Value.Value = std::llround(amount * 1000);
            item.Scale = (item.Scale == 0 ? protocol_.UnitUs : item.Scale) / 1000;
            return item;
        }
        item.Scale = Scale();
        if (item.Scale == 0)
            item.Scale = protocol_.UnitUs;
        return item;
    }

    Item ParseItem()
    {
        const char c = Peek();
        if (c == '<') {
            ++at_;
            protocol_.BitSpecs.push_back(ParseBitSpec());
            const int spec = static_cast<int>(protocol_.BitSpecs.size()) - 1;
            Expect('(');
            Item item = SubStream();
            protocol_.Streams[item.Sub].BitSpec = spec;
            return item;
        }
        if (c == '(') {
            // A stream, or a bitfield of a bracketed expression: "(D-1):4".
            const std::size_t start = at_;
            ++at_;
            std::size_t scan = at_;
            int level = 1;
            while (scan < text_.size() && level > 0) {
                if (text_[scan] == '(')
                    ++level;
                else if (text_[scan] == ')')
                    --level;
                ++scan;
            }
            std::size_t after = scan;
            while (after < text_.size() && std::isspace(static_cast<unsigned char>(text_[after])))
                ++after;
            if (after < text_.size() && text_[after] == ':') {
                at_ = start;
                return Bits();
            }
            return SubStream();
        }
        if (c == '[') {
            Item item;
            item.Type = Item::Kind::Variation;
            while (Accept('[')) {
                item.Alternatives.push_back(BareStream(']'));
                Expect(']');
            }
            return item;
        }
        if (c == '^') {
            ++at_;
            return Duration(Item::Kind::Extent);
        }
        if (c == '-') {
            ++at_;
            return Duration(Item::Kind::Gap);
        }
        if (NameStart(c)) {
            const std::size_t start = at_;
            const std::string name = Name();
            if (Peek() == '=' && PeekAt(1) != '=') {
                ++at_;
                Item item;
                item.Type = Item::Kind::Assign;
                item.Slot = Slot(name);
                item.Value = Expression();
                return item;
            }
            at_ = start;
        }
        // A bitfield, or a mark.
        const std::size_t start = at_;
        if (c != '~' && c != '#') {
            if (NameStart(c))
                Name();
            else
                Number();
            // A unit suffix or a separator: a mark.
            if (Peek() != ':') {
                at_ = start;
                return Duration(Item::Kind::Flash);
            }
            at_ = start;
        }
        return Bits();
    }

    Item SubStream()
    {
        Stream stream;
        stream.Items = BareStream(')');
        Expect(')');
        RepeatMarker(stream);
        protocol_.Streams.push_back(std::move(stream));
        Item item;
        item.Type = Item::Kind::Stream;
        item.Sub = static_cast<int>(protocol_.Streams.size()) - 1;
        return item;
    }

    void RepeatMarker(Stream& stream)
    {
        if (Accept('*')) {
            stream.Count = 0;
            stream.Forever = true;
        } else if (Accept('+')) {
            stream.Forever = true;
        } else if (std::isdigit(static_cast<unsigned char>(Peek()))) {
            stream.Count = static_cast<int>(Integer());
            stream.Forever = Accept('+');
        }
    }

    Item Bits()
    {
        Item item;
        item.Type = Item::Kind::Bits;
        item.Value = BitFieldExpr(true);
        if (item.Value.Kind != Expr::Op::BitField || item.Value.Infinite)
            Fail("expected a bitfield");
        return item;
    }

    // [~]primary:[-]width[:offset] or primary::offset; without a colon, the primary.
    Expr BitFieldExpr(bool required)
    {
        const bool complement = Accept('~');
        Expr data = Primary();
        if (Peek() != ':') {
            if (complement || required) {
                if (required)
                    Fail("expected ':'");
                return Expr{Expr::Op::Complement, 0, false, false, false, false, {std::move(data)}};
            }
            return data;
        }
        ++at_;
        Expr field{Expr::Op::BitField};
        field.Complement = complement;
        field.Args.push_back(std::move(data));
        if (Accept(':')) {
            field.Infinite = true;
            field.HasOffset = true;
            field.Args.push_back(Expr{});
            field.Args.push_back(Primary());
            return field;
        }
        if (Accept('-'))
            field.Reversed = true;
        field.Args.push_back(Primary());
        if (Peek() == ':') {
            ++at_;
            field.HasOffset = true;
            field.Args.push_back(Primary());
        }
        return field;
    }

    Expr Primary()
    {
        const char c = Peek();
        if (c == '(') {
            ++at_;
            Expr inner = Expression();
            Expect(')');
            return inner;
        }
        if (NameStart(c))
            return Expr{Expr::Op::Name, Slot(Name())};
        if (std::isdigit(static_cast<unsigned char>(c)))
            return Expr{Expr::Op::Number, Integer()};
        Fail("expected a value");
    }

    Expr Unary()
    {
        if (Accept('-'))
            return Expr{Expr::Op::Neg, 0, false, false, false, false, {Unary()}};
        if (Accept('!'))
            return Expr{Expr::Op::Not, 0, false, false, false, false, {Unary()}};
        if (Accept('#'))
            return Expr{Expr::Op::Count, 0, false, false, false, false, {Unary()}};
        // "~F:4" complements the field, "~(x)" a value; "F:4:4" is a field.
        return BitFieldExpr(false);
    }

    Expr PowerExpr()
    {
        Expr left = Unary();
        if (Accept("**"))
            return Binary(Expr::Op::Power, std::move(left), PowerExpr());
        return left;
    }

    static Expr Binary(Expr::Op op, Expr left, Expr right)
    {
        Expr e{op};
        e.Args.push_back(std::move(left));
        e.Args.push_back(std::move(right));
        return e;
    }

    struct Level {
        std::string_view Token;
        Expr::Op Op;
    };

    Expr BinaryLevel(int level)
    {
        static const std::vector<std::vector<Level>> kLevels = {
            {{"||", Expr::Op::LogOr}},
            {{"&&", Expr::Op::LogAnd}},
            {{"|", Expr::Op::Or}},
            {{"^", Expr::Op::Xor}},
            {{"&", Expr::Op::And}},
            {{"==", Expr::Op::Eq}, {"!=", Expr::Op::Ne}},
            {{"<=", Expr::Op::Le}, {">=", Expr::Op::Ge}, {"<<", Expr::Op::Shl}, {">>", Expr::Op::Shr},
             {"<", Expr::Op::Lt}, {">", Expr::Op::Gt}},
            {{"+", Expr::Op::Add}, {"-", Expr::Op::Sub}},
            {{"*", Expr::Op::Mul}, {"/", Expr::Op::Div}, {"%", Expr::Op::Mod}},
        };
        if (level == static_cast<int>(kLevels.size()))
            return PowerExpr();
        Expr left = BinaryLevel(level + 1);
        for (;;) {
            bool matched = false;
            for (const Level& candidate : kLevels[level]) {
                SkipSpace();
                const std::string_view rest = text_.substr(at_);
                if (!rest.starts_with(candidate.Token))
                    continue;
                // "|" is not "||", "&" not "&&", "*" not "**", "<" not "<<".
                if (candidate.Token.size() == 1 && rest.size() > 1
                    && (rest[1] == candidate.Token[0] || (candidate.Token == "<" && rest[1] == '=')
                        || (candidate.Token == ">" && rest[1] == '=')))
                    continue;
                at_ += candidate.Token.size();
                left = Binary(candidate.Op, std::move(left), BinaryLevel(level + 1));
                matched = true;
                break;
            }
            if (!matched)
                return left;
        }
    }

    Expr Expression()
    {
        Expr condition = BinaryLevel(0);
        if (!Accept('?'))
            return condition;
        Expr yes = Expression();
        Expect(':');
        Expr no = Expression();
        Expr e{Expr::Op::Cond};
        e.Args.push_back(std::move(condition));
        e.Args.push_back(std::move(yes));
        e.Args.push_back(std::move(no));
        return e;
    }

    void Definitions()
    {
        Expect('{');
        if (Accept('}'))
            return;
        do {
            const int slot = Slot(Name());
            Expect('=');
            Expr value = Expression();
            if (protocol_.Definitions.size() <= static_cast<std::size_t>(slot))
                protocol_.Definitions.resize(slot + 1);
            protocol_.Definitions[slot] = std::move(value);
        } while (Accept(','));
        Expect('}');
    }

    void Parameters()
    {
        Expect('[');
        do {
            Parameter parameter;
            parameter.Slot = Slot(Name());
            Accept('@');
            Expect(':');
            parameter.Min = Integer();
            if (!Accept(".."))
                Fail("expected '..'");
            parameter.Max = Integer();
            if (Accept('='))
                parameter.Default = Expression();
            protocol_.Parameters.push_back(std::move(parameter));
        } while (Accept(','));
        Expect(']');
    }

    std::string_view text_;
    std::size_t at_ = 0;
    Protocol protocol_;
};

}  // namespace

std::variant<Protocol, std::string> Parse(std::string_view text)
{
    try {
        return Parser(text).Run();
    } catch (const Failure& failure) {
        return failure.Message;
    }
}

}  // namespace qmx5::irp

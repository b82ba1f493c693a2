#pragma once
// IRP, the public notation for infrared protocols, parsed into a tree the
// renderer and the decoder both walk:
//   {38.4k,564,msb}            carrier, unit in microseconds (or "p" periods), bit order
//   <1,-1|1,-3>                the symbols of the bits, 0 first (2, 4 or 16 of them)
//   (16,-8,D:8,~F:8,1,^108m)*  marks, spaces, bitfields, extents; * + N N+ repeat it
//   {C=D^F}                    definitions
//   [D:0..255,S:0..255=255-D]  parameters, their ranges and defaults
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qmx5::irp {

struct Expr {
    enum class Op : std::uint8_t {
        Number, Name, Neg, Not, Complement, Count, Power, Mul, Div, Mod, Add, Sub, Shl, Shr,
        Lt, Le, Gt, Ge, Eq, Ne, And, Xor, Or, LogAnd, LogOr, Cond,
        BitField,  // Args: data, width (absent: infinite), offset (absent: 0)
    };
    Op Kind = Op::Number;
    long long Value = 0;  // Number: the value; Name: the slot
    bool Complement = false, Reversed = false, Infinite = false, HasOffset = false;
    std::vector<Expr> Args;
};

struct Item;

struct Stream {
    std::vector<Item> Items;
    int BitSpec = -1;      // its own symbols; -1: those around it
    int Count = 1;         // times sent in a row
    bool Forever = false;  // then repeated while the button is held ("*": Count 0, "+": Count 1)
};

struct Item {
    enum class Kind : std::uint8_t { Flash, Gap, Extent, Bits, Assign, Stream, Variation };
    Kind Type = Kind::Flash;
    Expr Value;        // Flash, Gap, Extent: the amount; Bits: a BitField; Assign: the value
    double Scale = 0;  // microseconds an amount of 1 lasts (0: the unit)
    int Slot = -1;     // Assign: the name set
    int Sub = -1;      // Stream: index into Protocol::Streams
    std::vector<std::vector<Item>> Alternatives;  // Variation: intro, repeat, ending
};

struct BitSpec {
    std::vector<std::vector<Item>> Symbols;
    int BitsPerSymbol = 1;
};

struct Parameter {
    int Slot = -1;
    long long Min = 0, Max = 0;
    std::optional<Expr> Default;
};

struct Protocol {
    double CarrierHz = 38000;
    double UnitUs = 1;
    bool Msb = false;
    std::vector<std::string> Names;  // slot -> name
    std::vector<Stream> Streams;     // [0] is the whole signal
    std::vector<BitSpec> BitSpecs;   // [0] is the signal's own
    std::vector<std::optional<Expr>> Definitions;  // by slot
    std::vector<Parameter> Parameters;             // in the order written

    int SlotOf(std::string_view name) const;
};

std::variant<Protocol, std::string> Parse(std::string_view text);

// Values by slot; a slot not set reads its definition.
struct Environment {
    std::vector<long long> Values;
    std::vector<char> Set;
};

// The value of `expr`; nothing when it reads a name that has no value.
std::optional<long long> Evaluate(const Protocol& protocol, const Expr& expr, const Environment& env);

// The signal as signed microseconds (marks +, spaces -), adjacent ones of
// one sign joined: the intro (sent once, the first frame included) and the
// part repeated while held. Nothing when a value is missing.
struct Rendered {
    std::vector<double> Once, Repeat;
};
std::optional<Rendered> Render(const Protocol& protocol, Environment env);

}  // namespace qmx5::irp

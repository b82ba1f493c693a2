// Timings as the protocols' public descriptions give them, microseconds.
#include "exchange/ir_protocols.h"

#include <array>
#include <functional>

namespace qmx5 {
namespace {

// A pulse-distance code: a leader, bits told apart by the space after a
// fixed mark, a stop mark.
struct DistanceTiming {
    int LeadMark, LeadSpace;
    int BitMark, ZeroSpace, OneSpace;
    int StopMark;
};

constexpr DistanceTiming kNec{9000, 4500, 560, 560, 1690, 560};
constexpr DistanceTiming kSamsung{4500, 4500, 550, 550, 1650, 550};
constexpr DistanceTiming kKaseikyo{3456, 1728, 432, 432, 1296, 432};
constexpr DistanceTiming kRca{3680, 3680, 460, 920, 1840, 460};

constexpr int kNecFrame = 108'000;          // NEC, NEC42, Samsung32, Pioneer: frame start to frame start
constexpr int kNecRepeatMark = 9000, kNecRepeatSpace = 2250;
constexpr int kSircFrame = 45'000;
constexpr int kSircLead = 2400, kSircUnit = 600;  // bits: 1 or 2 units of mark, 1 unit of space
constexpr int kKaseikyoTrail = 173 * 432;    // space after the stop mark
constexpr int kRcaTrail = 16 * 460;
constexpr int kRc5Unit = 889, kRc5Frame = 128 * 889;
constexpr int kRc6Unit = 444, kRc6Frame = 107'000;

// Bits of `value`, `count` of them, lowest first unless `msbFirst`.
struct Field {
    std::uint64_t value;
    int count;
};

void DistanceBits(PulseBuilder& out, const DistanceTiming& t, Field field, bool msbFirst = false)
{
    for (int i = 0; i < field.count; ++i) {
        const int bit = msbFirst ? field.count - 1 - i : i;
        out.Mark(t.BitMark);
        out.Space((field.value >> bit) & 1 ? t.OneSpace : t.ZeroSpace);
    }
}

std::vector<Pulse> DistanceFrame(const DistanceTiming& t, std::initializer_list<Field> fields, int period,
                                 int trail, bool msbFirst = false)
{
    PulseBuilder out;
    out.Mark(t.LeadMark);
    out.Space(t.LeadSpace);
    for (const Field& field : fields)
        DistanceBits(out, t, field, msbFirst);
    out.Mark(t.StopMark);
    if (trail > 0)
        out.Space(trail);
    out.PadFrameTo(period);
    return out.Take();
}

std::vector<Pulse> NecRepeat()
{
    PulseBuilder out;
    out.Mark(kNecRepeatMark);
    out.Space(kNecRepeatSpace);
    out.Mark(kNec.StopMark);
    out.PadFrameTo(kNecFrame);
    return out.Take();
}

std::uint32_t Low(std::uint32_t value, int bits)
{
    return value & ((1u << bits) - 1);
}

std::uint32_t Inverted(std::uint32_t value, int bits)
{
    return Low(~value, bits);
}

IrSignal Nec(std::uint32_t a, std::uint32_t c)
{
    return {0, DistanceFrame(kNec, {{Low(a, 8), 8}, {Inverted(a, 8), 8}, {Low(c, 8), 8}, {Inverted(c, 8), 8}}, kNecFrame, 0),
            NecRepeat()};
}

IrSignal NecExt(std::uint32_t a, std::uint32_t c)
{
    return {0, DistanceFrame(kNec, {{Low(a, 16), 16}, {Low(c, 16), 16}}, kNecFrame, 0), NecRepeat()};
}

IrSignal Nec42(std::uint32_t a, std::uint32_t c)
{
    return {0,
            DistanceFrame(kNec, {{Low(a, 13), 13}, {Inverted(a, 13), 13}, {Low(c, 8), 8}, {Inverted(c, 8), 8}},
                          kNecFrame, 0),
            NecRepeat()};
}

IrSignal Samsung32(std::uint32_t a, std::uint32_t c)
{
    std::vector<Pulse> frame = DistanceFrame(
        kSamsung, {{Low(a, 8), 8}, {Low(a, 8), 8}, {Low(c, 8), 8}, {Inverted(c, 8), 8}}, kNecFrame, 0);
    return {0, frame, frame};
}

IrSignal Pioneer(std::uint32_t a, std::uint32_t c)
{
    std::vector<Pulse> frame =
        DistanceFrame(kNec, {{Low(a, 8), 8}, {Inverted(a, 8), 8}, {Low(c, 8), 8}, {Inverted(c, 8), 8}}, kNecFrame, 0);
    return {0, frame, frame};
}

// SIRC: 7 command bits, then `addressBits` address bits, lowest first.
IrSignal Sirc(std::uint32_t a, std::uint32_t c, int addressBits)
{
    PulseBuilder out;
    out.Mark(kSircLead);
    out.Space(kSircUnit);
    const auto bits = [&](std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            out.Mark((value >> i) & 1 ? 2 * kSircUnit : kSircUnit);
            out.Space(kSircUnit);
        }
    };
    bits(c, 7);
    bits(a, addressBits);
    out.PadFrameTo(kSircFrame);
    std::vector<Pulse> frame = out.Take();
    return {0, frame, frame};
}

// Kaseikyo, 48 bits lowest first: the vendor (address bits 0 to 15), its
// parity nibble, genre 1 and 2 (address bits 16 to 23), the 10-bit command,
// the 2-bit id (address bits 24 and 25), and the parity byte of the data.
IrSignal Kaseikyo(std::uint32_t a, std::uint32_t c)
{
    const std::uint32_t vendor = Low(a, 16);
    const std::uint32_t vendorParity = (vendor ^ (vendor >> 4) ^ (vendor >> 8) ^ (vendor >> 12)) & 0xF;
    const std::uint32_t genres = (a >> 16) & 0xFF;
    const std::uint32_t tail = Low(c, 10) | (((a >> 24) & 3) << 10);
    const std::uint32_t parity = (genres ^ (tail & 0xFF) ^ (tail >> 8)) & 0xFF;
    std::vector<Pulse> frame = DistanceFrame(
        kKaseikyo, {{vendor, 16}, {vendorParity, 4}, {genres, 8}, {tail, 12}, {parity, 8}}, 0, kKaseikyoTrail);
    return {0, frame, frame};
}

// RCA: 4 address and 8 command bits, then both inverted, highest first.
IrSignal Rca(std::uint32_t a, std::uint32_t c)
{
    std::vector<Pulse> frame = DistanceFrame(
        kRca, {{Low(a, 4), 4}, {Low(c, 8), 8}, {Inverted(a, 4), 4}, {Inverted(c, 8), 8}}, 0, kRcaTrail, true);
    return {0, frame, frame};
}

// Bi-phase bits, highest first: a 1 is a space then a mark of `unit` each
// (`oneMarkFirst` the other way round), a 0 the opposite.
void BiPhase(PulseBuilder& out, std::uint32_t value, int count, int unit, bool oneMarkFirst)
{
    for (int i = count - 1; i >= 0; --i) {
        const bool markFirst = (((value >> i) & 1) != 0) == oneMarkFirst;
        if (markFirst) {
            out.Mark(unit);
            out.Space(unit);
        } else {
            out.Space(unit);
            out.Mark(unit);
        }
    }
}

// RC5: start bit 1, field bit (the inverted command bit 6 for RC5X),
// toggle 0, 5 address bits, 6 command bits.
IrSignal Rc5(std::uint32_t a, std::uint32_t c, bool extended)
{
    const std::uint32_t field = extended ? ((c >> 6) & 1) ^ 1 : 1;
    const std::uint32_t bits = (1u << 13) | (field << 12) | (Low(a, 5) << 6) | Low(c, 6);
    PulseBuilder out;
    BiPhase(out, bits, 14, kRc5Unit, false);
    out.PadFrameTo(kRc5Frame);
    std::vector<Pulse> frame = out.Take();
    return {0, frame, frame};
}

// RC6 mode 0: leader, start bit 1, mode 000, the double-length toggle 0,
// 8 address and 8 command bits.
IrSignal Rc6(std::uint32_t a, std::uint32_t c)
{
    PulseBuilder out;
    out.Mark(6 * kRc6Unit);
    out.Space(2 * kRc6Unit);
    BiPhase(out, 0b1000, 4, kRc6Unit, true);
    BiPhase(out, 0, 1, 2 * kRc6Unit, true);
    BiPhase(out, (Low(a, 8) << 8) | Low(c, 8), 16, kRc6Unit, true);
    out.PadFrameTo(kRc6Frame);
    std::vector<Pulse> frame = out.Take();
    return {0, frame, frame};
}

// The encoders leave the carrier to the table.
struct Protocol {
    std::string_view Name;
    std::int32_t CarrierTenths;  // 0.1 kHz
    std::function<IrSignal(std::uint32_t, std::uint32_t)> Encode;
};

const std::array<Protocol, 13>& Protocols()
{
    static const std::array<Protocol, 13> table{{
        {"NEC", 380, Nec},
        {"NECext", 380, NecExt},
        {"NEC42", 380, Nec42},
        {"Samsung32", 380, Samsung32},
        {"SIRC", 400, [](std::uint32_t a, std::uint32_t c) { return Sirc(a, c, 5); }},
        {"SIRC15", 400, [](std::uint32_t a, std::uint32_t c) { return Sirc(a, c, 8); }},
        {"SIRC20", 400, [](std::uint32_t a, std::uint32_t c) { return Sirc(a, c, 13); }},
        {"Kaseikyo", 370, Kaseikyo},
        {"RC5", 360, [](std::uint32_t a, std::uint32_t c) { return Rc5(a, c, false); }},
        {"RC5X", 360, [](std::uint32_t a, std::uint32_t c) { return Rc5(a, c, true); }},
        {"RC6", 360, Rc6},
        {"RCA", 580, Rca},
        {"Pioneer", 400, Pioneer},
    }};
    return table;
}

}  // namespace

std::optional<IrSignal> EncodeProtocol(std::string_view protocol, std::uint32_t address, std::uint32_t command)
{
    for (const Protocol& entry : Protocols()) {
        if (entry.Name == protocol) {
            IrSignal signal = entry.Encode(address, command);
            signal.CarrierTenths = entry.CarrierTenths;
            return signal;
        }
    }
    return std::nullopt;
}

}  // namespace qmx5

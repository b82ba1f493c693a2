// The protocols, from their public IRP descriptions. Order matters: a row
// with constants or checks comes before a looser row the same signal fits,
// and a row that needs repeats before the one that takes a single frame.
#include "protocol/protocol_rows.h"

#include <bit>

namespace qmx5 {
namespace {

std::uint64_t Nibble(std::uint64_t v, int i) { return (v >> (4 * i)) & 0xF; }

// Apple: C makes the number of ones in F and I odd.
bool AppleValid(const FieldValues& f)
{
    return std::popcount(f.Get('C') | (f.Get('F') << 1) | (f.Get('I') << 8)) % 2 == 1;
}

// Panasonic: the last byte is D ^ S ^ F.
bool PanasonicValid(const FieldValues& f) { return (f.Get('D') ^ f.Get('S') ^ f.Get('F')) == f.Get('C'); }

// Denon-K: the last byte is (D*16) ^ S ^ (F*16) ^ F:8:4.
bool DenonKValid(const FieldValues& f)
{
    const std::uint64_t d = f.Get('D'), s = f.Get('S'), fn = f.Get('F');
    return (((d << 4) ^ s ^ (fn << 4) ^ (fn >> 4)) & 0xFF) == f.Get('C');
}

// Kaseikyo: X is the XOR of the manufacturer code's four nibbles.
bool KaseikyoValid(const FieldValues& f)
{
    const std::uint64_t m = f.Get('M'), n = f.Get('N');
    return (Nibble(m, 0) ^ Nibble(m, 1) ^ Nibble(n, 0) ^ Nibble(n, 1)) == f.Get('X');
}

// G.I.Cable: C = -(D + F:4 + F:4:4) mod 16.
bool GiCableValid(const FieldValues& f)
{
    const std::uint64_t fn = f.Get('F');
    return ((0x100 - (f.Get('D') + Nibble(fn, 0) + Nibble(fn, 1))) & 0xF) == f.Get('C');
}

// DirecTV: C = 7*F:2:6 + 5*F:2:4 + 3*F:2:2 + F:2 mod 16.
bool DirecTvValid(const FieldValues& f)
{
    const std::uint64_t fn = f.Get('F');
    const std::uint64_t c = 7 * ((fn >> 6) & 3) + 5 * ((fn >> 4) & 3) + 3 * ((fn >> 2) & 3) + (fn & 3);
    return (c & 0xF) == f.Get('C');
}

// XMP: each half's eight nibbles sum to 0 mod 16.
bool XmpValid(const FieldValues& f)
{
    const std::uint64_t s = f.Get('S'), o = f.Get('O'), d = f.Get('D'), fn = f.Get('F');
    const std::uint64_t first = Nibble(s, 1) + f.Get('C') + Nibble(s, 0) + 15 + Nibble(o, 1) + Nibble(o, 0)
                              + Nibble(d, 1) + Nibble(d, 0);
    const std::uint64_t second = Nibble(s, 1) + f.Get('K') + f.Get('T') + Nibble(s, 0) + Nibble(fn, 3)
                               + Nibble(fn, 2) + Nibble(fn, 1) + Nibble(fn, 0);
    return first % 16 == 0 && second % 16 == 0;
}

constexpr std::string_view kNecBits = "1,-1|1,-3";
constexpr std::string_view kNecFrame = "16,-8,D:8,S:8,F:8,~F:8,1,_";
constexpr std::string_view kNecxFrame = "8,-8,D:8,S:8,F:8,~F:8,1,_";
constexpr std::string_view kNecF16Frame = "16,-8,D:8,S:8,F:16,1,_";
constexpr std::string_view kNec48Frame = "16,-8,D:8,S:8,F:8,~F:8,E:8,~E:8,1,_";
constexpr std::string_view kAppleFrame = "16,-8,D:8,135:8,C:1,F:7,I:8,1,_";
constexpr std::string_view kNecDitto = "16,-4,1,_";
constexpr std::string_view kSonyBits = "1,-1|2,-1";
constexpr std::string_view kRc5Bits = "1,-1|-1,1";
constexpr std::string_view kRc6Bits = "-1,1|1,-1";
constexpr std::string_view kRc6Trailer = "-2,2|2,-2";
constexpr std::string_view kNokiaBits = "164,-276|164,-445|164,-614|164,-783";
constexpr std::string_view kKaseikyoBits = "1,-1|1,-3";

const ProtocolRow kRows[] = {
    // NEC family, 564 us. The repeat tells NEC1 (ditto) from NEC2 (whole
    // frames); a single frame is plain NEC.
    {.Name = "TiVo", .UnitUs = 564, .Msb = false, .Alphabet = kNecBits, .Intro = {},
     .Frame = "16,-8,133:8,48:8,F:8,U:4,~F:4:4,1,_", .Ditto = kNecDitto, .Shown = "FU", .MinGapUs = 10000},
    {.Name = "NEC1", .UnitUs = 564, .Msb = false, .Alphabet = kNecBits, .Intro = {}, .Frame = kNecFrame,
     .Ditto = kNecDitto, .MinGapUs = 10000, .ImpliedS = true},
    {.Name = "Pioneer", .UnitUs = 564, .Msb = false, .Alphabet = kNecBits, .Intro = {}, .Frame = kNecFrame,
     .MinGapUs = 10000, .ImpliedS = true, .CarrierMinHz = 39200, .CarrierMaxHz = 41000},
    {.Name = "NEC2", .UnitUs = 564, .Msb = false, .Alphabet = kNecBits, .Intro = {}, .Frame = kNecFrame,
     .MinFrames = 2, .MinGapUs = 10000, .ImpliedS = true},
    {.Name = "NEC", .UnitUs = 564, .Msb = false, .Alphabet = kNecBits, .Intro = {}, .Frame = kNecFrame,
     .MaxFrames = 1, .MinGapUs = 10000, .ImpliedS = true},
    {.Name = "48-NEC1", .UnitUs = 564, .Msb = false, .Alphabet = kNecBits, .Intro = {}, .Frame = kNec48Frame,
     .Ditto = kNecDitto, .Shown = "DSFE", .ImpliedS = true},
    {.Name = "48-NEC2", .UnitUs = 564, .Msb = false, .Alphabet = kNecBits, .Intro = {}, .Frame = kNec48Frame,
     .Shown = "DSFE", .MinFrames = 2, .ImpliedS = true},
    {.Name = "48-NEC", .UnitUs = 564, .Msb = false, .Alphabet = kNecBits, .Intro = {}, .Frame = kNec48Frame,
     .Shown = "DSFE", .MaxFrames = 1, .ImpliedS = true},
    // Apple: NEC1 framing with S = 135, a parity bit, F:7 and the remote's pairing ID I.
    {.Name = "Apple", .UnitUs = 564, .Msb = false, .Alphabet = kNecBits, .Intro = {}, .Frame = kAppleFrame,
     .Ditto = kNecDitto, .Shown = "DFI", .MinGapUs = 10000, .Valid = AppleValid},
    {.Name = "Apple", .UnitUs = 564, .Msb = false, .Alphabet = kNecBits, .Intro = {}, .Frame = kAppleFrame,
     .Shown = "DFI", .MaxFrames = 1, .MinGapUs = 10000, .Valid = AppleValid},
    {.Name = "NEC1-f16", .UnitUs = 564, .Msb = false, .Alphabet = kNecBits, .Intro = {}, .Frame = kNecF16Frame,
     .Ditto = kNecDitto, .MinGapUs = 10000, .ImpliedS = true},
    {.Name = "NEC2-f16", .UnitUs = 564, .Msb = false, .Alphabet = kNecBits, .Intro = {}, .Frame = kNecF16Frame,
     .MinFrames = 2, .MinGapUs = 10000, .ImpliedS = true},
    {.Name = "NECx1", .UnitUs = 564, .Msb = false, .Alphabet = kNecBits, .Intro = {}, .Frame = kNecxFrame,
     .Ditto = "8,-8,D:1,1,_", .MinGapUs = 10000},
    {.Name = "NECx2", .UnitUs = 564, .Msb = false, .Alphabet = kNecBits, .Intro = {}, .Frame = kNecxFrame,
     .MinFrames = 2, .MinGapUs = 10000},
    {.Name = "NECx", .UnitUs = 564, .Msb = false, .Alphabet = kNecBits, .Intro = {}, .Frame = kNecxFrame,
     .MaxFrames = 1, .MinGapUs = 10000},
    {.Name = "Samsung20", .UnitUs = 564, .Msb = false, .Alphabet = kNecBits, .Intro = {},
     .Frame = "8,-8,D:6,S:6,F:8,1,_"},
    {.Name = "Aiwa", .UnitUs = 550, .Msb = false, .Alphabet = kNecBits, .Intro = {},
     .Frame = "16,-8,D:8,S:5,~D:8,~S:5,F:8,~F:8,1,_", .Ditto = "16,-8,1,_", .MinGapUs = 15000},
    {.Name = "Aiwa", .UnitUs = 550, .Msb = false, .Alphabet = kNecBits, .Intro = {},
     .Frame = "16,-8,D:8,S:5,~D:8,~S:5,F:8,~F:8,1,_", .MaxFrames = 1, .MinGapUs = 15000},
    {.Name = "Kathrein", .UnitUs = 540, .Msb = false, .Alphabet = kNecBits, .Intro = {},
     .Frame = "16,-8,D:4,~D:4,F:8,~F:8,1,_", .Ditto = "16,-8,F:8,1,_", .Shown = "DF", .MinGapUs = 20000},
    {.Name = "Proton", .UnitUs = 500, .Msb = false, .Alphabet = kNecBits, .Intro = {},
     .Frame = "16,-8,D:8,1,-8,F:8,1,_", .Shown = "DF"},
    {.Name = "Samsung36", .UnitUs = 500, .Msb = false, .Alphabet = kNecBits, .Intro = {},
     .Frame = "9,-9,D:8,S:8,1,-9,E:4,F:8,-68u,~F:8,1,_", .Shown = "DSFE"},
    {.Name = "JVC", .UnitUs = 525, .Msb = false, .Alphabet = kNecBits, .Intro = "16,-8", .Frame = "D:8,F:8,1,_",
     .Shown = "DF", .IntroOptional = true},
    {.Name = "G.I.Cable", .UnitUs = 490, .Msb = false, .Alphabet = "1,-4.5|1,-9", .Intro = {},
     .Frame = "18,-9,F:8,D:4,C:4,1,_", .Ditto = "18,-4.5,1,_", .Shown = "DF", .MinGapUs = 20000,
     .Valid = GiCableValid},
    {.Name = "G.I.Cable", .UnitUs = 490, .Msb = false, .Alphabet = "1,-4.5|1,-9", .Intro = {},
     .Frame = "18,-9,F:8,D:4,C:4,1,_", .Shown = "DF", .MaxFrames = 1, .MinGapUs = 20000, .Valid = GiCableValid},

    // Kaseikyo family, 432 us: manufacturer code, then data and a check.
    {.Name = "Panasonic", .UnitUs = 432, .Msb = false, .Alphabet = kKaseikyoBits, .Intro = {},
     .Frame = "8,-4,2:8,32:8,D:8,S:8,F:8,C:8,1,_", .Valid = PanasonicValid},
    {.Name = "Denon-K", .UnitUs = 432, .Msb = false, .Alphabet = kKaseikyoBits, .Intro = {},
     .Frame = "8,-4,84:8,50:8,0:4,D:4,S:4,F:12,C:8,1,_", .Valid = DenonKValid},
    {.Name = "Fujitsu", .UnitUs = 432, .Msb = false, .Alphabet = kKaseikyoBits, .Intro = {},
     .Frame = "8,-4,20:8,99:8,0:4,E:4,D:8,S:8,F:8,1,_", .Shown = "DSFE"},
    {.Name = "Kaseikyo", .UnitUs = 432, .Msb = false, .Alphabet = kKaseikyoBits, .Intro = {},
     .Frame = "8,-4,M:8,N:8,X:4,D:4,S:8,F:8,G:8,1,_", .Shown = "DSFMNG", .Valid = KaseikyoValid},
    {.Name = "Panasonic_Old", .UnitUs = 833, .Msb = false, .Alphabet = kNecBits, .Intro = {},
     .Frame = "4,-4,D:5,F:6,~D:5,~F:6,1,_", .Shown = "DF"},
    {.Name = "Emerson", .UnitUs = 872, .Msb = false, .Alphabet = kNecBits, .Intro = {},
     .Frame = "4,-4,D:6,F:6,~D:6,~F:6,1,_", .Shown = "DF"},

    // Sony, 600 us, mark width coding; the length tells the three apart.
    {.Name = "Sony12", .UnitUs = 600, .Msb = false, .Alphabet = kSonyBits, .Intro = {}, .Frame = "4,-1,F:7,D:5,_",
     .Shown = "DF"},
    {.Name = "Sony15", .UnitUs = 600, .Msb = false, .Alphabet = kSonyBits, .Intro = {}, .Frame = "4,-1,F:7,D:8,_",
     .Shown = "DF"},
    {.Name = "Sony20", .UnitUs = 600, .Msb = false, .Alphabet = kSonyBits, .Intro = {},
     .Frame = "4,-1,F:7,D:5,S:8,_"},

    // Leaderless pulse distance codes.
    {.Name = "Sharp", .UnitUs = 264, .Msb = false, .Alphabet = "1,-3|1,-7", .Intro = {},
     .Frame = "D:5,F:8,1:2,1,_,D:5,~F:8,2:2,1,_", .Shown = "DF"},
    {.Name = "Denon", .UnitUs = 264, .Msb = false, .Alphabet = "1,-3|1,-7", .Intro = {},
     .Frame = "D:5,F:8,0:2,1,_,D:5,~F:8,3:2,1,_", .Shown = "DF"},
    {.Name = "Mitsubishi", .UnitUs = 300, .Msb = false, .Alphabet = "1,-3|1,-7", .Intro = {}, .Frame = "D:8,F:8,1,_",
     .Shown = "DF"},
    {.Name = "Thomson", .UnitUs = 500, .Msb = false, .Alphabet = "1,-4|1,-9", .Intro = {},
     .Frame = "D:4,T:1,F:7,1,_", .Shown = "DFT", .MinGapUs = 10000},
    {.Name = "Akai", .UnitUs = 289, .Msb = false, .Alphabet = "1,-2.6|1,-6.3", .Intro = {}, .Frame = "D:3,F:7,1,_",
     .Shown = "DF", .MinGapUs = 3000},
    {.Name = "RECS80", .UnitUs = 158, .Msb = true, .Alphabet = "1,-31|1,-47", .Intro = {},
     .Frame = "1:1,T:1,D:3,F:6,1,_", .Shown = "DFT", .MinGapUs = 20000},
    {.Name = "RCA-38", .UnitUs = 460, .Msb = true, .Alphabet = "1,-2|1,-4", .Intro = {},
     .Frame = "8,-8,D:4,F:8,~D:4,~F:8,1,_", .Shown = "DF", .CarrierMinHz = 36000, .CarrierMaxHz = 41000},
    {.Name = "RCA", .UnitUs = 460, .Msb = true, .Alphabet = "1,-2|1,-4", .Intro = {},
     .Frame = "8,-8,D:4,F:8,~D:4,~F:8,1,_", .Shown = "DF"},
    {.Name = "Dish_Network", .UnitUs = 400, .Msb = false, .Alphabet = "1,-7|1,-4", .Intro = "1,-15",
     .Frame = "F:-6,S:5,D:5,1,_", .Shown = "DSF", .IntroOptional = true},
    {.Name = "DirecTV", .UnitUs = 600, .Msb = true, .Alphabet = "1,-1|1,-2|2,-1|2,-2", .Intro = "5",
     .Frame = "5,-2,D:4,F:8,C:4,1,_", .Shown = "DF", .Valid = DirecTvValid, .IntroOptional = true},

    // Nokia: four-level pulse position, two bits a symbol, microseconds.
    {.Name = "Nokia32", .UnitUs = 1, .Msb = true, .Alphabet = kNokiaBits, .Intro = {},
     .Frame = "412,-276,D:8,S:8,X:8,F:8,164,_", .Shown = "DSFX"},
    {.Name = "Nokia", .UnitUs = 1, .Msb = true, .Alphabet = kNokiaBits, .Intro = {},
     .Frame = "412,-276,D:8,S:8,F:8,164,_"},
    {.Name = "Nokia12", .UnitUs = 1, .Msb = true, .Alphabet = kNokiaBits, .Intro = {},
     .Frame = "412,-276,D:4,F:8,164,_", .Shown = "DF"},

    // XMP: a nibble a symbol, 210 us of mark and 760 + n * 136 us of space;
    // the toggle T (and its check nibble) is 0 in the first frame, 8 after.
    {.Name = "XMP", .UnitUs = 1, .Msb = true,
     .Alphabet = "210,-760|210,-896|210,-1032|210,-1168|210,-1304|210,-1440|210,-1576|210,-1712|"
                 "210,-1848|210,-1984|210,-2120|210,-2256|210,-2392|210,-2528|210,-2664|210,-2800",
     .Intro = {}, .Frame = "S:4:4,C:4,S:4,15:4,O:8,D:8,210,_,S:4:4,K:4,T:4,S:4,F:16,210,_", .Valid = XmpValid,
     .Varying = "TK"},

    // Bi-phase: Philips RC5 family at 889 us, RC6 family at 444 us.
    {.Name = "RC5", .UnitUs = 889, .Msb = true, .Alphabet = kRc5Bits, .Intro = {},
     .Frame = "1,~F:1:6,T:1,D:5,F:6,_", .Shown = "DFT", .MinGapUs = 20000},
    {.Name = "RC5x", .UnitUs = 889, .Msb = true, .Alphabet = kRc5Bits, .Intro = {},
     .Frame = "1,~S:1:6,T:1,D:5,-4,S:6,F:6,_", .Shown = "DSFT", .MinGapUs = 20000},
    {.Name = "StreamZap", .UnitUs = 889, .Msb = true, .Alphabet = kRc5Bits, .Intro = {},
     .Frame = "1,~F:1:6,T:1,D:6,F:6,_", .Shown = "DFT", .MinGapUs = 20000},
    {.Name = "RC6", .UnitUs = 444, .Msb = true, .Alphabet = kRc6Bits, .Intro = {},
     .Frame = "6,-2,1:1,0:3,!T:1,D:8,F:8,_", .Shown = "DFT", .MinGapUs = 20000, .WideAlphabet = kRc6Trailer},
    {.Name = "MCE", .UnitUs = 444, .Msb = true, .Alphabet = kRc6Bits, .Intro = {},
     .Frame = "6,-2,1:1,6:3,!0:1,128:8,S:8,T:1,D:7,F:8,_", .Shown = "DSFT", .MinGapUs = 20000,
     .WideAlphabet = kRc6Trailer},
    {.Name = "RC6-6-20", .UnitUs = 444, .Msb = true, .Alphabet = kRc6Bits, .Intro = {},
     .Frame = "6,-2,1:1,6:3,!T:1,D:8,S:4,F:8,_", .Shown = "DSFT", .MinGapUs = 20000,
     .WideAlphabet = kRc6Trailer},
};

}  // namespace

std::span<const ProtocolRow> ProtocolRows() { return kRows; }

}  // namespace qmx5

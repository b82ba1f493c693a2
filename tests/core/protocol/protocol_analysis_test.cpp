// Protocol analysis over captures built from each protocol's IRP: named
// right with several values, with and without repeats, under jitter; never
// named as another protocol; nothing when no protocol fits.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <set>
#include <string>

#include "protocol/protocol_analysis.h"
#include "protocol/protocol_rows.h"
#include "protocol_signal.h"

namespace qmx5 {
namespace {

using test::Signal;
using test::Symbol;

const Symbol kZero{1, -1}, kOne{1, -3};  // the NEC family's pulse distance bits
// The complement is cut to the field's width, so Inv(8, 8) is 247 and Inv(0, 4) is 15. The mask is
// made by a shift of a 64-bit one, so the width must stay below 64.
std::uint64_t Inv(std::uint64_t v, int width) { return ~v & ((std::uint64_t{1} << width) - 1); }

// {38.4k,564}<1,-1|1,-3>(lead,-8,D:8,S:8,F:8,~F:8,1,^108m, ditto...)
void NecFrame(Signal& s, double lead, int d, int sub, int f)
{
    // The extent counts from here, not from the start of the capture, so that each further frame
    // Nec2 adds gets its own 108 ms, however long its bits happen to be.
    const double start = s.Length();
    s.Unit(564).Put({lead, -8}).Bits(d, 8, kZero, kOne).Bits(sub, 8, kZero, kOne);
    s.Bits(f, 8, kZero, kOne).Bits(Inv(f, 8), 8, kZero, kOne).Put({1}).Extent(start, 108000);
}
// Lead mark, half the usual space and a stop mark, with no data bits. These 21 units of 564 us are
// about 11.8 ms, and the gap fills the period up to about 108 ms.
void NecDitto(Signal& s) { s.Unit(564).Put({16, -4, 1}).Gap(96000); }

Signal Nec1(int d, int sub, int f, int dittos)
{
    Signal s(564);
    NecFrame(s, 16, d, sub, f);
    for (int i = 0; i < dittos; ++i)
        NecDitto(s);
    return s;
}
// A held key sends the whole frame again instead of a ditto. A single frame cannot show which way
// the key repeats, so the table below expects plain NEC for it. A lead of 8 units instead of 16
// makes the NECx family.
Signal Nec2(int d, int sub, int f, int frames, double lead = 16)
{
    Signal s(564);
    for (int i = 0; i < frames; ++i)
        NecFrame(s, lead, d, sub, f);
    return s;
}
// What follows the first frame decides the name: dittos give 48-NEC1, a second whole frame
// 48-NEC2, and neither gives plain 48-NEC.
Signal Nec48(int d, int f, int e, int frames, int dittos)
{
    Signal s(564);
    for (int i = 0; i < frames; ++i) {
        s.Put({16, -8}).Bits(d, 8, kZero, kOne).Bits(Inv(d, 8), 8, kZero, kOne).Bits(f, 8, kZero, kOne);
        s.Bits(Inv(f, 8), 8, kZero, kOne).Bits(e, 8, kZero, kOne).Bits(Inv(e, 8), 8, kZero, kOne).Put({1}).Gap(30000);
    }
    for (int i = 0; i < dittos; ++i)
        NecDitto(s);
    return s;
}
// {38.4k,564}<1,-1|1,-3>(16,-8,D:8,S:8,C:1,F:7,PairID:8,1,^108m,(16,-4,1,^108m)*),
// S=135, C = 1 when D, S, F and PairID hold an even number of ones.
Signal Apple(int d, int f, int pairId, int dittos)
{
    // F takes the low seven bits and PairID is shifted above them, so one popcount covers both
    // without overlap. For D=238, F=5, PairID=77 the ones are 6 + 4 + 2 + 4 = 16, which is even,
    // so C is 1.
    const int ones = std::popcount(static_cast<unsigned>(d)) + std::popcount(135u)
                   + std::popcount(static_cast<unsigned>(f | (pairId << 7)));
    const int c = ones % 2 == 0 ? 1 : 0;
    Signal s(564);
    s.Put({16, -8}).Bits(d, 8, kZero, kOne).Bits(135, 8, kZero, kOne).Bits(c, 1, kZero, kOne);
    s.Bits(f, 7, kZero, kOne).Bits(pairId, 8, kZero, kOne).Put({1, -78});
    for (int i = 0; i < dittos; ++i)
        s.Put({16, -4, 1, -173});
    return s;
}
// F fills both of the last bytes, low byte first, where the other NEC frames send F and its
// inverse. 0x1234 goes out as 0x34, 0x12, which are no inverses of each other, so the frame can't
// pass for plain NEC.
Signal NecF16(int d, int sub, int f, int frames, int dittos)
{
    Signal s(564);
    for (int i = 0; i < frames; ++i)
        s.Put({16, -8}).Bits(d, 8, kZero, kOne).Bits(sub, 8, kZero, kOne).Bits(f, 16, kZero, kOne).Put({1}).Gap(40000);
    for (int i = 0; i < dittos; ++i)
        NecDitto(s);
    return s;
}
// The repeat carries a single data bit, the inverse of D's lowest bit. With D=7 that bit is 1, so
// a 0 is sent.
Signal Necx1(int d, int sub, int f, int dittos)
{
    Signal s(564);
    NecFrame(s, 8, d, sub, f);
    for (int i = 0; i < dittos; ++i)
        s.Put({8, -8}).Bits(Inv(d, 1), 1, kZero, kOne).Put({1}).Gap(90000);
    return s;
}
// D=133 and S=48 are fixed. The last byte is not the inverse of F as in NEC: its low nibble is U
// and its high nibble the inverse of F's high nibble. F=10 and U=3 give 0xF3.
Signal TiVo(int f, int u, int dittos)
{
    Signal s(564);
    s.Put({16, -8}).Bits(133, 8, kZero, kOne).Bits(48, 8, kZero, kOne).Bits(f, 8, kZero, kOne);
    s.Bits(u, 4, kZero, kOne).Bits(Inv(f >> 4, 4), 4, kZero, kOne).Put({1}).Gap(44000);
    for (int i = 0; i < dittos; ++i)
        NecDitto(s);
    return s;
}
// The 42 bits are D, S, their inverses, F and its inverse, with S five bits wide. S=31 is the
// widest value and its inverse is five zeros.
Signal Aiwa(int d, int sub, int f, int dittos)
{
    Signal s(550);
    s.Put({16, -8}).Bits(d, 8, kZero, kOne).Bits(sub, 5, kZero, kOne).Bits(Inv(d, 8), 8, kZero, kOne);
    s.Bits(Inv(sub, 5), 5, kZero, kOne).Bits(f, 8, kZero, kOne).Bits(Inv(f, 8), 8, kZero, kOne).Put({1, -42});
    for (int i = 0; i < dittos; ++i)
        s.Put({16, -8, 1, -165});
    return s;
}
// The repeat has the full header but holds F alone, so D can be read from the first frame and
// nowhere else.
Signal Kathrein(int d, int f, int dittos)
{
    Signal s(540);
    s.Put({16, -8}).Bits(d, 4, kZero, kOne).Bits(Inv(d, 4), 4, kZero, kOne).Bits(f, 8, kZero, kOne);
    s.Bits(Inv(f, 8), 8, kZero, kOne).Put({1}).Gap(60000);
    for (int i = 0; i < dittos; ++i)
        s.Put({16, -8}).Bits(f, 8, kZero, kOne).Put({1}).Gap(80000);
    return s;
}
// A mark and a long space of 8 units stand between D and F, so the sixteen data bits are not one
// unbroken run.
Signal Proton(int d, int f, int frames)
{
    Signal s(500);
    for (int i = 0; i < frames; ++i)
        s.Put({16, -8}).Bits(d, 8, kZero, kOne).Put({1, -8}).Bits(f, 8, kZero, kOne).Put({1}).Gap(20000);
    return s;
}
// E comes before F in the parameters, as it does on the air, while the printed name has F first:
// the call with (1, 2, 4, 3) is expected as F=3 E=4.
Signal Samsung36(int d, int sub, int e, int f)
{
    Signal s(500);
    s.Put({9, -9}).Bits(d, 8, kZero, kOne).Bits(sub, 8, kZero, kOne).Put({1, -9}).Bits(e, 4, kZero, kOne);
    s.Bits(f, 8, kZero, kOne).Gap(68).Bits(Inv(f, 8), 8, kZero, kOne).Put({1, -118});
    return s;
}
Signal Samsung20(int d, int sub, int f)
{
    Signal s(564);
    s.Put({8, -8}).Bits(d, 6, kZero, kOne).Bits(sub, 6, kZero, kOne).Bits(f, 8, kZero, kOne).Put({1}).Gap(40000);
    return s;
}
// The header is sent once, ahead of the loop, and the repeated frames go without it. With lead
// false the capture holds nothing but headerless frames, which the table expects as JVC{2}.
Signal Jvc(int d, int f, int frames, bool lead)
{
    Signal s(525);
    if (lead)
        s.Put({16, -8});
    for (int i = 0; i < frames; ++i)
        s.Bits(d, 8, kZero, kOne).Bits(f, 8, kZero, kOne).Put({1, -45});
    return s;
}
Signal GiCable(int d, int f, int dittos)
{
    const Symbol zero{1, -4.5}, one{1, -9};
    // C brings the sum of D, both nibbles of F and itself to a multiple of 16. For D=3 and F=100
    // (0x64) the sum is 3 + 4 + 6 = 13, so C is 3. The sum is at most 45, so taking it from 0x100
    // stays positive.
    const int c = (0x100 - (d + (f & 15) + (f >> 4))) & 15;
    Signal s(490);
    s.Put({18, -9}).Bits(f, 8, zero, one).Bits(d, 4, zero, one).Bits(c, 4, zero, one).Put({1, -84});
    for (int i = 0; i < dittos; ++i)
        s.Put({18, -4.5, 1, -178});
    return s;
}
// The shared frame of Panasonic, Denon-K and Kaseikyo: the callers work out their own check bytes
// and this sends the bytes as given. Every frame repeats the header.
Signal KaseikyoBytes(std::vector<int> bytes, int frames)
{
    Signal s(432);
    for (int i = 0; i < frames; ++i) {
        s.Put({8, -4});
        for (int b : bytes)
            s.Bits(b, 8, kZero, kOne);
        s.Put({1, -173});
    }
    return s;
}
// The last byte is the XOR of the three before it: 128, 0 and 61 give 189 (0xBD).
Signal Panasonic(int d, int sub, int f, int frames) { return KaseikyoBytes({2, 32, d, sub, f, d ^ sub ^ f}, frames); }
Signal DenonK(int d, int sub, int f)
{
    // The fields are packed into 24 bits: four zero bits, D in bits 4 to 7, S in 8 to 11 and the
    // twelve bits of F from 12 up. D=2, S=3, F=300 (0x12C) make 0x12C320, sent as 0x20, 0xC3,
    // 0x12.
    const int bits = (d << 4) | (sub << 8) | (f << 12);
    // This equals the XOR of the three packed bytes, written out from the fields: f << 4 supplies
    // F's low nibble beside S, and f >> 4 its upper eight bits. The mask drops what f << 4 pushes
    // past the byte. For the values above it is 0x20 ^ 0xC3 ^ 0x12 = 0xF1.
    const int check = ((d << 4) ^ sub ^ (f << 4) ^ (f >> 4)) & 0xFF;
    return KaseikyoBytes({84, 50, bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF, check}, 2);
}
// E is the last parameter but goes out before D, in the upper half of the third byte. The six
// bytes end with F, and no check byte follows.
Signal Fujitsu(int d, int sub, int f, int e)
{
    Signal s(432);
    s.Put({8, -4}).Bits(20, 8, kZero, kOne).Bits(99, 8, kZero, kOne).Bits(0, 4, kZero, kOne).Bits(e, 4, kZero, kOne);
    s.Bits(d, 8, kZero, kOne).Bits(sub, 8, kZero, kOne).Bits(f, 8, kZero, kOne).Put({1, -110});
    return s;
}
// Kaseikyo: X the parity of the maker bytes' nibbles, the last byte E and a
// check nibble of all the data nibbles.
Signal Kaseikyo(int m, int n, int d, int sub, int f, int e, bool goodCheck = true)
{
    // For M=69 (0x45) and N=18 (0x12) the nibbles give 5 ^ 4 ^ 2 ^ 1 = 2. A false goodCheck flips
    // the lowest bit of this parity and leaves the check nibble in the last byte right, so the
    // frame has exactly one fault.
    const int x = ((m & 15) ^ (m >> 4) ^ (n & 15) ^ (n >> 4)) ^ (goodCheck ? 0 : 1);
    // E is shifted into the upper nibble because it is folded in with the rest on the next line.
    // For 5, 6, 7 and E=9 the sum is 0x94 and the check 9 ^ 4 = 13, which makes the last byte
    // 0xD9.
    const int sum = d ^ sub ^ f ^ (e << 4);
    const int check = ((sum >> 4) ^ sum) & 15;
    return KaseikyoBytes({m, n, x | (d << 4), sub, f, e | (check << 4)}, 1);
}
// (4,-4,D:w,F:w,~D:w,~F:w,1,gap)+: Panasonic_Old (5/6 bits, 833) and Emerson (6/6, 872).
Signal Complemented(double unit, int dw, int fw, int d, int f, int frames)
{
    // Both fields go first and both inverses after them, each inverse at its own field's width:
    // D=21 in five bits is followed later by 10, F=22 in six bits by 41.
    Signal s(unit);
    for (int i = 0; i < frames; ++i) {
        s.Put({4, -4}).Bits(d, dw, kZero, kOne).Bits(f, fw, kZero, kOne).Bits(Inv(d, dw), dw, kZero, kOne);
        s.Bits(Inv(f, fw), fw, kZero, kOne).Put({1}).Gap(40000);
    }
    return s;
}
// {40k,600}<1,-1|2,-1>(4,-1,F:7,D:5[,S:8],^45m)+
Signal Sony(int dBits, int d, int f, int sub, int frames)
{
    // A one has the longer mark, not the longer space, so the frame's length depends on its value.
    // Extent evens that out to 45 ms per frame.
    const Symbol zero{1, -1}, one{2, -1};
    Signal s(600);
    for (int i = 0; i < frames; ++i) {
        const double start = s.Length();
        s.Put({4, -1}).Bits(f, 7, zero, one).Bits(d, dBits, zero, one);
        // A negative sub means there is no S. Five D bits make 12 bits in all, or 20 with S, and
        // eight make 15, where sub is ignored. Six D bits give the 13-bit frame that must match
        // nothing.
        if (dBits == 5 && sub >= 0)
            s.Bits(sub, 8, zero, one);
        s.Extent(start, 45000);
    }
    return s;
}
// Sharp and Denon: {38k,264}<1,-3|1,-7>(D:5,F:8,a:2,1,-165,D:5,~F:8,b:2,1,-165)+
Signal SharpLike(int d, int f, int a, int b, int pairs)
{
    // The second half repeats D as it is and inverts F, so F=22 is followed by 233. The two
    // trailing bits of each half tell the relatives apart: 1 and 2 are expected as Sharp, 0 and 3
    // as Denon.
    const Symbol zero{1, -3}, one{1, -7};
    Signal s(264);
    for (int i = 0; i < pairs; ++i) {
        s.Bits(d, 5, zero, one).Bits(f, 8, zero, one).Bits(a, 2, zero, one).Put({1, -165});
        s.Bits(d, 5, zero, one).Bits(Inv(f, 8), 8, zero, one).Bits(b, 2, zero, one).Put({1, -165});
    }
    return s;
}
Signal Mitsubishi(int d, int f, int frames)
{
    const Symbol zero{1, -3}, one{1, -7};
    Signal s(300);
    for (int i = 0; i < frames; ++i)
        s.Bits(d, 8, zero, one).Bits(f, 8, zero, one).Put({1, -80});
    return s;
}
// The f parameter is not the printed F: its lowest bit is the fifth bit of D and the six above it
// are F. So f=100 gives F=50 and leaves D=5, while f=127 gives F=63 and turns d=15 into D=31.
Signal Thomson(int d, int t, int f, int frames)
{
    const Symbol zero{1, -4}, one{1, -9};
    Signal s(500);
    for (int i = 0; i < frames; ++i) {
        const double start = s.Length();
        s.Bits(d, 4, zero, one).Bits(t, 1, zero, one).Bits(f, 7, zero, one).Put({1}).Extent(start, 80000);
    }
    return s;
}
Signal Akai(int d, int f, int frames)
{
    const Symbol zero{1, -2.6}, one{1, -6.3};
    Signal s(289);
    for (int i = 0; i < frames; ++i)
        s.Bits(d, 3, zero, one).Bits(f, 7, zero, one).Put({1}).Gap(6000);
    return s;
}
Signal Recs80(int t, int d, int f, int frames)
{
    const Symbol zero{1, -31}, one{1, -47};
    // The true makes the fields go out highest bit first. The leading 1 is a constant start bit
    // ahead of T.
    Signal s(158, true);
    for (int i = 0; i < frames; ++i)
        s.Bits(1, 1, zero, one).Bits(t, 1, zero, one).Bits(d, 3, zero, one).Bits(f, 6, zero, one).Put({1}).Gap(45000);
    return s;
}
Signal Rca(int d, int f, int frames)
{
    const Symbol zero{1, -2}, one{1, -4};
    Signal s(460, true);
    for (int i = 0; i < frames; ++i) {
        s.Put({8, -8}).Bits(d, 4, zero, one).Bits(f, 8, zero, one).Bits(Inv(d, 4), 4, zero, one);
        s.Bits(Inv(f, 8), 8, zero, one).Put({1, -16});
    }
    return s;
}
// {57.6k,400}<1,-7|1,-4>(1,-15,(F:-6,S:5,D:5,1,-15)+): F goes most significant bit first.
Signal Dish(int d, int sub, int f, int frames)
{
    const Symbol zero{1, -7}, one{1, -4};
    Signal s(400);
    s.Put({1, -15});
    for (int i = 0; i < frames; ++i) {
        // This Signal sends fields lowest bit first, which S and D need, so F is turned round by
        // sending it as six fields of one bit. F=40 goes out as 1, 0, 1, 0, 0, 0.
        for (int bit = 5; bit >= 0; --bit)
            s.Bits((f >> bit) & 1, 1, zero, one);
        s.Bits(sub, 5, zero, one).Bits(d, 5, zero, one).Put({1, -15});
    }
    return s;
}
Signal DirecTv(int d, int f, int frames)
{
    const std::vector<Symbol> alphabet{{1, -1}, {1, -2}, {2, -1}, {2, -2}};
    // The check weighs F's four bit pairs by 7, 5, 3 and 1 from the top. F=201 is the pairs 3, 0,
    // 2, 1, so 21 + 0 + 6 + 1 = 28, and the low four bits are 12.
    const int c = (7 * ((f >> 6) & 3) + 5 * ((f >> 4) & 3) + 3 * ((f >> 2) & 3) + (f & 3)) & 15;
    Signal s(600, true);
    // This mark runs straight into the first frame's own lead mark, so the first frame opens with
    // 10 units and the later ones with 5.
    s.Put({5});
    for (int i = 0; i < frames; ++i)
        s.Put({5, -2}).Symbols((d << 12) | (f << 4) | c, 8, 2, alphabet).Put({1, -50});
    return s;
}
// {36k,msb}<164,-276|164,-445|164,-614|164,-783>(412,-276,fields,164,^100m)+
Signal Nokia(std::uint64_t word, int symbols, int frames)
{
    // A symbol carries two bits in the length of its space, so 16, 12 and 6 symbols hold words of
    // 32, 24 and 12 bits. The times are in microseconds, hence the unit of 1 below.
    const std::vector<Symbol> alphabet{{164, -276}, {164, -445}, {164, -614}, {164, -783}};
    Signal s(1, true);
    for (int i = 0; i < frames; ++i)
        s.Put({412, -276}).Symbols(word, symbols, 2, alphabet).Put({164}).Gap(60000);
    return s;
}
// {36k,msb,889}<1,-1|-1,1>(1,~F:1:6,T:1,D:w,F:6,^114m)+ and RC5x's (1,~S:1:6,T:1,D:5,-4,S:6,F:6).
Signal Rc5(int d, int dBits, int f, int t, int frames)
{
    const Symbol zero{1, -1}, one{-1, 1};
    Signal s(889, true);
    for (int i = 0; i < frames; ++i) {
        // The lone mark is the second half of the start bit, whose first half is silence. The next
        // bit is the inverse of F's bit 6: F=70 sends a 0 there and then 6 in the low bits, F=12
        // sends a 1. Six D bits instead of five make StreamZap's frame.
        s.Put({1}).Bits(Inv(f >> 6, 1), 1, zero, one).Bits(t, 1, zero, one).Bits(d, dBits, zero, one);
        s.Bits(f, 6, zero, one).Gap(90000);
    }
    return s;
}
Signal Rc5x(int d, int sub, int f, int t, int frames)
{
    const Symbol zero{1, -1}, one{-1, 1};
    Signal s(889, true);
    for (int i = 0; i < frames; ++i) {
        // Here the inverted bit belongs to S, not F: S=70 sends a 0 and later its low six bits, 6.
        // The space of 4 units, two bit times long, separates D from S.
        s.Put({1}).Bits(Inv(sub >> 6, 1), 1, zero, one).Bits(t, 1, zero, one).Bits(d, 5, zero, one).Put({-4});
        s.Bits(sub, 6, zero, one).Bits(f, 6, zero, one).Gap(90000);
    }
    return s;
}
// {36k,444,msb}<-1,1|1,-1>(6,-2,1:1,mode:3,<-2,2|2,-2>(T:1),...,^107m)+
Signal Rc6(int mode, int t, std::function<void(Signal&)> body, int frames)
{
    const Symbol zero{-1, 1}, one{1, -1};
    Signal s(444, true);
    for (int i = 0; i < frames; ++i) {
        // The toggle gets its own symbols because its halves are twice as long. The body then adds
        // the fields that differ between the RC6 variants, so it must run before the gap closes
        // the frame.
        s.Put({6, -2}).Bits(1, 1, zero, one).Bits(mode, 3, zero, one).Bits(t, 1, {-2, 2}, {2, -2});
        body(s);
        s.Gap(80000);
    }
    return s;
}
Signal Rc6Mode0(int d, int f, int t, int frames)
{
    return Rc6(0, t, [=](Signal& s) { s.Bits(d, 8, {-1, 1}, {1, -1}).Bits(f, 8, {-1, 1}, {1, -1}); }, frames);
}
Signal Mce(int d, int sub, int f, int t, int frames)
{
    // The header's toggle stays 0. MCE's own T is sent inside the payload, as the bit above the
    // seven bits of D.
    return Rc6(6, 0, [=](Signal& s) {
        const Symbol zero{-1, 1}, one{1, -1};
        s.Bits(128, 8, zero, one).Bits(sub, 8, zero, one).Bits(t, 1, zero, one).Bits(d, 7, zero, one).Bits(f, 8, zero, one);
    }, frames);
}
Signal Rc6620(int d, int sub, int f, int t, int frames)
{
    return Rc6(6, t, [=](Signal& s) {
        const Symbol zero{-1, 1}, one{1, -1};
        s.Bits(d, 8, zero, one).Bits(sub, 4, zero, one).Bits(f, 8, zero, one);
    }, frames);
}

// {38k,136,msb}<210,-760|...|210,-2800>(S:4:4,C1:4,S:4,15:4,OEM:8,D:8,210u,-13.8m,
// S:4:4,C2:4,T:4,S:4,F:16,210u,-80.4m): T is 0, then 8; each half's nibbles sum to 0 mod 16.
Signal Xmp(int d, int sub, int f, int oem, int frames)
{
    Signal s(1, true);
    // The nibbles come by value because the second one, passed as 0, is overwritten with the
    // check. For D=62, S=16 and OEM 0x44 the first half is 1, 0, 0, 15, 4, 4, 3, 14 with sum 41,
    // so the check is 7 and the total 48.
    const auto half = [&s](std::vector<int> nibbles, double gap) {
        int sum = 0;
        for (int n : nibbles)
            sum += n;
        nibbles[1] = (0x100 - sum) & 15;
        for (int n : nibbles)
            s.Put({210, -(760.0 + 136 * n)});
        // A nibble is sent as a mark of 210 us and a space of 760 us plus 136 us for each step of
        // its value, up to 2800 us for 15.
        s.Put({210}).Gap(gap);
    };
    for (int i = 0; i < frames; ++i) {
        half({sub >> 4, 0, sub & 15, 15, oem >> 4, oem & 15, d >> 4, d & 15}, 13800);
        // The third nibble is T, 0 in the first frame and 8 in the later ones, so a held key's
        // second halves also differ in their check.
        half({sub >> 4, 0, i == 0 ? 0 : 8, sub & 15, f >> 12, (f >> 8) & 15, (f >> 4) & 15, f & 15}, 80400);
    }
    return s;
}

struct Case {
    std::string Expected;  // ProtocolText
    Signal Capture;
    // The carrier decides between names that share a frame: D=170 F=28 is Pioneer at 40 kHz and
    // NEC2 when this is left at 0.
    double CarrierHz = 0;
    // XMP's sixteen spaces lie 136 us apart: its receivers allow a few percent.
    double Jitter = 0.1;
};

// Expected begins with the protocol's name up to the first space, which a later test cuts out, so
// a name must not contain one. An S that is the inverse of D is left out of the text, as with D=4
// and S=251. XMP-1 prints F=50 for 0x3200, the upper byte alone.
std::vector<Case> Cases()
{
    return {
        {"NEC1 D=4 F=8", Nec1(4, 251, 8, 3)},
        {"NEC1 D=4 S=7 F=200", Nec1(4, 7, 200, 2)},
        {"NEC2 D=0 F=255", Nec2(0, 255, 255, 3)},
        {"NEC2 D=255 S=255 F=127", Nec2(255, 255, 127, 2)},
        {"NEC D=16 F=8", Nec2(16, 239, 8, 1)},
        {"NEC1-f16 D=4 F=4660", NecF16(4, 251, 0x1234, 1, 2)},
        {"NEC2-f16 D=9 S=1 F=4660", NecF16(9, 1, 0x1234, 2, 0)},
        {"48-NEC1 D=1 F=2 E=3", Nec48(1, 2, 3, 1, 2)},
        {"48-NEC2 D=200 F=100 E=50", Nec48(200, 100, 50, 2, 0)},
        {"48-NEC D=4 F=5 E=6", Nec48(4, 5, 6, 1, 0)},
        {"Apple D=238 F=5 PairID=77", Apple(238, 5, 77, 2)},
        {"Apple D=224 F=2 PairID=0", Apple(224, 2, 0, 0)},
        {"NECx1 D=7 S=7 F=2", Necx1(7, 7, 2, 2)},
        {"NECx2 D=224 S=224 F=64", Nec2(224, 224, 64, 2, 8)},
        {"NECx D=1 S=2 F=3", Nec2(1, 2, 3, 1, 8)},
        {"Pioneer D=170 F=28", Nec2(170, 85, 28, 2), 40000},
        {"NEC2 D=170 F=28", Nec2(170, 85, 28, 2)},
        {"TiVo F=10 U=3", TiVo(10, 3, 2)},
        {"Aiwa D=1 S=2 F=3", Aiwa(1, 2, 3, 3)},
        {"Aiwa D=200 S=31 F=128", Aiwa(200, 31, 128, 0)},
        {"Kathrein D=5 F=17", Kathrein(5, 17, 2)},
        {"Proton D=20 F=70", Proton(20, 70, 2)},
        {"Samsung36 D=1 S=2 F=3 E=4", Samsung36(1, 2, 4, 3)},
        {"Samsung20 D=5 S=6 F=7", Samsung20(5, 6, 7)},
        {"JVC D=3 F=23", Jvc(3, 23, 3, true)},
        {"JVC{2} D=200 F=1", Jvc(200, 1, 2, false)},
        {"G.I.Cable D=3 F=100", GiCable(3, 100, 2)},
        {"G.I.Cable{1} D=15 F=255", GiCable(15, 255, 0)},
        {"Panasonic D=128 S=0 F=61", Panasonic(128, 0, 61, 1)},
        {"Panasonic D=1 S=2 F=255", Panasonic(1, 2, 255, 3)},
        {"Denon-K D=2 S=3 F=300", DenonK(2, 3, 300)},
        {"Fujitsu D=1 S=2 F=3 E=4", Fujitsu(1, 2, 3, 4)},
        {"Kaseikyo D=5 S=6 F=7 E=9 M=69 N=18", Kaseikyo(69, 18, 5, 6, 7, 9)},
        {"Panasonic_Old D=21 F=22", Complemented(833, 5, 6, 21, 22, 2)},
        {"Emerson D=51 F=38", Complemented(872, 6, 6, 51, 38, 2)},
        {"Sony12 D=1 F=21", Sony(5, 1, 21, -1, 3)},
        {"Sony12 D=31 F=127", Sony(5, 31, 127, -1, 1)},
        {"Sony15 D=90 F=31", Sony(8, 90, 31, -1, 3)},
        {"Sony20 D=26 S=114 F=57", Sony(5, 26, 57, 114, 3)},
        {"Sony20 D=31 S=255 F=127", Sony(5, 31, 127, 255, 3)},
        {"Sharp D=1 F=22", SharpLike(1, 22, 1, 2, 2)},
        {"Denon D=5 F=100", SharpLike(5, 100, 0, 3, 1)},
        {"Mitsubishi D=226 F=75", Mitsubishi(226, 75, 3)},
        {"Thomson D=5 F=50 T=1", Thomson(5, 1, 100, 2)},
        {"Thomson D=31 F=63 T=1", Thomson(15, 1, 127, 2)},
        {"Akai D=3 F=50", Akai(3, 50, 3)},
        {"RECS80 D=2 F=40 T=1", Recs80(1, 2, 40, 2)},
        {"RCA D=15 F=10", Rca(15, 10, 2)},
        {"RCA-38 D=6 F=200", Rca(6, 200, 2), 38700},
        {"Dish_Network D=1 S=2 F=40", Dish(1, 2, 40, 3)},
        {"DirecTV D=12 F=201", DirecTv(12, 201, 2)},
        {"Nokia32 D=1 S=2 F=4 T=0 X=3", Nokia(0x01020304, 16, 2)},
        {"Nokia D=5 S=6 F=7", Nokia(0x050607, 12, 2)},
        {"Nokia12 D=3 F=100", Nokia((3 << 8) | 100, 6, 2)},
        {"XMP-1 D=62 S=16 F=50", Xmp(62, 16, 0x3200, 0x44, 3), 0, 0.02},
        {"XMP D=5 S=0 F=65535", Xmp(5, 0, 0xFFFF, 0x44, 1), 0, 0.02},
        {"RC5 D=0 F=12 T=0", Rc5(0, 5, 12, 0, 3)},
        {"RC5 D=5 F=70 T=1", Rc5(5, 5, 70, 1, 1)},
        {"RC5x D=5 S=70 F=10 T=1", Rc5x(5, 70, 10, 1, 2)},
        {"StreamZap D=40 F=3 T=0", Rc5(40, 6, 3, 0, 2)},
        {"RC6 D=4 F=12 T=1", Rc6Mode0(4, 12, 1, 2)},
        {"RC6 D=0 F=255 T=0", Rc6Mode0(0, 255, 0, 1)},
        {"MCE D=4 S=12 F=13 T=1", Mce(4, 12, 13, 1, 2)},
        {"RC6-6-20 D=1 S=2 F=3 T=1", Rc6620(1, 2, 3, 1, 2)},
    };
}

TEST(ProtocolAnalysis, NamesEachProtocolFromItsDefinitionUnderJitter)
{
    for (const Case& c : Cases()) {
        // The seed is part of the failure message, so that the failing jitter can be picked out
        // again.
        for (unsigned seed = 1; seed <= 20; ++seed) {
            const std::vector<Pulse> pulses = c.Capture.Pulses(c.Jitter, seed);
            EXPECT_EQ(ProtocolText(AnalyzeProtocol(pulses, c.CarrierHz)), c.Expected) << "seed " << seed;
        }
        EXPECT_EQ(ProtocolText(AnalyzeProtocol(c.Capture.Pulses(0), c.CarrierHz)), c.Expected);
    }
}

// Rows that take a signal another row names without declaring so: the same
// frames with a check the other row does not make, or with a missing intro.
bool Looser(const std::string& row, const std::string& name)
{
    // Each pair is the row that takes the signal, then the name the signal should have. It holds
    // in that direction alone: NEC2 may take a Pioneer capture, but not the reverse.
    static const std::set<std::pair<std::string, std::string>> pairs{
        {"NEC2-f16", "NEC2"},    {"NEC2-f16", "Pioneer"}, {"NEC1-f16", "NEC1"},  {"NEC1-f16", "TiVo"},
        {"NEC1-f16", "Apple"},
        {"NEC2", "Pioneer"},     {"RCA", "RCA-38"},       {"Kaseikyo", "Panasonic"},
        {"Kaseikyo", "Denon-K"}, {"Kaseikyo", "Fujitsu"}, {"Roku", "NEC2"}, {"Sharp{1}", "Sharp"},
        {"Matsui", "Akai"},      {"JVC", "JVC{2}"},
    };
    return pairs.contains({row, name});
}

// Whether the row `winner` declares it wins over `loser`.
bool DeclaredOver(const std::string& winner, const std::string& loser)
{
    for (const ProtocolRow& row : ProtocolRows()) {
        // A row with the right name that does not list the loser does not end the search, since a
        // further row may carry the same name.
        if (row.Name != winner || row.Hidden)
            continue;
        std::string_view rest = row.PreferOver;
        while (!rest.empty()) {
            // PreferOver is a comma-separated list compared without trimming. At the last entry
            // find gives npos, substr then takes all that remains, and the line at the loop's end
            // empties the rest so that the loop stops.
            const std::size_t comma = rest.find(',');
            if (rest.substr(0, comma) == loser)
                return true;
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        }
    }
    return false;
}

TEST(ProtocolAnalysis, NoRowOfAnotherProtocolTakesACapture)
{
    for (const Case& c : Cases()) {
        const std::vector<Pulse> pulses = c.Capture.Pulses(c.Jitter, 7);
        const std::string name = c.Expected.substr(0, c.Expected.find(' '));
        // Another row may also fit the capture if it is a known looser form or if the right row
        // declares that it wins over it. Anything else means two definitions compete with no rule
        // between them.
        for (const ProtocolMatch& other : AnalyzeProtocolFully(pulses, c.CarrierHz).Others) {
            EXPECT_TRUE(Looser(other.Name, name) || DeclaredOver(name, other.Name))
                << other.Name << " takes " << c.Expected;
        }
    }
}

// The count to keep must not exceed the capture's length, or resize would append empty pulses
// instead of cutting.
std::vector<Pulse> Cut(std::vector<Pulse> pulses, std::size_t keep)
{
    pulses.resize(keep);
    return pulses;
}

TEST(ProtocolAnalysis, ACaptureCutInsideARepeatStillCounts)
{
    // The slot full, or the learn time over, in the middle of a frame.
    const std::vector<Pulse> held = Nec1(4, 251, 8, 300).Pulses();
    EXPECT_EQ(ProtocolText(AnalyzeProtocol(Cut(held, kSlotPulses))), "NEC1 D=4 F=8");
    const std::vector<Pulse> sony = Sony(5, 1, 21, -1, 60).Pulses();
    EXPECT_EQ(ProtocolText(AnalyzeProtocol(Cut(sony, kSlotPulses))), "Sony12 D=1 F=21");
    // A Sony12 frame is 13 pulses, the header and twelve bits. Twenty pulses hold one whole frame
    // and part of the next, while the ten below do not complete the first.
    EXPECT_EQ(ProtocolText(AnalyzeProtocol(Cut(sony, 20))), "Sony12 D=1 F=21");
    // Without one whole frame there is nothing to name.
    EXPECT_FALSE(AnalyzeProtocol(Cut(sony, 10)));
    // A repeat that breaks before the capture's end is no cut.
    std::vector<Pulse> broken = Sony(5, 1, 21, -1, 3).Pulses();
    // Pulse 20 lies in the second of three frames, where F's last bit is a 0 with a 600 us mark.
    // At 1800 us it is neither a 0 nor a 1, and pulses follow it, so the break can't be put down
    // to a cut.
    broken[20].High = 1800;
    EXPECT_FALSE(AnalyzeProtocol(broken));
}

TEST(ProtocolAnalysis, AMissedRepeatOnlyLengthensTheGap)
{
    Signal s(564);
    NecFrame(s, 16, 4, 251, 8);
    // The frame already fills 108 ms, so this second period stands for a ditto that was not
    // received.
    s.Gap(108000);
    NecDitto(s);
    EXPECT_EQ(ProtocolText(AnalyzeProtocol(s.Pulses())), "NEC1 D=4 F=8");
}

TEST(ProtocolAnalysis, CapturesThatFitNoProtocolGiveNothing)
{
    // An NEC frame followed by one with a broken check, a broken Kaseikyo
    // check, a Sony frame of 13 bits, an RC5 frame with a mark of one and a
    // half bits, an empty capture.
    std::vector<Pulse> twoFrames = Nec2(4, 251, 8, 1).Pulses();
    std::vector<Pulse> other = Nec2(4, 251, 9, 1).Pulses();
    // Pulse 0 is the header and 1 to 24 are D, S and F, which puts the first bit of ~F at 25. The
    // extra 1128 us are two units, the difference between the spaces of a 0 and a 1.
    other[25].Width += 1128;  // the first bit of ~F, a 0, sent as a 1
    twoFrames.insert(twoFrames.end(), other.begin(), other.end());
    std::vector<Pulse> rc5 = Rc5(0, 5, 12, 0, 1).Pulses(0);
    rc5[3].High = 1333;
    // The width covers mark and space together, so it grows by the same 444 us as the mark, and
    // the space after it keeps its length.
    rc5[3].Width += 444;
    const std::vector<std::vector<Pulse>> captures{
        twoFrames,
        Kaseikyo(69, 18, 5, 6, 7, 9, false).Pulses(),
        Sony(6, 1, 21, -1, 2).Pulses(),
        rc5,
        {},
        {{9000, 13500}, {560, 1120}, {560, 50000}},
    };
    for (const std::vector<Pulse>& pulses : captures)
        EXPECT_EQ(ProtocolText(AnalyzeProtocol(pulses)), "-");
}

// A key that sends two different NEC frames (Pioneer's remotes: a shift
// frame, then the key's) is named by both; the same frame twice is NEC2.
TEST(ProtocolAnalysis, TwoDifferentNecFramesAreNamedByBoth)
{
    const auto twoFrames = [](int times) {
        std::vector<Pulse> pulses;
        for (int i = 0; i < times; ++i) {
            for (const auto& [d, f] : {std::pair{163, 153}, std::pair{175, 160}}) {
                // S is the inverse of D, so each frame is a valid NEC frame by itself and the text
                // shows no S.
                const std::vector<Pulse> frame = Nec2(d, 255 - d, f, 1).Pulses();
                pulses.insert(pulses.end(), frame.begin(), frame.end());
            }
        }
        return pulses;
    };
    // A single pass has no repeat to judge by, so the name is plain NEC with the second frame's
    // fields as D2 and F2. Three passes at 40 kHz give Pioneer with the same four fields.
    EXPECT_EQ(ProtocolText(AnalyzeProtocol(twoFrames(1))), "NEC D=163 F=153 D2=175 F2=160");
    EXPECT_EQ(ProtocolText(AnalyzeProtocol(twoFrames(3), 40000)), "Pioneer D=163 F=153 D2=175 F2=160");
    EXPECT_EQ(ProtocolText(AnalyzeProtocol(Nec2(163, 92, 153, 2).Pulses(), 40000)), "Pioneer D=163 F=153");
    EXPECT_EQ(ProtocolText(AnalyzeProtocol(Nec2(163, 92, 153, 2).Pulses())), "NEC2 D=163 F=153");
}

TEST(ProtocolAnalysis, FlipperHoldsTheCommonProtocolsAsParsedSignals)
{
    struct Row {
        ProtocolMatch match;
        const char* protocol;
        const char* address;
        const char* command;
    };
    // Addresses and commands are listed low byte first. For Sony20 the address is D plus S shifted
    // up five bits: 26 + 114 * 32 = 3674 = 0x0E5A, hence 5A 0E. For NECext the command also holds
    // F's inverse, 0x15 and 0xEA.
    const Row rows[] = {
        {{"NEC1", {{"D", 4}, {"F", 8}}}, "NEC", "04 00 00 00", "08 00 00 00"},
        {{"NEC2", {{"D", 0}, {"S", 127}, {"F", 21}}}, "NECext", "00 7F 00 00", "15 EA 00 00"},
        {{"NECx2", {{"D", 7}, {"S", 7}, {"F", 2}}}, "Samsung32", "07 00 00 00", "02 00 00 00"},
        {{"Sony20", {{"D", 26}, {"S", 114}, {"F", 57}}}, "SIRC20", "5A 0E 00 00", "39 00 00 00"},
        {{"RC5", {{"D", 0}, {"F", 12}, {"T", 0}}}, "RC5", "00 00 00 00", "0C 00 00 00"},
    };
    for (const Row& row : rows) {
        const std::optional<FlipperSignal> signal = FlipperParsed(row.match);
        ASSERT_TRUE(signal) << row.protocol;
        EXPECT_EQ(signal->Protocol, row.protocol);
        EXPECT_EQ(FlipperHex(signal->Address), row.address) << row.protocol;
        EXPECT_EQ(FlipperHex(signal->Command), row.command) << row.protocol;
    }
    EXPECT_FALSE(FlipperParsed({"Denon", {{"D", 1}, {"F", 2}}}));
    // Samsung32 has one address for both bytes, so the NECx2 match in the table with S equal to D
    // converts and this one gives nothing.
    EXPECT_FALSE(FlipperParsed({"NECx2", {{"D", 7}, {"S", 8}, {"F", 2}}}));
}

}  // namespace
}  // namespace qmx5

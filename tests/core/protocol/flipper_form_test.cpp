// Parsed Flipper signals come in as the pulses the Flipper sends. The
// expected trains below are written out from the Flipper firmware's encoders
// (flipperdevices/flipperzero-firmware, lib/infrared/encoder_decoder: the
// bytes each encoder fills, sent lowest bit first; the timings of each
// protocol's header; the repeat each sends while held), byte by byte, not
// from our table. Where the public LIRC database holds the same button, the
// analysis must name it as DecodeIR named it there.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "protocol/protocol_analysis.h"

namespace qmx5 {
namespace {

// Alternating marks and spaces, microseconds, first a mark.
using Train = std::vector<int>;

struct Timing {
    int Mark0, Space0, Mark1, Space1;
};

void Push(Train& train, int us, bool mark)
{
    if (!train.empty() && (train.size() % 2 == 1) == mark)
        train.back() += us;
    else
        train.push_back(us);
}

// `count` bits of `bytes`, the lowest bit of the first byte first.
void Bits(Train& train, const std::vector<std::uint8_t>& bytes, int count, const Timing& t)
{
    for (int i = 0; i < count; ++i) {
        const bool one = (bytes[i / 8] >> (i % 8)) & 1;
        Push(train, one ? t.Mark1 : t.Mark0, true);
        Push(train, one ? t.Space1 : t.Space0, false);
    }
}

int Sum(const Train& train)
{
    int sum = 0;
    for (const int us : train)
        sum += us;
    return sum;
}

// The Flipper's Manchester: each bit two halves, the level of the first half
// the bit's value (RC6) or its inverse (RC5, which stores its bits
// inverted); a space that would be the last half is not sent.
void Manchester(Train& train, const std::vector<bool>& bits, int half, bool firstHalfIsValue)
{
    for (std::size_t i = 0; i < bits.size(); ++i) {
        const bool first = firstHalfIsValue ? bits[i] : !bits[i];
        const int length = half * (i == 4 && firstHalfIsValue ? 2 : 1);  // RC6's toggle bit is twice as long
        Push(train, length, first);
        if (!(i + 1 == bits.size() && first))
            Push(train, length, !first);
    }
}

std::vector<bool> Msb(unsigned value, int count)
{
    std::vector<bool> bits;
    for (int i = count - 1; i >= 0; --i)
        bits.push_back((value >> i) & 1);
    return bits;
}

Train Of(const std::vector<Pulse>& pulses)
{
    Train train;
    for (const Pulse& pulse : pulses) {
        train.push_back(pulse.High);
        train.push_back(pulse.Width - pulse.High);
    }
    return train;
}

struct Case {
    const char* Protocol;
    unsigned long Address, Command;
    Train Once, Repeat;
    int CarrierTenths;
};

constexpr Timing kNec{560, 560, 560, 1690};

Case NecCase(const char* protocol, unsigned long address, unsigned long command, std::vector<std::uint8_t> bytes,
             int bits)
{
    // Header 9000/4500, the bits, a stop mark, then silence to 110 ms from
    // the frame's start; while held 9000/2250 and a stop mark every 110 ms.
    Train once{9000, 4500};
    Bits(once, bytes, bits, kNec);
    once.push_back(560);
    once.push_back(110000 - Sum(once));
    return {protocol, address, command, once, {9000, 2250, 560, 110000 - 9000 - 2250 - 560}, 380};
}

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    cases.push_back(NecCase("NEC", 0x04, 0x08, {0x04, 0xFB, 0x08, 0xF7}, 32));
    cases.push_back(NecCase("NECext", 0x7F00, 0xEA15, {0x00, 0x7F, 0x15, 0xEA}, 32));
    // NEC42: 13 address bits, their inverse, the command, its inverse.
    {
        const unsigned a = 0x1ABC, c = 0x5A;
        const std::uint64_t word = a | (std::uint64_t{~a & 0x1FFFu} << 13) | (std::uint64_t{c} << 26)
                                 | (std::uint64_t{~c & 0xFFu} << 34);
        std::vector<std::uint8_t> bytes;
        for (int i = 0; i < 6; ++i)
            bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
        cases.push_back(NecCase("NEC42", a, c, bytes, 42));
    }
    // Samsung32: the address twice, command, inverse; 46 ms of silence,
    // then 4500/4500, a 1 bit and a stop mark, 97 ms apart.
    {
        Train once{4500, 4500};
        Bits(once, {0x07, 0x07, 0x02, 0xFD}, 32, {550, 550, 550, 1650});
        once.insert(once.end(), {550, 46000});
        cases.push_back({"Samsung32", 0x07, 0x02, once, {4500, 4500, 550, 1650, 550, 97000}, 380});
    }
    // SIRC: 2400/600, 7 command bits then the address, a bit a mark of 600
    // or 1200 and a space of 600; frames every 45 ms.
    const auto sirc = [&](const char* protocol, unsigned long address, unsigned long command, int addressBits) {
        const std::uint32_t word = static_cast<std::uint32_t>((command & 0x7F) | (address << 7));
        Train frame{2400, 600};
        Bits(frame, {static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
                     static_cast<std::uint8_t>(word >> 16)},
             7 + addressBits, {600, 600, 1200, 600});
        frame.back() = 45000 - (Sum(frame) - frame.back());
        cases.push_back({protocol, address, command, frame, frame, 400});
    };
    sirc("SIRC", 1, 21, 5);
    sirc("SIRC15", 90, 31, 8);
    sirc("SIRC20", 0xE5A, 57, 13);
    // Kaseikyo: maker bytes from the address's middle 16 bits, parity and
    // genre nibbles, the command split over two bytes with the ID bits, the
    // XOR of bytes 2..4; 432 us units, a stop mark, 130 ms of silence.
    // Address 80 02 20 00 and command D0 03: a Panasonic TV's power button.
    {
        Train frame{3456, 1728};
        Bits(frame, {0x02, 0x20, 0x80, 0x00, 0x3D, 0xBD}, 48, {432, 432, 432, 1296});
        frame.insert(frame.end(), {432, 130000});
        cases.push_back({"Kaseikyo", 0x00200280, 0x03D0, frame, frame, 380});
    }
    // RC5: start 1, field 1 (RC5) or 0 (RC5X), toggle 0, 5 address and 6
    // command bits, highest first; 888 us halves; 27 ms of silence, then
    // the next start bit's first half.
    const auto rc5 = [&](const char* protocol, unsigned long address, unsigned long command, bool field) {
        std::vector<bool> bits{true, field, false};
        for (const bool b : Msb(address, 5))
            bits.push_back(b);
        for (const bool b : Msb(command & 63, 6))
            bits.push_back(b);
        Train frame{0};  // a mark of nothing, so that the start bit's first half is a space
        Manchester(frame, bits, 888, false);
        frame.erase(frame.begin(), frame.begin() + 2);  // the silence before the first mark is no pulse
        if (frame.size() % 2 == 1)
            frame.push_back(0);
        frame.back() += 27000 + 888;
        cases.push_back({protocol, address, command, frame, frame, 360});
    };
    rc5("RC5", 5, 0x35, true);
    rc5("RC5X", 0, 0x15, false);
    // RC6 mode 0: 2666/889, start 1, mode 000, toggle 0 (twice as long),
    // address and command highest first, 444 us halves, 27 ms of silence.
    {
        std::vector<bool> bits{true, false, false, false, false};
        for (const bool b : Msb(4, 8))
            bits.push_back(b);
        for (const bool b : Msb(12, 8))
            bits.push_back(b);
        Train frame{2666, 889};
        Manchester(frame, bits, 444, true);
        if (frame.size() % 2 == 1)
            frame.push_back(0);
        frame.back() += 27000;
        cases.push_back({"RC6", 4, 12, frame, frame, 360});
    }
    // RCA: 4000/4000, address nibble, command, their inverses, lowest bit
    // first, 500 us marks with 1000 or 2000 us spaces, a stop mark and 8 ms.
    // Address 0F and command 54: an RCA TV's power button.
    {
        Train frame{4000, 4000};
        Bits(frame, {0x4F, 0x05, 0xAB}, 24, {500, 1000, 500, 2000});
        frame.insert(frame.end(), {500, 8000});
        cases.push_back({"RCA", 0x0F, 0x54, frame, frame, 380});
    }
    // Pioneer: 8500/4225, address, inverse, command, inverse and one more 0
    // bit, 500 us marks with 500 or 1500 us spaces, then 26 ms; at 40 kHz.
    {
        Train frame{8500, 4225};
        Bits(frame, {0xAA, 0x55, 0x1C, 0xE3, 0x00}, 33, {500, 500, 500, 1500});
        frame.back() += 26000;
        cases.push_back({"Pioneer", 0xAA, 0x1C, frame, frame, 400});
    }
    return cases;
}

TEST(FlipperForm, ParsedSignalsAreThePulsesTheFlipperSends)
{
    for (const Case& c : Cases()) {
        const std::optional<IrSignal> signal = FlipperPulses({c.Protocol, c.Address, c.Command});
        ASSERT_TRUE(signal) << c.Protocol;
        EXPECT_EQ(Of(signal->Once), c.Once) << c.Protocol;
        EXPECT_EQ(Of(signal->Repeat), c.Repeat) << c.Protocol;
        EXPECT_EQ(signal->CarrierTenths, c.CarrierTenths) << c.Protocol;
    }
    EXPECT_FALSE(FlipperPulses({"Marantz", 1, 2}));
}

// The same buttons in the public LIRC database, as DecodeIR named them.
TEST(FlipperForm, ButtonsTheLircDatabaseHoldsAreNamedAlike)
{
    const struct {
        FlipperSignal Signal;
        const char* Expected;
    } cases[] = {
        {{"Kaseikyo", 0x00200280, 0x03D0}, "Panasonic D=128 S=0 F=61"},
        {{"RCA", 0x0F, 0x54}, "RCA-38 D=15 F=42"},
    };
    for (const auto& c : cases) {
        const std::optional<IrSignal> signal = FlipperPulses(c.Signal);
        ASSERT_TRUE(signal);
        std::vector<Pulse> held = signal->Once;
        for (int i = 0; i < 3; ++i)
            held.insert(held.end(), signal->Repeat.begin(), signal->Repeat.end());
        EXPECT_EQ(ProtocolText(AnalyzeProtocol(held, signal->CarrierTenths * 100.0)), c.Expected);
    }
}

// A match goes out as the Flipper's address and command, bytes as its files
// hold them.
TEST(FlipperForm, MatchesGoOutAsAddressAndCommand)
{
    const struct {
        ProtocolMatch Match;
        const char* Protocol;
        const char* Address;
        const char* Command;
    } cases[] = {
        {{"NEC1", {{"D", 4}, {"F", 8}}}, "NEC", "04 00 00 00", "08 00 00 00"},
        {{"NEC2", {{"D", 0}, {"S", 127}, {"F", 21}}}, "NECext", "00 7F 00 00", "15 EA 00 00"},
        {{"NEC1-f16", {{"D", 4}, {"S", 1}, {"F", 0x1234}}}, "NECext", "04 01 00 00", "34 12 00 00"},
        {{"NECx1", {{"D", 7}, {"S", 7}, {"F", 2}}}, "Samsung32", "07 00 00 00", "02 00 00 00"},
        {{"Aiwa", {{"D", 0xBC}, {"S", 0x1A}, {"F", 0x5A}}}, "NEC42", "BC 1A 00 00", "5A 00 00 00"},
        {{"Sony20", {{"D", 26}, {"S", 114}, {"F", 57}}}, "SIRC20", "5A 0E 00 00", "39 00 00 00"},
        {{"RC5", {{"D", 0}, {"F", 12}, {"T", 1}}}, "RC5", "00 00 00 00", "0C 00 00 00"},
        {{"RC5", {{"D", 0}, {"F", 85}, {"T", 0}}}, "RC5X", "00 00 00 00", "15 00 00 00"},
        {{"RC6", {{"D", 4}, {"F", 12}, {"T", 0}}}, "RC6", "04 00 00 00", "0C 00 00 00"},
        {{"RCA-38", {{"D", 15}, {"F", 42}}}, "RCA", "0F 00 00 00", "54 00 00 00"},
        {{"Panasonic", {{"D", 128}, {"S", 0}, {"F", 61}}}, "Kaseikyo", "80 02 20 00", "D0 03 00 00"},
        {{"Pioneer", {{"D", 170}, {"F", 28}}}, "Pioneer", "AA 00 00 00", "1C 00 00 00"},
    };
    for (const auto& c : cases) {
        const std::optional<FlipperSignal> signal = FlipperParsed(c.Match);
        ASSERT_TRUE(signal) << c.Protocol;
        EXPECT_EQ(signal->Protocol, c.Protocol);
        EXPECT_EQ(FlipperHex(signal->Address), c.Address) << c.Protocol;
        EXPECT_EQ(FlipperHex(signal->Command), c.Command) << c.Protocol;
    }
    // Denon's two frames and an NECx whose S is not D have no Flipper form.
    EXPECT_FALSE(FlipperParsed({"Denon", {{"D", 1}, {"F", 2}}}));
    EXPECT_FALSE(FlipperParsed({"NECx2", {{"D", 7}, {"S", 8}, {"F", 2}}}));
}

}  // namespace
}  // namespace qmx5

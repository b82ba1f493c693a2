/*
 * Picks a format's frame structure from a table of symbol tests, then says how its bits are cut
 * into groups. TestPulseFormat runs first and supplies the bit range and first group width; the
 * bit loop then calls NextGroupAfter at each full group, passing back the width it last received.
 * Neither keeps state, so the caller carries the current width and name.
 */
#include "decode/pulse_rules.h"

#include <array>

#include "decode/format_names.h"

namespace qmx5 {
namespace {

struct SymbolTest {
    int Pos = -1;  // -1: no test
    int Value = 0;
    bool Above = false;  // S[Pos] > Value instead of S[Pos] = Value
};

// Rows with Kaseikyo or WholeNecFrames hold End 0 only as a filler, which TestPulseFormat
// replaces.
enum class EndRule {
    Fixed,          // End as written
    Kaseikyo,       // the first of 49, 57, 129 holding the stop pattern, else DataEnd
    WholeNecFrames, // every complete 34-symbol frame; only with DataEnd >= 32
};

struct FormatRule {
    int Format;  // format number n
    int Name;    // FormatIndex
    SymbolTest First, Second;  // both must hold
    int Start, End, FirstGroup;
    EndRule Rule = EndRule::Fixed;
};

constexpr SymbolTest Eq(int pos, int value) { return {pos, value, false}; }
constexpr SymbolTest Gt(int pos, int value) { return {pos, value, true}; }
constexpr SymbolTest None{};

// Tried in this order; for one format number the first row that holds wins.
constexpr std::array<FormatRule, 30> kRules{{
    {0, FmtSony12, Eq(13, 0), None, 1, 13, 7},
    {0, FmtSony15, Eq(16, 0), None, 1, 16, 7},
    {0, FmtSony20, Eq(21, 0), None, 1, 21, 7},
    {1, FmtKaseikyo, None, None, 1, 0, 8, EndRule::Kaseikyo},
    {2, FmtMatu22, Eq(23, 3), None, 1, 12, 5},
    {2, FmtMatu24, Eq(25, 3), None, 1, 13, 6},
    {3, FmtNec32A, None, None, 1, 0, 8, EndRule::WholeNecFrames},
    {3, FmtNec32R, Eq(35, 5), None, 1, 33, 8},
    {3, FmtNec40A, Eq(41, 3), Eq(42, 0), 1, 41, 8},
    {3, FmtNec40R, Eq(43, 5), None, 1, 41, 8},
    {3, FmtNec42A, Eq(43, 3), Eq(44, 0), 1, 43, 8},
    {3, FmtNec42R, Eq(45, 5), None, 1, 43, 8},
    {3, FmtNec48A, Eq(49, 3), Eq(50, 0), 1, 49, 8},
    {3, FmtNec48R, Eq(51, 5), None, 1, 49, 8},
    {3, FmtBenex144, Eq(145, 3), None, 1, 145, 8},
    {4, FmtZqmId, Eq(51, 0), None, 2, 50, 8},
    {5, FmtJvcH16, Eq(17, 3), None, 1, 17, 8},
    {6, FmtMitu16, Eq(16, 2), None, 0, 16, 8},
    {7, FmtJvcM16, Eq(16, 2), None, 0, 16, 8},
    {8, FmtSharp, Eq(15, 2), None, 0, 15, 5},
    {9, FmtTsb12, Eq(11, 2), Eq(23, 3), 0, 12, 3},
    {11, FmtTsb32, Eq(33, 3), None, 1, 33, 8},
    {18, FmtDaikin, Eq(57, 3), Eq(179, 4), 1, 176, 8},
    {23, FmtRoboK1, Eq(21, 3), None, 1, 21, 8},
    {24, FmtSamsungD, Eq(33, 3), None, 1, 33, 8},
    {25, FmtSharp12, Eq(12, 2), None, 0, 12, 3},
    {26, FmtDaewoo16, Eq(9, 3), Eq(18, 4), 1, 18, 8},
    {27, FmtCv6000, Eq(20, 4), Eq(10, 3), 1, 20, 8},
    {28, FmtMsw7430, Eq(17, 3), Eq(18, 0), 1, 37, 8},
    {29, FmtSvct1, Gt(20, 2), Eq(10, 2), 1, 20, 8},
}};

constexpr int kStopPattern = 3;
constexpr int kNecFrame = 34;  // leader, 32 bits, stop

bool Holds(const SymbolTest& test, const WaveSlot& slot)
{
    // Must precede the read below, since None has Pos -1, which is no valid index.
    if (test.Pos < 0)
        return true;
    const int symbol = slot.Symbols[test.Pos];
    return test.Above ? symbol > test.Value : symbol == test.Value;
}

// Symbol 34 must be the leader of a next frame, or LastIndex must be exactly 34 or 68.
bool WholeNecFramesHold(const WaveBuffer& wave, const WaveSlot& slot)
{
    return wave.DataEnd >= 32
        && (slot.Symbols[kNecFrame] == 0 || slot.LastIndex == kNecFrame || slot.LastIndex == 2 * kNecFrame);
}

int KaseikyoEnd(const WaveBuffer& wave, const WaveSlot& slot)
{
    // Ascending order makes the shortest fit win. The bit loop starts at symbol 1, so end 49
    // covers 48 symbols, or six bytes.
    for (const int end : {49, 57, 129}) {
        if (slot.Symbols[end] == kStopPattern)
            return end;
    }
    return wave.DataEnd;
}

}  // namespace

// A row whose tests fail falls through to the next row of the same number. Numbers without a row,
// such as 10, end as FmtUnknown, which DecodePulseFormat turns into false.
FormatFound TestPulseFormat(int n, const WaveBuffer& wave, const WaveSlot& slot)
{
    for (const FormatRule& rule : kRules) {
        if (rule.Format != n)
            continue;
        if (rule.Rule == EndRule::WholeNecFrames && !WholeNecFramesHold(wave, slot))
            continue;
        if (!Holds(rule.First, slot) || !Holds(rule.Second, slot))
            continue;
        FormatFound found{rule.Name, rule.Start, rule.End, rule.FirstGroup};
        // For whole NEC frames the integer division drops an incomplete one: LastIndex 68 gives 34
        // * (69 / 34) = 68, two frames.
        if (rule.Rule == EndRule::Kaseikyo)
            found.End = KaseikyoEnd(wave, slot);
        else if (rule.Rule == EndRule::WholeNecFrames)
            found.End = kNecFrame * ((slot.LastIndex + 1) / kNecFrame);
        return found;
    }
    return {FmtUnknown};
}

NextGroup NextGroupAfter(int width, int name, int index)
{
    switch (width) {
    case 2:
        return {name == FmtRoboK1 ? 5 : name == FmtSvct1 ? 8 : 2};
    case 3:
        if (name == FmtSharp12)
            return {8};
        // Format 9 starts at symbol 0: its first group ends at index 2 and gives 3, the second
        // ends at index 5 and gives 6.
        return {index < 3 ? 3 : 6};
    case 5:
        return {name == FmtRoboK1 ? 5 : name == FmtMatu22 ? 6 : 8};
    case 6:
        return {name == FmtMatu22 ? 5 : 6};
    case 7:
        return {8};
    default:
        // FmtRoboK1 is cut into 8, 2, 5 and 5 bits, which fills its symbols 1 to 20.
        if (name == FmtRoboK1)
            return {2};
        // FmtSharp stops after its 5-bit and 8-bit groups, even when the full code is asked for.
        // FmtDaewoo16 reads symbols 1 to 8, skips symbol 9, where its row expects pattern 3, and
        // goes on at 10.
        return {8, name == FmtSharp,
                name == FmtDaewoo16 || name == FmtCv6000 || name == FmtSvct1};
    }
}

}  // namespace qmx5

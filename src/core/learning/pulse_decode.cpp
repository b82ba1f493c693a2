#include "learning/pulse_decode.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "learning/format_maker.h"
#include "learning/format_names.h"
#include "learning/pulse_rules.h"

namespace qmx5 {
namespace {

constexpr const char* kLogic0 = "   0";
constexpr const char* kLogic1 = "   1";
constexpr int kSonyFormat = 0;
constexpr int kNecFormat = 3;
constexpr int kTsb12Format = 9;
constexpr int kBytesPerNecFrame = 4;

void AppendHexByte(std::string& text, unsigned value)
{
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", value & 0xFFu);
    text += digits;
}

std::string TrimLeft(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string TrimRight(std::string text)
{
    const auto last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
    return text;
}

// Characters [from, from + count) of text, as far as they exist.
std::string Part(const std::string& text, std::size_t from, std::size_t count)
{
    return from < text.size() ? text.substr(from, count) : std::string();
}

// An NEC-family code names its maker by its first four hex digits; a text
// too short for them keeps the name found from the frame structure.
int NecMaker(const std::string& text, int name)
{
    const auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    if (text.size() < 4 || !std::all_of(text.begin(), text.begin() + 4, isHex))
        return name;
    return MakerFromCustomCode(static_cast<std::uint32_t>(std::stoul(text.substr(0, 4), nullptr, 16)), name);
}

}  // namespace

bool DecodePulseFormat(int n, const TimingTemplate& timing, WaveBuffer& wave,
                       const DecoderControls& controls, DecodeSink& sink)
{
    const int slotIndex = wave.CurrentSlot;
    if (slotIndex != 0 && slotIndex != 1)
        return false;
    const WaveSlot& slot = wave.Slots[slotIndex];
    const FormatFound found = TestPulseFormat(n, wave, slot);
    if (found.Name == FmtUnknown)
        return false;
    int name = found.Name;
    if (name == FmtMsw7430) {
        wave.RepeatStart = 18;
        wave.DataEnd = 36;
    }

    const auto& s = slot.Symbols;
    const auto& p = slot.Patterns;
    const int k = timing.HasLeader() ? 1 : 0;
    int start = found.Start;
    int end = found.End;
    int one = 0;
    int zero = 0;
    if (timing.PulseDistance() && name == FmtSvct1) {
        if (s[21] == 5) {
            one = 4;
            zero = 2;
            ++start;
            ++end;
        } else {
            one = 3;
            zero = 1;
        }
    } else {
        // Of the two patterns after the leader the longer is the 1-bit; on a
        // tie the first of them.
        const bool secondLonger = timing.PulseDistance() ? p[k].Width < p[k + 1].Width
                                                         : p[k].High < p[k + 1].High;
        const int v = secondLonger ? 2 : 1;
        one = v - (k == 0 ? 1 : 0);
        zero = 3 - v - (k == 0 ? 1 : 0);
    }
    if (controls.FullCode)
        end = slot.LastIndex;
    end = std::min(end, static_cast<int>(s.size()));

    unsigned accumulator = 0;
    int bit = 0;
    int group = found.FirstGroup;
    int pair = 0;        // bytes since the last blank
    int frameGroup = 0;  // bytes of the current NEC-32A frame
    int frame = 0;
    std::string text;
    std::string frames;  // NEC-32A: the first frame, and the second when it differs
    for (int i = start; i < end; ++i) {
        bool value = false;
        if (s[i] == zero) {
            sink.SetLogicCell(slotIndex, i, kLogic0);
        } else if (s[i] == one) {
            value = true;
            sink.SetLogicCell(slotIndex, i, kLogic1);
        } else if ((n == kSonyFormat && s[i] == 3) || (n == kTsb12Format && s[i] == 2)) {
            // The last bit of a frame carries the long gap; its mark tells the bit.
            value = timing.High0.Max < p[s[i]].High;
            if (value)
                sink.SetLogicCell(slotIndex, i, kLogic1);
        } else {
            continue;
        }
        if (value)
            accumulator |= 1u << bit;
        if (++bit < group)
            continue;

        bit = 0;
        if (++pair > 2) {
            pair = 1;
            text += ' ';
        }
        AppendHexByte(text, accumulator);
        frameGroup = (frameGroup + 1) % kBytesPerNecFrame;
        if (name == FmtNec32A && frameGroup == 0) {
            ++frame;
            text = TrimLeft(text);
            sink.AppendLog("fno:" + std::to_string(frame) + " " + text);
            if (frame == 1)
                frames = text;
            else if (frame == 2 && text != frames)
                frames += " " + text;
            text.clear();
            i += 2;  // the stop pulse and the next leader
        }
        accumulator = 0;
        const NextGroup next = NextGroupAfter(group, name, i);
        group = next.Width;
        if (next.Stop)
            i = end;
        else if (next.SkipNext)
            ++i;
    }
    if (bit != 0)
        AppendHexByte(text, accumulator);

    if (n == kNecFormat) {
        if (name == FmtNec32A)
            text = frames;
        name = NecMaker(text, name);
    } else if (n == kSonyFormat) {
        // Address before the 7-bit command.
        text = Part(text, 2, 4) + " " + Part(text, 0, 2);
    }
    text = TrimRight(text);

    char head[32];
    std::snprintf(head, sizeof head, "Tm:%-10s d:", FormatNameTable[name]);
    sink.ShowDecodeResult(slotIndex, head + text);
    return true;
}

}  // namespace qmx5

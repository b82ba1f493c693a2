#include "decode/pulse_decode.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "decode/format_maker.h"
#include "decode/format_names.h"
#include "decode/pulse_rules.h"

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

// Which symbols carry the bits and where the bit loop runs.
struct BitRoles {
    int Zero = 0, One = 0;
    int Start = 0, End = 0;
};

BitRoles ChooseBitRoles(const TimingTemplate& timing, const WaveSlot& slot, const FormatFound& found,
                        bool fullCode)
{
    const auto& p = slot.Patterns;
    BitRoles roles{0, 0, found.Start, found.End};
    if (timing.PulseDistance() && found.Name == FmtSvct1) {
        if (slot.Symbols[21] == 5)
            roles = {2, 4, found.Start + 1, found.End + 1};
        else
            roles = {1, 3, found.Start, found.End};
    } else {
        // Of the two patterns after the leader the longer is the 1-bit; on a
        // tie the first of them.
        const int k = timing.HasLeader() ? 1 : 0;
        const bool secondLonger = timing.PulseDistance() ? p[k].Width < p[k + 1].Width
                                                         : p[k].High < p[k + 1].High;
        const int v = secondLonger ? 2 : 1;
        roles.One = v - (1 - k);
        roles.Zero = 3 - v - (1 - k);
    }
    if (fullCode)
        roles.End = slot.LastIndex;
    roles.End = std::min(roles.End, static_cast<int>(slot.Symbols.size()));
    return roles;
}

// The data text: bytes as two hex digits, a blank before every pair after
// the first; for NEC-32A also the frames it has completed.
class DataText {
public:
    void AddByte(unsigned value)
    {
        if (++pair_ > 2) {
            pair_ = 1;
            text_ += ' ';
        }
        AppendHexByte(text_, value);
    }
    void AddPartialByte(unsigned value) { AppendHexByte(text_, value); }

    // NEC-32A: the text so far is one frame; logs it and keeps the first
    // frame and a second one that differs. Returns the log line.
    std::string CloseFrame()
    {
        ++frame_;
        text_ = TrimLeft(text_);
        std::string line = "fno:" + std::to_string(frame_) + " " + text_;
        if (frame_ == 1)
            frames_ = text_;
        else if (frame_ == 2 && text_ != frames_)
            frames_ += " " + text_;
        text_.clear();
        return line;
    }

    const std::string& Text() const { return text_; }
    const std::string& Frames() const { return frames_; }

private:
    std::string text_;
    std::string frames_;
    int pair_ = 0;  // bytes since the last blank
    int frame_ = 0;
};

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
    const BitRoles roles = ChooseBitRoles(timing, slot, found, controls.FullCode);
    DataText data;
    unsigned accumulator = 0;
    int bit = 0;
    int group = found.FirstGroup;
    int frameBytes = 0;  // bytes of the current NEC-32A frame
    for (int i = roles.Start; i < roles.End; ++i) {
        bool value = false;
        if (s[i] == roles.Zero) {
            sink.SetLogicCell(slotIndex, i, kLogic0);
        } else if (s[i] == roles.One) {
            value = true;
            sink.SetLogicCell(slotIndex, i, kLogic1);
        } else if ((n == kSonyFormat && s[i] == 3) || (n == kTsb12Format && s[i] == 2)) {
            // The last bit of a frame carries the long gap; its mark tells the bit.
            value = timing.High0.Max < slot.Patterns[s[i]].High;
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
        data.AddByte(accumulator);
        accumulator = 0;
        frameBytes = (frameBytes + 1) % kBytesPerNecFrame;
        if (name == FmtNec32A && frameBytes == 0) {
            sink.AppendLog(data.CloseFrame());
            i += 2;  // the stop pulse and the next leader
        }
        const NextGroup next = NextGroupAfter(group, name, i);
        group = next.Width;
        if (next.Stop)
            i = roles.End;
        else if (next.SkipNext)
            ++i;
    }
    if (bit != 0)
        data.AddPartialByte(accumulator);

    std::string text = data.Text();
    if (n == kNecFormat) {
        if (name == FmtNec32A)
            text = data.Frames();
        name = NecMaker(text, name);
    } else if (n == kSonyFormat) {
        // Address before the 7-bit command.
        text = Part(text, 2, 4) + " " + Part(text, 0, 2);
    }

    char head[32];
    std::snprintf(head, sizeof head, "Tm:%-10s d:", FormatNameTable[name]);
    sink.ShowDecodeResult(slotIndex, head + TrimRight(text));
    return true;
}

}  // namespace qmx5

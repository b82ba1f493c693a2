// Eiritsu: frames of 32 slots of 833 microseconds. A space in slot 1 marks
// an index frame of the MS kind, whose 32 slots are four bytes; otherwise
// eight fixed slots make the one byte of a KB frame.
#include <array>
#include <cstdint>
#include <cstdio>

#include "decode/decode_controls.h"
#include "decode/recognition.h"
#include "decode/timeslice_sampler.h"

namespace qmx5 {
namespace {

using Frame = std::array<std::uint8_t, 4>;

// The KB byte's bit for each slot, 0 for slots that carry none.
std::uint8_t KbBit(int slot)
{
    switch (slot) {
    case 6: return 0x01;
    case 7: return 0x02;
    case 10: return 0x04;
    case 11: return 0x08;
    case 13: return 0x10;
    case 14: return 0x20;
    case 16: return 0x40;
    case 17: return 0x80;
    default: return 0;
    }
}

}  // namespace

void DecodeEiritsu(WaveBuffer& wave, const DecoderControls& controls, DecodeSink& sink)
{
    const int slotIndex = wave.CurrentSlot;
    if (!controls.Eiritsu || (slotIndex != 0 && slotIndex != 1) || wave.Slots[slotIndex].LastIndex == 0)
        return;
    const TimesliceSettings settings = EiritsuSettings();
    Sampler sampler(wave.Slots[slotIndex]);

    bool ms = false;
    Frame frame{}, first{}, other{};
    std::uint8_t kb = 0, firstKb = 0, otherKb = 0;
    int j = 0;
    std::int64_t t = settings.FirstSample;
    while (sampler.FramePulse() < sampler.LastIndex()) {
        const std::optional<bool> mark = sampler.Sample(t);
        if (!mark)
            break;
        if (!*mark) {
            if (j == 1)
                ms = true;
            if (ms)
                frame[j / 8] |= static_cast<std::uint8_t>(1u << (j % 8));
            else
                kb |= KbBit(j);
        }
        t += settings.Step;
        if (++j < settings.FrameSamples)
            continue;
        // A stored 0 counts as nothing stored yet.
        if (ms) {
            if (first[0] == 0)
                first = frame;
            else if (frame[1] != first[1] || frame[2] != first[2])
                other = frame;
        } else if (firstKb == 0) {
            firstKb = kb;
        } else if (kb != firstKb) {
            otherKb = kb;
        }
        t = sampler.AlignFrame(t) + settings.FirstSample;
        j = 0;
        frame = {};
        kb = 0;
    }

    char text[64];
    if (ms) {
        std::snprintf(text, sizeof text, "IndexMS  m:%02X%02X %02X%02X b:%02X%02X %02X%02X",
                      first[0], first[1], first[2], first[3], other[0], other[1], other[2], other[3]);
    } else if (otherKb == 0) {
        std::snprintf(text, sizeof text, "IndexKB  m:%02X b:--", firstKb);
    } else {
        std::snprintf(text, sizeof text, "IndexKB  m:%02X b:%02X", firstKb, otherKb);
    }
    sink.ShowDecodeResult(slotIndex, text);
}

}  // namespace qmx5

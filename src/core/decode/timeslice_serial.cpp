// Serial: one run of samples from the first sample time, each sample in a
// mark a 1, packed into bytes. With 3-bit symbols a byte holds samples in its
// bits 0 to 2 and 4 to 6.
#include <cstdint>
#include <cstdio>
#include <string>

#include "decode/decode_controls.h"
#include "base/text.h"
#include "decode/recognition.h"
#include "decode/timeslice_sampler.h"
#include "decode/timeslice_text.h"

namespace qmx5 {
namespace {
constexpr int kMaxBytes = 64;
constexpr int kThreeBitMode = 3;
}

void DecodeSerial(WaveBuffer& wave, const DecoderControls& controls, DecodeSink& sink)
{
    const int slotIndex = wave.CurrentSlot;
    if (!controls.Serial || (slotIndex != 0 && slotIndex != 1) || wave.Slots[slotIndex].LastIndex == 0)
        return;
    const TimesliceSettings settings = SerialSettings(controls);
    Sampler sampler(wave.Slots[slotIndex]);

    std::string bytes;
    int count = 0;
    unsigned value = 0;
    int bit = 0;
    int taken = 0;
    int packing = settings.FrameSamples % settings.SymbolBits;
    if (packing == 0)
        packing = settings.SymbolBits;
    std::int64_t t = settings.FirstSample;
    while (taken < settings.FrameSamples && count < kMaxBytes) {
        const std::optional<bool> mark = sampler.Sample(t);
        if (!mark)
            break;
        if (*mark)
            value |= 1u << bit;
        t += settings.Step;
        ++bit;
        if (packing == kThreeBitMode && (bit == 3 || bit == 7))
            ++bit;
        if (bit == 8) {
            bytes += ByteWithBlank(value);
            ++count;
            packing = settings.SymbolBits;
            value = 0;
            bit = 0;
        }
        ++taken;
    }

    char head[32];
    std::snprintf(head, sizeof head, "Serial(%dbit) d:", settings.SymbolBits);
    sink.ShowDecodeResult(slotIndex, TrimBlanks(head + bytes));
}

}  // namespace qmx5

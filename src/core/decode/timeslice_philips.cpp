// Philips: frames of a chosen number of samples, each sample in a mark a 1,
// reported as bytes; a frame equal to the one before it is not repeated.
#include <cstdint>
#include <string>
#include <vector>

#include "decode/decode_controls.h"
#include "base/text.h"
#include "decode/recognition.h"
#include "decode/timeslice_sampler.h"
#include "decode/timeslice_text.h"

namespace qmx5 {
namespace {
constexpr std::size_t kMaxFrames = 32;
constexpr int kValueBits = 32;  // a frame value wraps beyond this
}

void DecodePhilips(WaveBuffer& wave, const DecoderControls& controls, DecodeSink& sink)
{
    const int slotIndex = wave.CurrentSlot;
    if (!controls.Philips || (slotIndex != 0 && slotIndex != 1) || wave.Slots[slotIndex].LastIndex == 0)
        return;
    const TimesliceSettings settings = PhilipsSettings(controls);
    Sampler sampler(wave.Slots[slotIndex]);

    std::vector<std::uint32_t> frames;
    std::uint32_t value = 0;
    int j = 0;
    std::int64_t t = settings.FirstSample;
    while (sampler.FramePulse() < sampler.LastIndex()) {
        const std::optional<bool> mark = sampler.Sample(t);
        if (!mark)
            break;
        if (*mark)
            value |= 1u << (j % kValueBits);
        t += settings.Step;
        if (++j < settings.FrameSamples)
            continue;
        if (frames.empty() || value != frames.back())
            frames.push_back(value);
        t = sampler.AlignFrame(t) + settings.FirstSample;
        j = 0;
        value = 0;
        if (frames.size() == kMaxFrames)
            break;
    }

    std::string text = "Philips d:";
    for (const std::uint32_t frame : frames) {
        auto bytes = static_cast<std::int32_t>(frame);
        for (int b = 0; b < settings.FrameSamples / 8; ++b) {
            text += ByteWithBlank(static_cast<unsigned>(bytes));
            bytes >>= 8;  // sign-extending: a frame of more than 32 samples repeats its top bit
        }
    }
    sink.ShowDecodeResult(slotIndex, TrimBlanks(text));
}

}  // namespace qmx5

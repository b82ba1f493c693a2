/*
 * Tries format numbers in ascending order and stops at the first successful decode, so the lower
 * number wins when several would fit.
 */
#include "decode/pulse_decode.h"
#include "decode/pulse_template.h"
#include "decode/recognition.h"

namespace qmx5 {

namespace {
constexpr int kLastFormat = kPulseFormats - 1;  // decoded even when its template fails
}

bool RecognisePulseFormats(WaveBuffer& wave, const DecoderControls& controls, DecodeSink& sink)
{
    if (wave.CurrentSlot != 0 && wave.CurrentSlot != 1)
        return false;
    const WaveSlot& slot = wave.Slots[wave.CurrentSlot];
    for (int n = 0; n < kPulseFormats; ++n) {
        const TimingTemplate timing = LoadTimingTemplate(n);
        // A timing match is not enough: DecodePulseFormat can still refuse the frame structure,
        // and the search then goes on.
        if ((MatchTimingTemplate(n, timing, slot) || n == kLastFormat)
            && DecodePulseFormat(n, timing, wave, controls, sink))
            return true;
    }
    return false;
}

}  // namespace qmx5

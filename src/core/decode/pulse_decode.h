#pragma once
// The decoder of the pulse-distance formats.
#include "decode/pulse_template.h"
#include "decode/recognition.h"

namespace qmx5 {

// Decodes the capture in wave.CurrentSlot as format number n whose template
// `timing` is. Returns true when the format was recognised: its result
// "Tm:%-10s d:%s" has gone to sink.ShowDecodeResult, the decoded bits to the
// Logic cells and, for NEC-32A, one "fno:" line per frame to the log.
// Format 28 (MSW7430) also changes the learning result: the code becomes 36
// symbols repeating from symbol 18.
bool DecodePulseFormat(int n, const TimingTemplate& timing, WaveBuffer& wave,
                       const DecoderControls& controls, DecodeSink& sink);

}  // namespace qmx5

#pragma once
// Format recognition: the pulse-distance formats and the three time-sliced
// decoders, run over the capture in the current slot. The values behind the
// combo-box texts and the mode check boxes are in decode_controls.h, the
// sample grids for the lanes in sample_grid.h.
#include <string>

#include "decode/decoder_controls.h"
#include "base/wave_buffer.h"

namespace qmx5 {

// Where the decoders put what they find. Methods added later get a default
// body so that every implementation keeps compiling.
class DecodeSink {
public:
    virtual ~DecodeSink() = default;
    // The common output of every decoder: Result cell (or code-check
    // comparison) of the slot's row, and the lane caption.
    virtual void ShowDecodeResult(int slot, const std::string& text) = 0;
    // A line for the receive log (the NEC-32A "fno:" lines, written whether
    // or not the expert mode is on).
    virtual void AppendLog(const std::string& line) = 0;
    // The "Logic" cell of the wave data window for pulse `index` of `slot`:
    // "   0" or "   1", the bit a pulse-distance decoder read from the pulse.
    virtual void SetLogicCell(int slot, int index, const std::string& text) { (void)slot; (void)index; (void)text; }
};

// Tries the pulse-distance formats 0 to 29 in order over wave.CurrentSlot;
// returns true when one decoded (it has called sink.ShowDecodeResult with
// "Tm:%-10s d:%s"). False, with nothing shown, when none did or no capture
// slot is current. Format 28 (MSW7430) changes the learning result: the
// code becomes 36 symbols repeating from symbol 18.
bool RecognisePulseFormats(WaveBuffer& wave, const DecoderControls& controls, DecodeSink& sink);

// The time-sliced decoders; each writes its own result through the sink, and
// does nothing unless its mode is checked and the current slot holds more
// than one pulse.
void DecodeEiritsu(WaveBuffer& wave, const DecoderControls& controls, DecodeSink& sink);
void DecodePhilips(WaveBuffer& wave, const DecoderControls& controls, DecodeSink& sink);
void DecodeSerial(WaveBuffer& wave, const DecoderControls& controls, DecodeSink& sink);

}  // namespace qmx5

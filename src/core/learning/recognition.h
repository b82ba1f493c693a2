#pragma once
// Format recognition: the pulse-distance formats and the three time-sliced
// decoders, run over the capture in the current slot.
#include <string>

#include "learning/wave_buffer.h"

namespace qmx5 {

class LearnTable;

// The controls of the waveform panel that steer the decoders.
struct DecoderControls {
    bool Eiritsu = false;   // ckEiritsu
    bool Philips = false;   // ckPhilips
    bool Serial = false;    // ckSerial
    bool PCode = false;     // ckPcode (never shown)
    bool FullCode = false;  // ckMaxBits "FullCode"
    std::string Ts = "250";    // cmbTs text
    std::string Tw = "1480";   // cmbTw text
    std::string Bits = "54";   // cmbBt text
    std::string SBit = "3";    // cmbSBit text
};

// Where the decoders put what they find. Methods added later get a default
// body so that every implementation keeps compiling.
class DecodeSink {
public:
    virtual ~DecodeSink() = default;
    // The common output of every decoder: Result cell (or code-check
    // comparison) of the slot's row, and the lane caption.
    virtual void ShowDecodeResult(int slot, const std::string& text) = 0;
    // A line for the receive log (the NEC "fno:" lines).
    virtual void AppendLog(const std::string& line) = 0;
    // The "Logic" cell of the wave data window for pulse `index` of `slot`.
    virtual void SetLogicCell(int slot, int index, const std::string& text) { (void)slot; (void)index; (void)text; }
};

// Tries the pulse-distance formats 0 to 29 in order over wave.CurrentSlot;
// returns true when one decoded (it has called sink.ShowDecodeResult).
// May change the learning result (format 28).
bool RecognisePulseFormats(WaveBuffer& wave, const DecoderControls& controls, DecodeSink& sink);

// The time-sliced decoders; each writes its own result through the sink.
void DecodeEiritsu(WaveBuffer& wave, const DecoderControls& controls, DecodeSink& sink);
void DecodePhilips(WaveBuffer& wave, const DecoderControls& controls, DecodeSink& sink);
void DecodeSerial(WaveBuffer& wave, const DecoderControls& controls, DecodeSink& sink);

}  // namespace qmx5

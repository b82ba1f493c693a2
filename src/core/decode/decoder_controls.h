#pragma once
// The state of the waveform panel's controls that steer the decoders: the
// mode check boxes and the texts of the combo boxes.
#include <string>

namespace qmx5 {

// The controls of the waveform panel that steer the decoders.
struct DecoderControls {
    bool Eiritsu = false;   // ckEiritsu
    bool Philips = false;   // ckPhilips
    bool Serial = false;    // ckSerial
    bool PCode = false;     // ckPcode (never shown)
    bool FullCode = false;  // ckMaxBits "FullCode"
    // The texts of the combo boxes as typed, initially their first items.
    std::string Ts = "250";    // cmbTs
    std::string Tw = "1480";   // cmbTw
    std::string Bits = "54";   // cmbBt
    std::string SBit = "3";    // cmbSBit
};

}  // namespace qmx5

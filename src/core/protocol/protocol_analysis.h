#pragma once
// The standard protocol behind a learned capture: name, device, subdevice and
// function in the terms remote databases use ("NEC1 D=4 F=8"). Analysis only:
// it never changes what was learned.
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/wave_buffer.h"
#include "protocol/ir_signal.h"

namespace qmx5 {

struct ProtocolMatch {
    std::string Name;                                        // IRP spelling: "NEC1", "RC5", "Sony12"
    std::vector<std::pair<std::string, long long>> Fields;  // in order: D, S, F, then T and the rest
};

// The protocol all of `pulses` fit (every frame and repeat of the capture), or
// nothing. `carrierHz` (0: unknown) only tells apart protocols that differ in
// their carrier alone (Pioneer from NEC2, RCA-38 from RCA).
std::optional<ProtocolMatch> AnalyzeProtocol(std::span<const Pulse> pulses, double carrierHz = 0);

// The protocol the analysis names and the other rows the capture fits too,
// the next best first.
struct ProtocolAnalysis {
    std::optional<ProtocolMatch> Best;
    std::vector<ProtocolMatch> Others;
};
ProtocolAnalysis AnalyzeProtocolFully(std::span<const Pulse> pulses, double carrierHz = 0);

// The pulses of a slot: Pulses[0..LastIndex].
std::span<const Pulse> SlotPulses(const WaveSlot& slot);

// "NEC1 D=4 F=8"; "-" for no match.
std::string ProtocolText(const ProtocolMatch& match);
std::string ProtocolText(const std::optional<ProtocolMatch>& match);

// A match a Flipper infrared file can hold as a parsed signal.
struct FlipperSignal {
    std::string Protocol;  // "NEC", "NECext", "Samsung32", "SIRC", ...
    unsigned long Address = 0;
    unsigned long Command = 0;
};
std::optional<FlipperSignal> FlipperParsed(const ProtocolMatch& match);

// The pulses a Flipper sends for a parsed signal; nothing for a protocol it
// does not have.
std::optional<IrSignal> FlipperPulses(const FlipperSignal& signal);

// A Flipper file's 4-byte little-endian hex: 0x1234 -> "34 12 00 00".
std::string FlipperHex(unsigned long value);

}  // namespace qmx5

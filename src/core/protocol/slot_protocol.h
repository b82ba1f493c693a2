#pragma once
// The protocol analysis of a learned slot, for the decode command, the lane
// caption and the expert log.
#include <optional>
#include <string>
#include <string_view>

#include "base/wave_buffer.h"
#include "protocol/protocol_analysis.h"

namespace qmx5 {

// The carrier of a Carry cell ("38.0kHz") in Hz; 0 when the cell holds none.
double CarrierFromCell(std::string_view carryCell);

// The protocol of the capture in `slot`; nothing for an empty slot.
std::optional<ProtocolMatch> AnalyzeSlot(const WaveSlot& slot, std::string_view carryCell);

// The protocol of the capture just learned: the buffer's current slot.
std::optional<ProtocolMatch> AnalyzeCurrentSlot(const WaveBuffer& wave, std::string_view carryCell);

// The expert log line: "Protocol: NEC1 D=4 F=8", "Protocol: -".
std::string ProtocolLogLine(const std::optional<ProtocolMatch>& match);

// The same with the runner-up, the next protocol the capture fits:
// "Protocol: NEC1 D=4 F=8 (also: NEC1-f16 D=4 F=63240)".
std::string ProtocolLogLine(const ProtocolAnalysis& analysis);

// Every protocol the capture in `slot` fits, the named one first.
ProtocolAnalysis AnalyzeSlotFully(const WaveSlot& slot, std::string_view carryCell);

}  // namespace qmx5

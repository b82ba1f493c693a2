#pragma once
// The protocols of parsed signals in Flipper IR files, encoded into the
// pulses their remotes send: the first frame, and the frame repeated while
// the button is held.
#include <cstdint>
#include <optional>
#include <string_view>

#include "exchange/ir_signal.h"

namespace qmx5 {

// The signal of `protocol` (Flipper's name, such as "NEC" or "RC5") for the
// address and command; empty for a protocol not in the table.
std::optional<IrSignal> EncodeProtocol(std::string_view protocol, std::uint32_t address, std::uint32_t command);

}  // namespace qmx5

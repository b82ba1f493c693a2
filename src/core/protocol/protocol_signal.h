#pragma once
// A compiled protocol rendered into pulses.
#include <optional>

#include "protocol/ir_signal.h"
#include "protocol/irp.h"
#include "protocol/protocol_engine.h"

namespace qmx5 {

// The signal of `protocol` with all parameters in `env`; the carrier is the
// protocol's.
std::optional<IrSignal> RenderSignal(const CompiledProtocol& protocol, irp::Environment env);

}  // namespace qmx5

#pragma once
// Flipper IR signal files ("Filetype: IR signals file"): "key: value" lines,
// signals separated by "#" lines. A raw signal has its carrier in
// `frequency` and mark and space durations in `data`, mark first; a parsed
// signal names its `protocol` with `address` and `command` as bytes, least
// significant first.
#include <string>
#include <string_view>
#include <vector>

#include "exchange/ir_signal.h"
#include "exchange/pronto_format.h"

namespace qmx5 {

inline constexpr const char* kFlipperFiletype = "IR signals file";

ImportedCodes ReadFlipper(std::string_view text);

// Raw signals of the held pulses of each code.
std::string WriteFlipper(const std::vector<NamedSignal>& codes);

}  // namespace qmx5

#pragma once
// Flipper IR files ("Filetype: IR signals file" or "IR library file"): "key: value" lines,
// signals separated by "#" lines. A raw signal has its carrier in
// `frequency` and mark and space durations in `data`, mark first; a parsed
// signal names its `protocol` with `address` and `command` as bytes, least
// significant first.
#include <string>
#include <string_view>
#include <vector>

#include "exchange/code_sink.h"
#include "exchange/ir_signal.h"
#include "exchange/pronto_format.h"

namespace qmx5 {

inline constexpr const char* kFlipperFiletype = "IR signals file";
// The Flipper's universal remotes: the same signals, many under one name.
inline constexpr const char* kFlipperLibraryFiletype = "IR library file";

// A UTF-8 byte order mark before the first line is no part of it.
void ReadFlipper(std::istream& in, CodeSink& sink);
ImportedCodes ReadFlipper(std::string_view text);

// Raw signals of the held pulses of each code.
std::string WriteFlipper(const std::vector<NamedSignal>& codes);

}  // namespace qmx5

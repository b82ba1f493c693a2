#pragma once
// Texts of a learned code: the fallback result and the expert dump.
#include <cstdint>
#include <string>
#include <vector>

#include "base/wave_buffer.h"
#include "table/code_record.h"

namespace qmx5 {

// "Code: " and one uppercase hexadecimal digit per symbol of the first
// `count` symbols (a symbol 16 gives "10").
std::string FormatCodeText(const WaveSlot& slot, std::int32_t count);

// The receive-log lines that describe a stored learning: the record's
// summary, its 16 patterns, the slot's symbols cut into the learned code and
// its repetitions, the record's code, and a closing rule.
std::vector<std::string> ExpertDump(const CodeRecord& record, std::int32_t repeatCount, const WaveSlot& slot);

}  // namespace qmx5

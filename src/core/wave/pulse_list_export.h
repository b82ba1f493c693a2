#pragma once
// The pulse list file: both capture slots as comma-separated text, each under
// the Carry and Comments cells of its table row.
#include <string>

#include "base/wave_buffer.h"

namespace qmx5 {

class LearnTable;

// The file's contents in memory: UTF-8, lines ending in CR LF.
std::string PulseListText(const WaveBuffer& wave, const LearnTable& table);

// Writes the file under exactly `path` (Shift-JIS), replacing it. Returns
// false, having shown nothing, when it could not be written.
bool ExportPulseList(const std::string& path, const WaveBuffer& wave, const LearnTable& table);

}  // namespace qmx5

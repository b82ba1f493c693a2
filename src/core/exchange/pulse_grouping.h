#pragma once
// The table's pulse patterns for an imported code, grouped from the exact
// durations its file gives: every pulse becomes the pattern of its group,
// and every mark and space of a group lies within max(60 us, 10 %) of the
// pattern, so the row sends what the file says. Durations a file keeps
// apart stay apart (a header's space and a repeat's space are never
// blended); only durations as close as a recording's noise are always
// joined, and others only as far as needed to fit the table's 16 patterns.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "exchange/ir_signal.h"
#include "base/wave_buffer.h"

namespace qmx5 {

// Whether `sent` stands for `source`: within max(60 us, 10 % of source).
bool Faithful(std::int64_t source, std::int64_t sent);

struct PulseGroups {
    std::vector<Pulse> Patterns;  // numbered in order of first appearance, in tens of microseconds
    std::vector<int> Symbols;     // the pattern of each pulse
};

// The groups of `pulses`, or nothing with the reason in `why` when more than
// kPatterns of them must stay apart.
std::optional<PulseGroups> GroupPulses(const std::vector<Pulse>& pulses, Reason& why);

}  // namespace qmx5

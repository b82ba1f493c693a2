#pragma once
// What an infrared code can physically be, the same for every format: a
// carrier from 10 kHz to 500 kHz, marks and spaces that last some time and
// none longer than 10 s. Readers check each value where they read it, so a
// refusal names the line it stands on.
#include <cstdint>
#include <optional>
#include <string>

#include "exchange/ir_signal.h"

namespace qmx5 {

constexpr std::int64_t kMinCarrierHz = 10'000;
constexpr std::int64_t kMaxCarrierHz = 500'000;
constexpr std::int64_t kMaxDuration = 10'000'000;  // microseconds

// Why `hz` is no carrier, or nothing when it is one.
std::optional<Reason> CarrierProblem(std::int64_t hz);
// Why a mark or space of `us` microseconds cannot be sent, or nothing.
std::optional<Reason> DurationProblem(std::int64_t us);
// The first value of `signal` outside the bounds, for codes whose reader
// did not check as it read.
std::optional<Reason> SignalProblem(const IrSignal& signal);

}  // namespace qmx5

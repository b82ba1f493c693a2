#pragma once
#include "base/text.h"
// Small text helpers shared by the time-sliced decoders.
#include <string>

namespace qmx5 {

// "%02X " of the low byte of value.
std::string ByteWithBlank(unsigned value);

// Without leading and trailing blanks.
std::string TrimBlanks(const std::string& text);

}  // namespace qmx5

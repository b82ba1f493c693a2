#pragma once
// The maker of an NEC-family code, told by its custom code.
#include <cstdint>

namespace qmx5 {

// `code` is the first 16 bits of the code as its first four hexadecimal
// digits read (first byte in the high half); `index` is the FormatIndex found
// from the frame structure. Returns the FormatIndex to show: a maker's name,
// or `index` unchanged when the custom code is not a known one.
int MakerFromCustomCode(std::uint32_t code, int index);

}  // namespace qmx5

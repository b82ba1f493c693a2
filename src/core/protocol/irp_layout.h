#pragma once
// The layout notation of the protocol table, a small part of IRP:
//   16,-8      a mark of 16 units, a space of 8; -68u a space of 68 microseconds
//   D:8        8 bits of field D; D:1:6 one bit at bit 6; F:-6 in reverse order
//   ~F:8       the complement of F's bits; 2:8 a constant
//   !T:1       bits in the row's wide alphabet (RC6 trailer bit)
//   _          the silence that ends the frame
#include <cstdint>
#include <string_view>
#include <vector>

namespace qmx5 {

struct LayoutItem {
    enum class Kind { Duration, Bits, Gap } Type = Kind::Gap;
    double Us = 0;               // Duration: signed, + mark, - space
    char Field = 0;              // Bits: field letter, 0 for a constant
    std::uint64_t Constant = 0;
    int Width = 0, Offset = 0;
    bool Complement = false, Reversed = false, Wide = false;
};

// Symbols of an alphabet, each a list of signed microseconds.
using Alphabet = std::vector<std::vector<double>>;

std::vector<LayoutItem> ParseLayout(std::string_view text, double unitUs);
Alphabet ParseAlphabet(std::string_view text, double unitUs);

}  // namespace qmx5

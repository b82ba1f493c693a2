#pragma once
// A learned code in the form the board stores it.
#include <array>
#include <cstdint>

namespace qmx5 {

constexpr int kRecordPatterns = 16;
constexpr int kRecordData = 512;

struct CodeRecord {
    std::int32_t EntryFlag = 0;
    std::int32_t Carrier = 0;   // 0.1 kHz units
    std::int32_t DataSize = 0;  // valid symbols in Data, 0..512
    std::int32_t Repeat = 0;    // index of the first symbol of the repeating part
    std::array<std::int32_t, kRecordPatterns> PatternHigh{};
    std::array<std::int32_t, kRecordPatterns> PatternWidth{};
    std::array<std::uint8_t, kRecordData> Data{};

    bool operator==(const CodeRecord&) const = default;
};

}  // namespace qmx5

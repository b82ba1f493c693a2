#pragma once
// The protocol table: one row per protocol, its timing and layout written in
// a small IRP-like notation (see irp_layout.h).
#include <array>
#include <cstdint>
#include <span>
#include <optional>
#include <string_view>

#include "learning/wave_buffer.h"
#include "protocol/protocol_analysis.h"

namespace qmx5 {

// Decoded field values, one slot per field letter (D, S, F, T, ...).
struct FieldValues {
    std::array<std::uint64_t, 26> Value{};
    std::array<std::uint64_t, 26> Known{};  // bits already seen
    std::uint64_t Get(char name) const { return Value[name - 'A']; }
};

struct ProtocolRow {
    std::string_view Name;
    double UnitUs;                 // what a duration of 1 in the layout lasts
    bool Msb;                      // fields go most significant bit first
    std::string_view Alphabet;     // symbols in units, "1,-1|1,-3" (0 then 1, or 4 or 16 levels)
    std::string_view Intro;        // sent once before the first frame
    std::string_view Frame;        // the frame; "_" is the gap that ends it
    std::string_view Ditto = {};   // sent instead of the frame while the button is held
    std::string_view Shown = "DSF";
    int MinFrames = 1;             // whole frames a capture must hold
    int MaxFrames = 0;             // 0: any number
    double MinGapUs = 5000;        // shortest silence that ends a frame
    bool (*Valid)(const FieldValues&) = nullptr;  // checksums the layout cannot say
    bool ImpliedS = false;         // S = 255 - D is the default and not printed
    bool IntroOptional = false;    // captures often miss the intro
    std::string_view WideAlphabet = {};  // RC6 trailer bit, "!T:1" in the layout
    double CarrierMinHz = 0, CarrierMaxHz = 0;  // only for a carrier in this band
    std::string_view Varying = {};  // fields that may change from frame to frame (XMP's toggle)
};

std::span<const ProtocolRow> ProtocolRows();

// Whether `pulses` fit `row` alone, whatever the rows before it say.
std::optional<ProtocolMatch> MatchProtocolRow(const ProtocolRow& row, std::span<const Pulse> pulses,
                                              double carrierHz = 0);

}  // namespace qmx5

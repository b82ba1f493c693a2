#pragma once
// The protocol table compiled once: each row's IRP parsed, and flattened
// into the patterns the decoder walks over a capture.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "protocol/irp.h"
#include "protocol/protocol_render.h"
#include "protocol/protocol_rows.h"

namespace qmx5 {

// One step of a frame as the decoder expects it.
struct PatternItem {
    enum class Kind : std::uint8_t { Duration, FrameGap, Bits };
    Kind Type = Kind::Duration;
    double Us = 0;                    // Duration: signed microseconds
    const irp::Expr* Field = nullptr;  // Bits: the bitfield
    int Spec = 0, Width = 0;
    bool MsbFirst = false;
    bool Constant = false;  // Bits known from the row alone
    std::uint64_t Value = 0;
    int Slot = -1;  // Bits carrying a parameter: its slot, at Offset, complemented or not
    int Offset = 0;
    int Shift = 0;  // the field holds the parameter times 2^Shift: (F*256):16
    bool Complement = false;
    bool FromExtent = false;  // FrameGap: Us is the frame's whole length
};

struct Pattern {
    std::vector<PatternItem> Items;
    std::vector<std::pair<int, long long>> Fixed;  // values the row sets in this part (XMP's T)
    int BitsItems = 0;
};

struct CompiledProtocol {
    const ProtocolRow* Row = nullptr;
    irp::Protocol Irp;
    bool Decodable = false;
    Pattern Intro, Repeat;  // Repeat empty: sent once
    bool DistinctIntro = false;  // the intro is not simply the repeat
    std::vector<std::vector<std::vector<double>>> Symbols;  // by bit spec, signed microseconds
    std::vector<bool> Biphase;                                // by bit spec: a symbol starts with a space
    double MinGapUs = 4000;   // the least silence that ends a frame
    std::vector<int> Printed;      // parameter indices in printing order
    std::vector<int> PreferredOver;  // rows this one wins over
};

const std::vector<CompiledProtocol>& CompiledProtocols();

// The rows in an order where a row comes before every row it wins over.
const std::vector<int>& DecodeOrder();

// The named protocol of the public table (not a Flipper form); nullptr if none.
const CompiledProtocol* FindProtocol(std::string_view name);

// The compiled Flipper form of a Flipper protocol name; nullptr if none.
const CompiledProtocol* FindFlipperForm(std::string_view name);

// Parameter values by name, in the printing order, of `env`.
std::vector<std::pair<std::string, long long>> PrintedParameters(const CompiledProtocol& protocol,
                                                                 const irp::Environment& env);

// The environment holding `values` (by parameter name), defaults filled in;
// the error names a missing, unknown or out-of-range parameter.
std::optional<RenderError> FillParameters(const CompiledProtocol& protocol,
                                          std::span<const std::pair<std::string, long long>> values,
                                          irp::Environment& env);

}  // namespace qmx5

#pragma once
// The protocol table: one row per protocol, written in IRP (see irp.h), with
// what the analysis needs besides: which rows it wins over when both fit a
// capture, and how a Flipper parsed signal carries its parameters.
#include <array>
#include <span>
#include <string_view>

namespace qmx5 {

// How a Flipper parsed signal holds a row's parameters: the Flipper's
// protocol name and IRP expressions for its address and command, used when
// `When` (an IRP condition, empty: always) holds.
struct FlipperForm {
    std::string_view Protocol;
    std::string_view Address;
    std::string_view Command;
    std::string_view When = {};
};

struct ProtocolRow {
    std::string_view Name;
    std::string_view Irp;
    std::string_view PreferOver = {};  // rows this one wins over, comma separated
    double CarrierMinHz = 0, CarrierMaxHz = 0;  // a known carrier outside rules the row out
    bool NeedsRepeat = false;  // a capture without the repeat part is not this protocol
    bool Hidden = false;       // a Flipper's own signal form: rendered on import, never named
    bool DecodeOnly = false;   // a form real remotes send besides the written one: named, never rendered
    std::array<FlipperForm, 2> Flipper = {};
};

std::span<const ProtocolRow> ProtocolRows();

// The hidden row of a Flipper protocol ("NEC", "RC5X", ...): parameters A
// (address) and C (command); nullptr for a protocol the Flipper does not have.
const ProtocolRow* FlipperRow(std::string_view flipperProtocol);

}  // namespace qmx5

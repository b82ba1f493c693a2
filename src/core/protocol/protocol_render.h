#pragma once
// Signals from a protocol and its parameters ("NEC1 D=4 F=8"), and the list
// of protocols the table knows with the parameters each takes.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "protocol/ir_signal.h"

namespace qmx5 {

struct ProtocolParameterInfo {
    std::string Name;
    long long Min = 0;
    long long Max = 0;
    std::optional<long long> Default;  // a fixed default; none when it depends on others or is absent
};

struct ProtocolInfo {
    std::string Name;
    std::vector<ProtocolParameterInfo> Parameters;  // in printing order
    std::string Irp;
};

// The table's rows.
std::vector<ProtocolInfo> ProtocolList();

struct ProtocolCall {
    std::string Protocol;
    std::vector<std::pair<std::string, long long>> Parameters;
};

// Why a call gives no signal, with what the user needs to mend it; each
// screen words it in its own language (Text: English).
struct RenderError {
    enum class Kind {
        NoProtocol,        // nothing before the parameters
        NotNameNumber,     // Item: a token that is not NAME=number
        UnknownProtocol,   // Protocol as called; Known: the closest names
        UnknownParameter,  // Item: the name; Known: the parameters with their ranges
        OutOfRange,        // Item: the parameter with its range; Value
        MissingParameter,  // Item: the parameter with its range
        NotRenderable,     // Protocol as called
        NoFunctionRange,   // Value to Last: a first F above the last
    };
    Kind What = Kind::NoProtocol;
    std::string Protocol;  // the table's name of the protocol, where known
    std::string Item;
    std::string Known;
    long long Value = 0;
    long long Last = 0;

    std::string Text() const;
};

// "NEC1 D=4 F=8" (values decimal or 0x hex); or why not.
std::variant<ProtocolCall, RenderError> ParseProtocolCall(std::string_view text);

// The intro (sent once, first frame included) as IrSignal::Once, the repeat
// part as IrSignal::Repeat. The error names a missing or out-of-range
// parameter with its allowed range, or an unknown protocol with the closest
// names.
std::variant<IrSignal, RenderError> RenderProtocol(const ProtocolCall& call);

}  // namespace qmx5

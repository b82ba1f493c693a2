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

// "NEC1 D=4 F=8" (values decimal or 0x hex); an error text.
std::variant<ProtocolCall, std::string> ParseProtocolCall(std::string_view text);

// The intro (sent once, first frame included) as IrSignal::Once, the repeat
// part as IrSignal::Repeat. The error names a missing or out-of-range
// parameter with its allowed range, or an unknown protocol with the closest
// names.
std::variant<IrSignal, std::string> RenderProtocol(const ProtocolCall& call);

}  // namespace qmx5

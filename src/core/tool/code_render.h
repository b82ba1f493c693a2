#pragma once
// Codes made from a protocol and its parameters ("NEC1 D=4 F=8"). They are
// learned like imported codes (the capture the board would send while the
// button is held) and go into table rows from the cursor on.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "exchange/ir_signal.h"
#include "protocol/protocol_render.h"
#include "shell/messages.h"
#include "shell/view.h"
#include "table/learn_table.h"

namespace qmx5 {

// "NEC1 D=4 F=8": the protocol and its parameters in the call's order.
std::string CallText(const ProtocolCall& call);

// The code for one call, named by its text; or why there is none.
std::variant<ImportedCode, RenderError> RenderCode(const ProtocolCall& call);
std::variant<ImportedCode, RenderError> RenderCode(std::string_view text);

// The codes of one device for every F from `first` to `last` (the call's
// own F, if any, is replaced); or why there are none. The whole range is
// checked before anything is rendered.
std::variant<std::vector<ImportedCode>, RenderError> RenderFunctions(const ProtocolCall& call, long long first,
                                                                     long long last);

// Why a code could not be made, as the window tells it (RenderError::Text
// says it in English, for the command line).
std::string RenderErrorMessage(const RenderError& error);

// Where `count` codes go from `firstRow` on: rows up to the table's last,
// how many of them hold a code, and how many codes find no row.
struct CodePlacement {
    int FirstRow = 1;
    int Rows = 0;
    int Taken = 0;
    int LeftOut = 0;
};
CodePlacement PlaceCodes(const LearnTable& table, int firstRow, int count);

// The question to ask before codes overwrite rows that hold a code; empty
// when no such row is among them.
std::string OverwriteQuestion(const CodePlacement& placement);
// What the user is told when codes found no row; empty when all fit.
std::string LeftOutNotice(const CodePlacement& placement);

// Learns the codes that fit the placement and writes them into its rows;
// returns how many rows were written.
int PutCodes(LearnTable& table, const CodePlacement& placement, std::vector<ImportedCode> codes);

// Made codes into rows from `firstRow` on, as the window does it: asks
// through the view before rows that hold a code are overwritten, writes the
// codes that find a row and tells when the others were left out. Returns the
// rows written; 0 when the user said no.
int PutRenderedCodes(LearnTable& table, Questions& questions, int firstRow, std::vector<ImportedCode> codes);

// The protocols whose name holds `filter` (letters of either case alike),
// in the list's order; all of them for an empty filter.
std::vector<ProtocolInfo> FindProtocols(const std::vector<ProtocolInfo>& protocols, std::string_view filter);

// "D 0..255, S 0..255 (255), F 0..255": each parameter with its range and
// its default in brackets.
std::string ParameterRanges(const ProtocolInfo& protocol);

}  // namespace qmx5

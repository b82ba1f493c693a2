#pragma once
// Pronto Hex in its learned form: hexadecimal words "0000 F N1 N2" and then
// N1 burst pairs sent once and N2 repeated while the button is held, each
// pair a mark and a space in carrier cycles. A Pronto file holds one code a
// line, optionally preceded by its name and a tab or a colon; "#" starts a
// comment line.
#include <string>
#include <string_view>
#include <vector>

#include "exchange/code_sink.h"
#include "exchange/ir_signal.h"

namespace qmx5 {

void ReadPronto(std::istream& in, CodeSink& sink);
ImportedCodes ReadPronto(std::string_view text);

// One code's words for the signal (the carrier must not be 0).
std::string ProntoWords(const IrSignal& signal);

struct NamedSignal {
    std::string Name;
    IrSignal Signal;
};
std::string WritePronto(const std::vector<NamedSignal>& codes);

}  // namespace qmx5

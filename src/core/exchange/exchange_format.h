#pragma once
// The three formats of other IR tools the table exchanges codes with, told
// apart by their content.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/ir_signal.h"
#include "exchange/pronto_format.h"

namespace qmx5 {

enum class ExchangeFormat { Pronto, Flipper, Lirc };

// "pronto", "flipper", "lirc"
std::optional<ExchangeFormat> FormatByName(std::string_view name);
const char* FormatName(ExchangeFormat format);

// Flipper by its Filetype line, LIRC by a "begin remote" line (whatever
// text comes before it), Pronto by a first code line of hexadecimal words;
// empty when none fits.
std::optional<ExchangeFormat> DetectFormat(std::string_view text);

// The codes of a file's text in `format`, or, without one, in the format
// its content shows.
ImportedCodes ReadCodes(std::string_view text, std::optional<ExchangeFormat> format = std::nullopt);

// The file text of the codes in `format`.
std::string WriteCodes(ExchangeFormat format, const std::vector<NamedSignal>& codes);

}  // namespace qmx5

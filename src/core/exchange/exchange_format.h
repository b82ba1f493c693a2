#pragma once
// The three formats of other IR tools the table exchanges codes with, told
// apart by their content.
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/code_sink.h"
#include "exchange/ir_signal.h"
#include "exchange/pronto_format.h"

namespace qmx5 {

enum class ExchangeFormat { Pronto, Flipper, Lirc };

// "pronto", "flipper", "lirc"
std::optional<ExchangeFormat> FormatByName(std::string_view name);
const char* FormatName(ExchangeFormat format);
// ".txt", ".ir", ".lircd.conf"
const char* FormatExtension(ExchangeFormat format);
// `path` with the format's extension when its file name has none.
std::string WithExtension(const std::string& path, ExchangeFormat format);

// Flipper by its Filetype line, LIRC by a "begin remote" line
// (whatever text comes before it), Pronto by a
// first code line of hexadecimal words; empty when none fits. Only the
// first lines are read: the stream's lines up to the one that decided are
// appended to `taken`.
std::optional<ExchangeFormat> DetectFormat(std::string_view text);
std::optional<ExchangeFormat> DetectFormat(std::istream& in, std::string& taken);

// The codes of a file in `format`, or, without one, in the format its first
// lines show, handed to `sink` as they are read.
void ReadCodes(std::istream& in, CodeSink& sink, std::optional<ExchangeFormat> format = std::nullopt);
// The same for a text held whole (small files and tests).
ImportedCodes ReadCodes(std::string_view text, std::optional<ExchangeFormat> format = std::nullopt);

// The file text of the codes in `format`.
std::string WriteCodes(ExchangeFormat format, const std::vector<NamedSignal>& codes);

}  // namespace qmx5

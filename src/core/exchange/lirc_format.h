#pragma once
// LIRC remote definitions (lircd.conf), read as lircd reads them: "begin
// remote" ... "end remote" blocks, each a remote's timings and flags and
// then its codes, either values between "begin codes" and "end codes" or
// durations per button between "begin raw_codes" and "end raw_codes". A
// line that starts with "#" is a comment; text outside a remote is skipped.
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/code_sink.h"
#include "exchange/ir_signal.h"
#include "exchange/pronto_format.h"

namespace qmx5 {

// Hands each code to `sink` as soon as its lines are read, what LIRC sends
// for one press of it first; a code LIRC could not send, or whose times
// have no physical meaning, goes to the sink as an error with its line.
void ReadLirc(std::istream& in, CodeSink& sink);
ImportedCodes ReadLirc(std::string_view text);

// A raw remote holding every code as a key, each the code's held pulses;
// codes on another carrier, or with another silence after their last
// mark, in remotes of their own.
std::string WriteLirc(const std::vector<NamedSignal>& codes);

}  // namespace qmx5

#pragma once
// LIRC remote definitions (lircd.conf): "begin remote" ... "end remote"
// blocks, each either space-encoded (the timings of header, bits, trailer
// and gap, and a code value per button between "begin codes" and "end
// codes") or raw ("begin raw_codes", a "name" line and then the mark and
// space durations of each button). "#" starts a comment.
#include <string>
#include <string_view>
#include <vector>

#include "exchange/ir_signal.h"
#include "exchange/pronto_format.h"

namespace qmx5 {

ImportedCodes ReadLirc(std::string_view text);

// One raw remote a code, named after it, holding the code's held pulses.
std::string WriteLirc(const std::vector<NamedSignal>& codes);

}  // namespace qmx5

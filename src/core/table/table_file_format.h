#pragma once
// The keyed fields of an entry as the table file and the receive log write
// them: carrier, bit count, repeat, sixteen patterns and the data digits.
#include <cstdint>
#include <string>

#include "table/code_record.h"

namespace qmx5 {

// printf "%0*d": zero-padded to `width` (the sign counts), wider values in full.
void AppendZeroPadded(std::string& out, std::int32_t value, int width);

// "Twc:%03d,Twb:%03d,Twr:%03d," sixteen "Twp:%01X:%05d %06d," and "Twd:"
// with the data digits, without a closing comma. Each symbol is written in
// upper-case hexadecimal without leading zeros; an odd count repeats the
// last symbol so that a code of symbols 0 to 15 always has an even number of
// digits. At most the 512 symbols the record can hold are written.
void AppendKeyedFields(std::string& out, const CodeRecord& record);

}  // namespace qmx5

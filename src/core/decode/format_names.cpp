/*
 * Holds the format names that decoders refer to by FormatIndex.
 */
#include "decode/format_names.h"

namespace qmx5 {

// The order must match FormatIndex entry for entry: FmtNec32R is 10 and finds "NEC-32R". A new
// format goes to the same place in both, and kFormatNames grows with them; too few names would
// leave null pointers at the end.
const std::array<const char*, kFormatNames> FormatNameTable{
    "SONY12",    "SONY15",    "SONY20",    "KASEIKYO",  "MATU22",   "MATU24",   "MITU16",
    "JVC-H16",   "JVC-M16",   "SHARP",     "NEC-32R",   "HITACHI",  "TOSHIBA",  "SANYO",
    "PIONEER",   "NEC-32A",   "KORVEX",    "KENWOOD",   "FUJITSU",  "TSB32",    "MITU10",
    "zqm-ID",    "POLYCOM",   "TSB32R",    "FUJI48",    "TASCAM",   "EPSON",    "NEC-42R",
    "NEC-42A",   "DAIKIN",    "MITUPRJ",   "TSB12",     "JVC72",    "NECPRJ",   "MARANTZ",
    "B-KARA",    "U-KARA",    "DENON",     "ROBO-K1",   "KANON-ALL", "KANON-Rep", "SAMSUNG-A",
    "SAMSUNG-R", "SAMSUNG-D", "NEC-40R",   "NEC-40A",   "NEC-48R",  "NEC-48A",  "BENEX144",
    "SHARP12",   "DAEWOO16",  "CV-6000",   "MSW7430",   "SVCT-1",   "Unknown",
};

}  // namespace qmx5

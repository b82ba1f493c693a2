#pragma once
// qmx5ctl import and export: codes from and to the files of other IR tools
// (Pronto Hex, Flipper IR files, lircd.conf).
#include <ostream>

#include "commands.h"

namespace qmx5::ctl {

inline constexpr const char* kImportUsage = "[--format pronto|flipper|lirc] --table OUT FILE...";
inline constexpr const char* kExportUsage = "--format pronto|flipper|lirc [--rows A-B] --out FILE TABLE";

inline constexpr const char* kImportOptions =
    "Learns every code of the FILEs into rows 1 to n of a new table file OUT.\n"
    "  --format pronto|flipper|lirc\n"
    "                  the FILEs' format (otherwise found from their content)\n"
    "  --table OUT     the table file to write\n";
inline constexpr const char* kExportOptions =
    "Writes the codes of the table file TABLE to FILE in another tool's format.\n"
    "  --format pronto|flipper|lirc\n"
    "                  the format to write\n"
    "  --rows A-B      only rows A to B (or row A alone), within 1-250\n"
    "  --out FILE      the file to write\n";

// Learns every code of the FILEs (format from their content unless --format
// says) and writes them into rows 1 to n of a new table file OUT, printing
// Carry, Frames, Result and name of each. Exit 0 when all came in; 1 when a
// file holds errors (each reported with file and line; nothing is written),
// when more codes came than the table's rows (the first ones are written)
// or OUT cannot be written; 2 on bad arguments.
int RunImport(const Args& args);
int RunImportTo(const Args& args, std::ostream& out, std::ostream& err);

// Writes the non-empty rows of TABLE (or of rows A to B) to FILE in the
// format. Exit 0 when every such row was written; 1 when TABLE cannot be
// read, a row cannot be expressed (the others are written), there is no
// code to write or FILE cannot be written; 2 on bad arguments.
int RunExport(const Args& args);
int RunExportTo(const Args& args, std::ostream& out, std::ostream& err);

}  // namespace qmx5::ctl

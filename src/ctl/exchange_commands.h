#pragma once
// qmx5ctl import and export: codes from and to the files of other IR tools
// (Pronto Hex, Flipper IR files, lircd.conf).
#include <ostream>

#include "commands.h"

namespace qmx5::ctl {

inline constexpr const char* kImportUsage = "[--format pronto|flipper|lirc] [--keep-going] --table OUT FILE...";
inline constexpr const char* kExportUsage =
    "--format pronto|flipper|lirc [--rows A-B] [--keep-going] --out FILE TABLE";

inline constexpr const char* kImportOptions =
    "Learns every code of the FILEs into rows 1 to n of a new table file OUT.\n"
    "  --format pronto|flipper|lirc\n"
    "                  the FILEs' format (otherwise found from their content)\n"
    "  --table OUT     the table file to write\n"
    "  --keep-going    write the codes that could be taken even when others\n"
    "                  are refused or do not fit the table (exit 0)\n";
inline constexpr const char* kExportOptions =
    "Writes the codes of the table file TABLE to FILE in another tool's format.\n"
    "  --format pronto|flipper|lirc\n"
    "                  the format to write\n"
    "  --rows A-B      only rows A to B (or row A alone), within 1-250\n"
    "  --out FILE      the file to write\n"
    "  --keep-going    write the other rows when a row cannot be written (exit 0)\n";

// Learns every code of the FILEs (format from their content unless --format
// says) and writes them into rows 1 to n of a new table file OUT, printing
// Carry, Frames, Result and name of each. Every code that cannot be taken
// is listed on the error output (FILE:LINE: NAME: REASON), and codes beyond
// the table's rows are counted. Then one rule: with any such code nothing is
// written and the exit is 1; with --keep-going the codes that could be taken
// are written (the first rows' worth) and the exit is 0. Exit 1 also when no
// code at all could be taken or OUT cannot be written; 2 on bad arguments.
int RunImport(const Args& args);
int RunImportTo(const Args& args, std::ostream& out, std::ostream& err);

// Writes the non-empty rows of TABLE (or of rows A to B) to FILE in the
// format. A row that cannot be written is listed (TABLE: No.005 NAME:
// REASON); then the rule of import: nothing written and exit 1, or with
// --keep-going the other rows written and exit 0. Exit 1 also when TABLE
// cannot be read, there is no code to write or FILE cannot be written; 2 on
// bad arguments.
int RunExport(const Args& args);
int RunExportTo(const Args& args, std::ostream& out, std::ostream& err);

}  // namespace qmx5::ctl

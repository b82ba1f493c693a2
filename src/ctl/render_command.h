#pragma once
// qmx5ctl render: codes made from a protocol and its parameters.
#include <ostream>

#include "commands.h"

namespace qmx5::ctl {

inline constexpr const char* kRenderUsage =
    "[--format pronto|flipper|lirc] [--table OUT] \"PROTOCOL D=n [S=n] F=n [NAME=n ...]\"...";
inline constexpr const char* kRenderOptions =
    "Makes the code of each call (\"NEC1 D=4 F=8\") and prints it as a Pronto Hex line.\n"
    "  --format pronto|flipper|lirc\n"
    "                  print the body of a file in this format instead\n"
    "  --table OUT     learn the codes like an import into rows 1 to n of a new table file OUT\n";

// Makes the code of every CALL ("NEC1 D=4 F=8"). Without --table, prints
// them: one Pronto Hex line each (the intro as the once part, the repeat part
// as the repeat part), or with --format flipper or lirc the body of such a
// file. With --table, learns them like imported codes, writes them into rows
// 1 to n of a new table file OUT and prints Carry, Frames, Result and name
// of each. Exit 0 when every code was made; 1 when a CALL names an unknown
// protocol or a missing or out-of-range parameter (each reported; nothing is
// printed or written), when more codes came than the table's rows (the first
// ones are written) or OUT cannot be written; 2 on bad arguments.
int RunRender(const Args& args);
int RunRenderTo(const Args& args, std::ostream& out, std::ostream& err);

}  // namespace qmx5::ctl

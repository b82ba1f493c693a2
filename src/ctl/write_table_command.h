#pragma once
// qmx5ctl write-table: writes a table file into the board's slots without a
// screen, the same write as the tool's "Q-MXに登録".
#include <ostream>

#include "commands.h"

namespace qmx5::ctl {

inline constexpr const char* kWriteTableUsage = "FILE --port PORT [--delete-blank]";
inline constexpr const char* kWriteTableOptions =
    "Writes the table file FILE into the board's slots, one acknowledged store per row.\n"
    "  --port PORT     the serial port (a device path such as /dev/ttyACM0)\n"
    "  --delete-blank  also clear the slots of empty rows\n";

// Exit 0 when every store was acknowledged, 1 when the file, the port or a
// store failed, 2 on bad arguments.
int RunWriteTable(const Args& args);
// The same, with a line per stored slot on `out` and the failures on `err`.
int RunWriteTableTo(const Args& args, std::ostream& out, std::ostream& err);

}  // namespace qmx5::ctl

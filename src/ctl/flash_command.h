#pragma once
// qmx5ctl flash: the firmware update without a screen.
#include <ostream>

#include "commands.h"

namespace qmx5::ctl {

// qmx5ctl flash --port PORT --program BINFILE --image SFILE
// Exit 0 when the update completed, 1 when it failed, 2 on bad arguments.
int RunFlash(const Args& args);
// The same, writing the closing text to `out` and the progress line and
// the diagnostics to `err`.
int RunFlashTo(const Args& args, std::ostream& out, std::ostream& err);

inline constexpr const char* kFlashUsage = "--port PORT --program BINFILE --image SFILE";
inline constexpr const char* kFlashOptions =
    "Updates the board's firmware through its boot loader.\n"
    "  --port PORT       the serial port (a device path such as /dev/ttyACM0)\n"
    "  --program BINFILE the write-control program (raw binary), sent first\n"
    "  --image SFILE     the firmware image (Motorola S-records)\n";

}  // namespace qmx5::ctl

#pragma once
// qmx5ctl decode: the tool's learning pipeline run over recorded transcripts.
#include <ostream>

#include "commands.h"

namespace qmx5::ctl {

inline constexpr const char* kDecodeUsage =
    "[--eiritsu|--philips|--serial] [--ts N] [--tw N] [--bits N] [--sbit N] [--full-code] [--log [--expert]] [--protocol] [--table OUT] FILE...";

inline constexpr const char* kDecodeOptions =
    "Prints Carry, Frames and Result of every capture of each transcript FILE,\n"
    "separated by tabs; with several FILEs each line begins with its FILE and a tab.\n"
    "  --eiritsu, --philips, --serial\n"
    "                  decode as Eiritsu, Philips or serial frames\n"
    "  --ts N, --tw N, --bits N, --sbit N\n"
    "                  the decoders' Ts, Tw, Bits and start-bit values (whole numbers)\n"
    "  --full-code     show the whole code\n"
    "  --log           print the receive log the window would show\n"
    "  --expert        with --log, the expert mode's detail\n"
    "  --protocol      a fourth column: the standard protocol of the capture\n"
    "  --table OUT     also write the learned codes into rows 1 to n of the table file OUT\n";

// Prints, for every capture of every FILE, the Carry, Frames and Result cells
// the learning table would hold, separated by tabs (with several FILEs each
// line begins with its FILE and a tab); --protocol adds a fourth
// column, the standard protocol of the capture ("NEC1 D=4 F=8", or "-").
// With --table OUT the learned codes also go, in order, into rows 1 to n of
// the table file OUT (the other rows empty); when no code was learned at all,
// OUT is left as it was. Exit 0 when every file was decoded, 1 when a file
// could not be read or holds errors (that file is not decoded) or OUT could
// not be written, hold them all or nothing was learned for it, 2 on bad arguments.
int RunDecode(const Args& args);
int RunDecodeTo(const Args& args, std::ostream& out, std::ostream& err);

}  // namespace qmx5::ctl

#pragma once
// The names of the remote-control formats. A decoder names what it found by
// an index into FormatNameTable; the name goes into the result text, which
// has the form of the board's transmit-by-format command.
#include <array>

namespace qmx5 {

// Indices into FormatNameTable.
enum FormatIndex : int {
    FmtSony12 = 0, FmtSony15, FmtSony20, FmtKaseikyo, FmtMatu22, FmtMatu24, FmtMitu16,
    FmtJvcH16, FmtJvcM16, FmtSharp, FmtNec32R, FmtHitachi, FmtToshiba, FmtSanyo, FmtPioneer,
    FmtNec32A, FmtKorvex, FmtKenwood, FmtFujitsu, FmtTsb32, FmtMitu10, FmtZqmId, FmtPolycom,
    FmtTsb32R, FmtFuji48, FmtTascam, FmtEpson, FmtNec42R, FmtNec42A, FmtDaikin, FmtMituPrj,
    FmtTsb12, FmtJvc72, FmtNecPrj, FmtMarantz, FmtBKara, FmtUKara, FmtDenon, FmtRoboK1,
    FmtKanonAll, FmtKanonRep, FmtSamsungA, FmtSamsungR, FmtSamsungD, FmtNec40R, FmtNec40A,
    FmtNec48R, FmtNec48A, FmtBenex144, FmtSharp12, FmtDaewoo16, FmtCv6000, FmtMsw7430,
    FmtSvct1, FmtUnknown,
};

constexpr int kFormatNames = 55;

// "Unknown" (the last entry) stands for a format that was not recognised and
// never appears in a result.
extern const std::array<const char*, kFormatNames> FormatNameTable;

}  // namespace qmx5

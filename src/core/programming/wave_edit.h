#pragma once
// The waveform editor (TfrmWaveEdit) without its window: filling the text
// fields from a code, the ruler over the symbols, transmitting the edited
// code at once ("IR Out") and storing it into the next empty row ("OK").
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "programming/transmit_commands.h"
#include "programming/transmit_host.h"
#include "table/learn_table.h"

namespace qmx5 {

// The editor's fields as text, exactly as shown and typed.
struct WaveEditFields {
    std::string carry;      // edtCarry, 0.1 kHz
    std::string dataBits;   // edtDataBits
    std::string repeatBit;  // edtRepeatBit
    std::string pcode;      // edtPcode, one hexadecimal digit per symbol
    std::array<std::string, kRecordPatterns> high;   // grid column " High", pattern 0..F
    std::array<std::string, kRecordPatterns> width;  // grid column " Width"
};

inline constexpr int kDefaultCarrier = 380;  // an unreadable carrier field

// The fields for a record: numbers right-aligned ("%3d", "%3d", "%4d"), the
// symbols as hex digits, and the patterns in use up to the first zero mark.
WaveEditFields WaveEditFieldsFor(const CodeRecord& record);

// One character per symbol: the tens digit at every tenth, "+" at every
// fifth, "-" elsewhere ("0----+----1" for 11).
std::string PcodeRuler(int count);

// The lines of IR Out: "Tp:", the code from the fields (patterns up to and
// including the first with a zero mark or width), the symbols as typed, "Tf:3".
std::vector<std::string> IrOutLines(const WaveEditFields& fields, const OutputSelection& outputs);

// btnIrOutClick: nothing for an empty symbol field; the port notice when the
// port is closed; otherwise every line is sent and logged.
void IrOut(const WaveEditFields& fields, const OutputSelection& outputs, TransmitHost& host);

// Why the fields cannot be stored: a symbol that is not a hex digit, more
// symbols than a code holds, or a symbol count outside 0..512. Nothing when
// they can.
std::optional<std::string> WaveEditProblem(const WaveEditFields& fields);

// btnOkClick: checks the fields first (a warning and nothing stored when
// they are unfit); otherwise moves to the next empty row from the cursor and
// stores there the cursor row's cells and the edited code. Leaves the
// modified flag alone. True when stored.
bool StoreWaveEdit(LearnTable& table, const WaveEditFields& fields, Questions& questions);

}  // namespace qmx5

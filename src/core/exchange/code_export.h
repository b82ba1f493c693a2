#pragma once
// Export of learned rows to the formats of other IR tools: a row's code is
// its symbols through its patterns at its carrier; with Frames "3" the
// symbols from Repeat on are the part repeated while the button is held.
#include <optional>
#include <string>
#include <vector>

#include "exchange/exchange_format.h"
#include "exchange/exchange_report.h"
#include "exchange/ir_signal.h"
#include "table/learn_table.h"

namespace qmx5 {

// The signal a record sends (with `repeats`, its symbols from Repeat on are
// the repeated part), or empty with the reason in `why`.
std::optional<IrSignal> SignalOfRecord(const CodeRecord& record, bool repeats, Reason& why);
// The row's signal, or empty with the reason in `why`.
std::optional<IrSignal> SignalOfRow(const LearnTable& table, int row, Reason& why);

// The Comments cell, or "No.005" for row 5 when it is blank.
std::string ExportName(const LearnTable& table, int row);

struct ExportOutcome {
    std::string Text;       // the file's text, of the rows that could be written
    int Written = 0;        // codes in it
    ExchangeReport Report;  // the rows that could not be written
};

// The non-empty rows among `rows`, in that order.
ExportOutcome ExportRows(const LearnTable& table, const std::vector<int>& rows, ExchangeFormat format);

// Rows 1 to 250.
std::vector<int> AllRows();

}  // namespace qmx5

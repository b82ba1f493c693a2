#include "exchange/code_export.h"
#include "base/text.h"

#include "exchange/signal_bounds.h"
#include "exchange/text_lines.h"
#include "shell/messages.h"

namespace qmx5 {
std::optional<IrSignal> SignalOfRecord(const CodeRecord& record, bool repeats, Reason& why)
{
    if (record.Carrier <= 0) {
        why = {"no carrier", kNoCarrierText};
        return std::nullopt;
    }
    if (const auto problem = CarrierProblem(std::int64_t{record.Carrier} * 100)) {
        why = *problem;
        return std::nullopt;
    }
    if (record.DataSize <= 0 || record.DataSize > kRecordData) {
        why = {"no code", kNoCodeText};
        return std::nullopt;
    }
    const int repeatStart = repeats && record.Repeat >= 0 && record.Repeat < record.DataSize ? record.Repeat
                                                                                           : record.DataSize;
    IrSignal signal;
    signal.CarrierTenths = record.Carrier;
    for (int k = 0; k < record.DataSize; ++k) {
        const int symbol = record.Data[k];
        if (symbol >= kRecordPatterns || record.PatternWidth[symbol] <= 0) {
            why = {"symbol " + std::to_string(k) + " names no pattern",
                   SymbolWithoutPatternText(k)};
            return std::nullopt;
        }
        const Pulse pulse{record.PatternHigh[symbol], record.PatternWidth[symbol]};
        if (const auto problem = DurationProblem(pulse.High)) {
            why = Prefixed("pattern " + std::to_string(symbol) + ": ", PatternPrefixText(symbol), *problem);
            return std::nullopt;
        }
        if (const auto problem = DurationProblem(std::int64_t{pulse.Width} - pulse.High)) {
            why = Prefixed("pattern " + std::to_string(symbol) + ": ", PatternPrefixText(symbol), *problem);
            return std::nullopt;
        }
        (k < repeatStart ? signal.Once : signal.Repeat).push_back(pulse);
    }
    return signal;
}

std::optional<IrSignal> SignalOfRow(const LearnTable& table, int row, Reason& why)
{
    return SignalOfRecord(table.Record(row), Trim(table.Cell(ColFrames, row)) == "3", why);
}

std::string ExportName(const LearnTable& table, int row)
{
    std::string name = CommentName(table.Cell(ColComments, row));
    return name.empty() ? RowName(row) : name;
}

ExportOutcome ExportRows(const LearnTable& table, const std::vector<int>& rows, ExchangeFormat format)
{
    ExportOutcome outcome;
    std::vector<NamedSignal> codes;
    for (int row : rows) {
        if (row < 1 || row > kTableRows || table.IsEmptyRow(row))
            continue;
        Reason why;
        std::optional<IrSignal> signal = SignalOfRow(table, row, why);
        if (!signal) {
            outcome.Report.Refuse({{}, 0, row, CommentName(table.Cell(ColComments, row)), why.English, why.Japanese});
            continue;
        }
        codes.push_back({ExportName(table, row), std::move(*signal)});
    }
    outcome.Written = static_cast<int>(codes.size());
    outcome.Text = WriteCodes(format, codes);
    return outcome;
}

std::vector<int> AllRows()
{
    std::vector<int> rows;
    for (int row = 1; row <= kTableRows; ++row)
        rows.push_back(row);
    return rows;
}

}  // namespace qmx5

#include <charconv>
#include <iostream>
#include <optional>

#include "console_view.h"
#include "exchange/code_export.h"
#include "exchange/exchange_format.h"
#include "exchange_commands.h"
#include "table/table_file.h"
#include "base/safe_file_writer.h"

namespace qmx5::ctl {
namespace {

struct ExportOptions {
    std::optional<ExchangeFormat> format;
    bool keepGoing = false;
    int first = 1, last = kTableRows;
    std::string outPath;
    std::string tablePath;
};

std::optional<int> RowNumber(std::string_view text)
{
    int row = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), row);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || row < 1 || row > kTableRows)
        return std::nullopt;
    return row;
}

// "A-B" or a single row "A".
bool ParseRows(std::string_view text, ExportOptions& options)
{
    const std::size_t dash = text.find('-');
    const std::optional<int> first = RowNumber(text.substr(0, dash));
    const std::optional<int> last = dash == std::string_view::npos ? first : RowNumber(text.substr(dash + 1));
    if (!first || !last || *first > *last)
        return false;
    options.first = *first;
    options.last = *last;
    return true;
}

bool ParseOptions(const Args& args, ExportOptions& options, std::ostream& err)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--format" || arg == "--rows" || arg == "--out") {
            if (++i == args.size()) {
                err << "qmx5ctl export: " << arg << " needs a value\n";
                return false;
            }
            const std::string& value = args[i];
            if (arg == "--out") {
                options.outPath = value;
            } else if (arg == "--rows" && !ParseRows(value, options)) {
                err << "qmx5ctl export: rows " << value << " are not A-B within 1-" << kTableRows << '\n';
                return false;
            } else if (arg == "--format" && !(options.format = FormatByName(value))) {
                err << "qmx5ctl export: unknown format " << value << '\n';
                return false;
            }
        } else if (arg == "--keep-going") {
            options.keepGoing = true;
        } else if (arg.starts_with("--") || !options.tablePath.empty()) {
            err << "qmx5ctl export: unexpected " << arg << '\n';
            return false;
        } else {
            options.tablePath = arg;
        }
    }
    if (!options.format || options.outPath.empty() || options.tablePath.empty()) {
        err << "qmx5ctl export: --format, --out FILE and TABLE are needed\n";
        return false;
    }
    return true;
}

}  // namespace

int RunExportTo(const Args& args, std::ostream& out, std::ostream& err)
{
    ExportOptions options;
    if (!ParseOptions(args, options, err)) {
        err << "usage: qmx5ctl export " << kExportUsage << '\n';
        return 2;
    }
    ConsoleView view(err);
    LearnTable table;
    ReceiveLog unshown;  // a command shows no receive log
    switch (ReadTableFile(options.tablePath, table, view, unshown, false)) {
    case TableReadResult::Read:
        break;
    case TableReadResult::Declined:
        err << "qmx5ctl export: " << options.tablePath << " is not a table file; nothing was written\n";
        return 1;
    default:
        err << "qmx5ctl export: cannot read the table file " << options.tablePath << '\n';
        return 1;
    }
    std::vector<int> rows;
    for (int row = options.first; row <= options.last; ++row)
        rows.push_back(row);
    const ExportOutcome outcome = ExportRows(table, rows, *options.format);
    for (const std::string& line : outcome.Report.Lines())
        err << options.tablePath << ": " << line << '\n';
    if (!outcome.Report.Writes(options.keepGoing)) {
        err << "qmx5ctl export: nothing written (--keep-going writes the codes that could be taken)\n";
        return 1;
    }
    if (outcome.Written == 0) {
        err << "qmx5ctl export: no code to write; nothing written\n";
        return 1;
    }
    if (const std::string error = SaveFileSafely(options.outPath, outcome.Text); !error.empty()) {
        err << "qmx5ctl export: cannot write " << options.outPath << ": " << error << '\n';
        return 1;
    }
    out << outcome.Written << " codes written to " << options.outPath << '\n';
    return 0;
}

int RunExport(const Args& args)
{
    return RunExportTo(args, std::cout, std::cerr);
}

}  // namespace qmx5::ctl

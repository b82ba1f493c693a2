/*
 * Turns code files of other IR tools into a new table file. Every named file is read into one
 * sink, and the collected codes then go through the tool's own import job, with a headless view
 * and a null port. The report that comes back decides whether the table is written at all.
 * Problems go to `err`, and after a successful write each learned row becomes a line on `out`.
 */
#include <iostream>
#include <optional>

#include "tool/code_import.h"
#include "exchange/exchange_format.h"
#include "exchange_commands.h"
#include "table/table_file.h"
#include "tool/headless_view.h"
#include "tool/tool.h"

namespace qmx5::ctl {
namespace {

struct ImportOptions {
    std::optional<ExchangeFormat> format;
    bool keepGoing = false;
    std::string tablePath;
    std::vector<std::string> files;
};

// Options and files may come in any order. A repeated --table or --format replaces the earlier
// value, and an empty --table value is refused like a missing one.
bool ParseOptions(const Args& args, ImportOptions& options, std::ostream& err)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--format" || arg == "--table") {
            // Steps onto the value, so the loop does not see it again as an argument. The value is
            // taken as it stands: "--table --keep-going" names a file "--keep-going".
            if (++i == args.size()) {
                err << "qmx5ctl import: " << arg << " needs a value\n";
                return false;
            }
            if (arg == "--table") {
                options.tablePath = args[i];
            } else if (!(options.format = FormatByName(args[i]))) {
                err << "qmx5ctl import: unknown format " << args[i] << '\n';
                return false;
            }
        } else if (arg == "--keep-going") {
            options.keepGoing = true;
        } else if (arg.starts_with("--")) {
            err << "qmx5ctl import: unknown option " << arg << '\n';
            return false;
        } else {
            options.files.push_back(arg);
        }
    }
    if (options.tablePath.empty() || options.files.empty()) {
        err << "qmx5ctl import: --table OUT and at least one FILE are needed\n";
        return false;
    }
    return true;
}

}  // namespace

int RunImportTo(const Args& args, std::ostream& out, std::ostream& err)
{
    ImportOptions options;
    if (!ParseOptions(args, options, err)) {
        err << "usage: qmx5ctl import " << kImportUsage << '\n';
        return 2;
    }
    ExchangeReport report;
    ImportSink sink(kTableRows, report);
    for (const std::string& file : options.files)
        ReadCodeFile(file, file, options.format, sink);
    // The window's import job, run to its end without a screen.
    HeadlessView view;
    NullPort port;
    SteadyClock clock;
    Tool tool(view, port, clock);
    int learned = 0;
    // With no codes the job is skipped: the report keeps what reading the files put in it, and
    // `learned` stays 0, which ends in exit 1 below.
    if (!sink.Codes().empty()) {
        tool.StartImport(options.files.front(), std::move(sink.Codes()), std::move(report));
        // No event loop runs here, so the job advances only through these calls.
        while (tool.ImportRunning())
            tool.OnTimer(ToolTimer::Import);
        // The report was moved into the job, so it must be fetched back before its lines are
        // printed.
        report = tool.LastImportReport();
        learned = tool.LastImportWritten();
    }
    for (const std::string& line : report.Lines())
        err << line << '\n';
    if (!report.Writes(options.keepGoing)) {
        err << "qmx5ctl import: nothing written (--keep-going writes the codes that could be taken)\n";
        return 1;
    }
    if (learned == 0) {
        err << "qmx5ctl import: no code to write; nothing written\n";
        return 1;
    }
    const LearnTable& table = tool.Table();
    if (const std::string error = WriteTableFile(options.tablePath, table); !error.empty()) {
        err << "qmx5ctl import: cannot write " << options.tablePath << ": " << error << '\n';
        return 1;
    }
    // Rows count from 1: with 3 learned codes, rows 1, 2 and 3 are printed.
    for (int row = 1; row <= learned; ++row) {
        out << table.Cell(ColCarry, row) << '\t' << table.Cell(ColFrames, row) << '\t' << table.Cell(ColResult, row)
            << '\t' << table.Cell(ColComments, row) << '\n';
    }
    return 0;
}

int RunImport(const Args& args)
{
    return RunImportTo(args, std::cout, std::cerr);
}

}  // namespace qmx5::ctl

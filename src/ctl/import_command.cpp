#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "exchange/code_import.h"
#include "exchange/exchange_format.h"
#include "exchange_commands.h"
#include "table/table_file.h"
#include "tool/headless_view.h"
#include "tool/tool.h"

namespace qmx5::ctl {
namespace {

struct ImportOptions {
    std::optional<ExchangeFormat> format;
    std::string tablePath;
    std::vector<std::string> files;
};

bool ParseOptions(const Args& args, ImportOptions& options, std::ostream& err)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--format" || arg == "--table") {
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

std::optional<std::string> ReadWhole(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string Where(const std::string& file, int line)
{
    return line == 0 ? file + ": " : file + ":" + std::to_string(line) + ": ";
}

}  // namespace

int RunImportTo(const Args& args, std::ostream& out, std::ostream& err)
{
    ImportOptions options;
    if (!ParseOptions(args, options, err)) {
        err << "usage: qmx5ctl import " << kImportUsage << '\n';
        return 2;
    }
    std::vector<ImportedCode> codes;
    bool bad = false;
    for (const std::string& file : options.files) {
        const std::optional<std::string> text = ReadWhole(file);
        if (!text) {
            err << Where(file, 0) << "cannot be read\n";
            bad = true;
            continue;
        }
        ImportedCodes read = ReadCodes(*text, options.format);
        for (const ImportError& error : read.Errors)
            err << Where(file, error.Line) << error.Message << '\n';
        bad = bad || !read.Errors.empty();
        for (ImportedCode& code : read.Codes)
            codes.push_back(std::move(code));
    }
    if (bad) {
        err << "qmx5ctl import: nothing written\n";
        return 1;
    }
    // Only the codes that find a row are learned.
    const int leftOut = static_cast<int>(codes.size()) - RowsFor(1, static_cast<int>(codes.size()));
    codes.resize(codes.size() - leftOut);
    // The window's import job, run to its end without a screen.
    const int written = static_cast<int>(codes.size());
    HeadlessView view;
    NullPort port;
    SteadyClock clock;
    Tool tool(view, port, clock);
    if (written > 0) {
        tool.StartImport(options.files.front(), {std::move(codes), {}});
        while (tool.ImportRunning())
            tool.OnTimer(ToolTimer::Import);
    }
    const LearnTable& table = tool.table;
    for (int row = 1; row <= written; ++row) {
        out << table.Cell(ColCarry, row) << '\t' << table.Cell(ColFrames, row) << '\t' << table.Cell(ColResult, row)
            << '\t' << table.Cell(ColComments, row) << '\n';
    }
    int status = 0;
    if (const std::string error = WriteTableFile(options.tablePath, table); !error.empty()) {
        err << "qmx5ctl import: cannot write " << options.tablePath << ": " << error << '\n';
        return 1;
    }
    if (leftOut > 0) {
        err << "qmx5ctl import: " << leftOut << " codes were left out; the table's " << kTableRows
            << " rows hold the first " << written << '\n';
        status = 1;
    }
    return status;
}

int RunImport(const Args& args)
{
    return RunImportTo(args, std::cout, std::cerr);
}

}  // namespace qmx5::ctl

/*
 * Makes IR codes from textual calls and either prints them or learns them into a new table file.
 * Parsing settles which of the two it is, then every call is rendered before anything is put out,
 * so one bad call stops the whole run. Codes for a table are cut to the rows available, learned,
 * placed from row 1 and saved; the others are printed in the chosen exchange format.
 */
#include "render_command.h"

#include <iostream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "tool/code_import.h"
#include "tool/code_render.h"
#include "exchange/exchange_format.h"
#include "table/table_file.h"

namespace qmx5::ctl {
namespace {

struct RenderOptions {
    std::optional<ExchangeFormat> format;
    std::string tablePath;
    std::vector<std::string> calls;
};

// Leaves `format` empty when --format is absent, so that the check at the end can tell a chosen
// format from the default, which is filled in only when printing.
bool ParseOptions(const Args& args, RenderOptions& options, std::ostream& err)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--format" || arg == "--table") {
            // The argument after the option is consumed here, even if it starts with "--".
            if (++i == args.size()) {
                err << "qmx5ctl render: " << arg << " needs a value\n";
                return false;
            }
            if (arg == "--table") {
                options.tablePath = args[i];
            } else if (!(options.format = FormatByName(args[i]))) {
                err << "qmx5ctl render: unknown format " << args[i] << '\n';
                return false;
            }
        } else if (arg.starts_with("--")) {
            err << "qmx5ctl render: unknown option " << arg << '\n';
            return false;
        } else {
            options.calls.push_back(arg);
        }
    }
    if (options.calls.empty()) {
        err << "qmx5ctl render: no code given\n";
        return false;
    }
    if (options.format && !options.tablePath.empty()) {
        err << "qmx5ctl render: --format and --table do not go together\n";
        return false;
    }
    return true;
}

// Returns the exit code. Too many codes still produce a file with the first ones, but the result
// is 1, so a script can tell that the table is incomplete.
int WriteTable(const std::string& path, std::vector<ImportedCode> codes, std::ostream& out, std::ostream& err)
{
    LearnTable table;
    const CodePlacement placement = PlaceCodes(table, 1, static_cast<int>(codes.size()));
    // Codes without a row are dropped before learning, so no work is spent on them.
    codes.resize(placement.Rows);
    const std::vector<LearnedCode> learned = LearnCodes(std::move(codes));
    const int written = PutLearnedCodes(table, 1, learned);
    // Saved before any line is printed: if the write fails, `out` stays empty.
    if (const std::string error = WriteTableFile(path, table); !error.empty()) {
        err << "qmx5ctl render: cannot write " << path << ": " << error << '\n';
        return 1;
    }
    // Placement started at row 1, so learned[0] is row 1 and learned[i] is row i + 1.
    for (int i = 0; i < written; ++i) {
        const LearnedCode& code = learned[i];
        out << code.Carry << '\t' << code.Frames << '\t' << code.Result << '\t' << code.Name << '\n';
    }
    if (placement.LeftOut > 0) {
        err << "qmx5ctl render: " << placement.LeftOut << " codes were left out; the table's " << kTableRows
            << " rows hold the first " << written << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

int RunRenderTo(const Args& args, std::ostream& out, std::ostream& err)
{
    RenderOptions options;
    if (!ParseOptions(args, options, err)) {
        err << "usage: qmx5ctl render " << kRenderUsage << '\n';
        return 2;
    }
    std::vector<ImportedCode> codes;
    bool bad = false;
    // Goes on after a failure, so one run reports every bad call. The good codes gathered
    // meanwhile are discarded below.
    for (const std::string& call : options.calls) {
        auto code = RenderCode(call);
        if (auto* error = std::get_if<RenderError>(&code)) {
            err << "qmx5ctl render: \"" << call << "\": " << error->Text() << '\n';
            bad = true;
        } else {
            codes.push_back(std::get<ImportedCode>(std::move(code)));
        }
    }
    if (bad) {
        err << "qmx5ctl render: nothing " << (options.tablePath.empty() ? "printed" : "written") << '\n';
        return 1;
    }
    if (!options.tablePath.empty())
        return WriteTable(options.tablePath, std::move(codes), out, err);
    // An explicit "--format pronto" and no --format take the same path. Its lines carry the signal
    // alone, while the other formats also get each code's name.
    const ExchangeFormat format = options.format.value_or(ExchangeFormat::Pronto);
    if (format == ExchangeFormat::Pronto) {
        for (const ImportedCode& code : codes)
            out << ProntoWords(code.Signal) << '\n';
        return 0;
    }
    std::vector<NamedSignal> named;
    for (ImportedCode& code : codes)
        named.push_back({std::move(code.Name), std::move(code.Signal)});
    out << WriteCodes(format, named);
    return 0;
}

int RunRender(const Args& args)
{
    return RunRenderTo(args, std::cout, std::cerr);
}

}  // namespace qmx5::ctl

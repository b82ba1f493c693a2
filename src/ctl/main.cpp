/*
 * Looks the first argument up in a table of commands and hands the remaining ones to the matching
 * function, whose result becomes the exit code. The usage text is built from the same table, so a
 * new entry shows up in both. A first argument that names no command is tried as a standard option
 * if it starts with a dash, and is refused otherwise.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "commands.h"
#include "decode_command.h"
#include "exchange_commands.h"
#include "flash_command.h"
#include "render_command.h"
#include "write_table_command.h"
#include "qmx5_version.h"
#include "shell/standard_options.h"

namespace qmx5::ctl {

// The order here is the order in the usage text. The last field, the option text, may be null.
const std::vector<Command> kCommands = {
    {"decode", kDecodeUsage, RunDecode, kDecodeOptions},
    {"export", kExportUsage, RunExport, kExportOptions},
    {"flash", kFlashUsage, RunFlash, kFlashOptions},
    {"import", kImportUsage, RunImport, kImportOptions},
    {"render", kRenderUsage, RunRender, kRenderOptions},
    {"write-table", kWriteTableUsage, RunWriteTable, kWriteTableOptions},
};

}  // namespace qmx5::ctl

namespace {

std::string Usage()
{
    std::string text = "usage:\n";
    for (const qmx5::ctl::Command& command : qmx5::ctl::kCommands)
        text += std::string("  qmx5ctl ") + command.name + " " + command.usage + "\n";
    return text;
}

// Looks at option values too: "import --table --help" prints the help and writes nothing.
bool WantsHelp(const qmx5::ctl::Args& args)
{
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h")
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    using namespace qmx5::ctl;
    const std::string usage = Usage();
    const std::string help = usage + "  qmx5ctl COMMAND --help\n"
                             "  qmx5ctl --help | --version\n"
                             "The Q-MX5 tool's learning (decode), table writing, firmware update and\n"
                             "codes of other IR tools (import, export) without a screen; see qmx5ctl(1).\n";
    // A command's own arguments are its own: "decode --help" asks about decode.
    if (argc >= 2) {
        for (const Command& command : kCommands) {
            if (std::strcmp(argv[1], command.name) != 0)
                continue;
            // Without further arguments both pointers are equal, and the command gets an empty
            // list.
            const Args args(argv + 2, argv + argc);
            if (WantsHelp(args)) {
                std::printf("usage: qmx5ctl %s %s\n%s", command.name, command.usage,
                            command.options != nullptr ? command.options : "");
                return 0;
            }
            return command.run(args);
        }
        // An empty first argument also lands here, since its first character is the terminating
        // zero.
        if (argv[1][0] != '-') {
            std::fprintf(stderr, "qmx5ctl: unknown command '%s'\n%s", argv[1], usage.c_str());
            return 2;
        }
    }
    if (qmx5::AnswerStandardOptions(argc, argv, {"qmx5ctl", QMX5_VERSION, help}))
        return 0;
    std::fputs(usage.c_str(), stderr);
    return 2;
}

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

const std::vector<Command> kCommands = {
    {"decode", kDecodeUsage, RunDecode},
    {"export", kExportUsage, RunExport},
    {"flash", kFlashUsage, RunFlash},
    {"import", kImportUsage, RunImport},
    {"render", kRenderUsage, RunRender},
    {"write-table", kWriteTableUsage, RunWriteTable},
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

}  // namespace

int main(int argc, char** argv)
{
    using namespace qmx5::ctl;
    const std::string usage = Usage();
    const std::string help = usage + "  qmx5ctl --help | --version\n"
                             "The Q-MX5 tool's learning (decode), table writing and firmware update\n"
                             "without a screen; see qmx5ctl(1).\n";
    if (qmx5::AnswerStandardOptions(argc, argv, {"qmx5ctl", QMX5_VERSION, help}))
        return 0;
    if (argc >= 2) {
        for (const Command& command : kCommands) {
            if (std::strcmp(argv[1], command.name) == 0)
                return command.run(Args(argv + 2, argv + argc));
        }
    }
    std::fputs(usage.c_str(), stderr);
    return 2;
}

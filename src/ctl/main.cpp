#include <cstdio>
#include <cstring>

#include "commands.h"
#include "decode_command.h"
#include "exchange_commands.h"
#include "flash_command.h"
#include "write_table_command.h"

namespace qmx5::ctl {

const std::vector<Command> kCommands = {
    {"decode", kDecodeUsage, RunDecode},
    {"export", kExportUsage, RunExport},
    {"flash", kFlashUsage, RunFlash},
    {"import", kImportUsage, RunImport},
    {"write-table", kWriteTableUsage, RunWriteTable},
};

}  // namespace qmx5::ctl

int main(int argc, char** argv)
{
    using namespace qmx5::ctl;
    if (argc >= 2) {
        for (const Command& command : kCommands) {
            if (std::strcmp(argv[1], command.name) == 0)
                return command.run(Args(argv + 2, argv + argc));
        }
    }
    std::fprintf(stderr, "usage:\n");
    for (const Command& command : kCommands)
        std::fprintf(stderr, "  qmx5ctl %s %s\n", command.name, command.usage);
    return 2;
}

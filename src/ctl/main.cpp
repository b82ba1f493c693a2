#include <cstdio>
#include <cstring>

#include "commands.h"

namespace qmx5::ctl {

const std::vector<Command> kCommands = {
    {"decode", "[--eiritsu|--philips|--serial] [--ts N] [--tw N] [--bits N] [--sbit N] [--full-code] [--log [--expert]] FILE...", [](const Args& a) { int RunDecode(const Args&); return RunDecode(a); }},
    {"flash", "--port PORT --program BINFILE --image SFILE", [](const Args& a) { int RunFlash(const Args&); return RunFlash(a); }},
    {"write-table", "FILE --port PORT [--delete-blank]", [](const Args& a) { int RunWriteTable(const Args&); return RunWriteTable(a); }},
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

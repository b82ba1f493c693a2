#pragma once
// The subcommands of qmx5ctl. Each takes the arguments after its name and
// returns the process exit code.
#include <string>
#include <vector>

namespace qmx5::ctl {

using Args = std::vector<std::string>;

struct Command {
    const char* name;
    const char* usage;
    int (*run)(const Args& args);
    // "qmx5ctl NAME --help": what each option does, a line each.
    const char* options = nullptr;
};

// The table of subcommands, defined in main.cpp.
extern const std::vector<Command> kCommands;

}  // namespace qmx5::ctl

#include "shell/standard_options.h"

#include <cstdio>

namespace qmx5 {

std::optional<std::string> StandardOptionAnswer(const std::vector<std::string>& args,
                                                const ProgramDescription& program)
{
    for (const std::string& arg : args) {
        if (arg == "--")
            break;
        if (arg == "--help" || arg == "-h")
            return program.usage;
        if (arg == "--version")
            return program.name + " " + program.version + "\n";
    }
    return std::nullopt;
}

bool AnswerStandardOptions(int argc, char** argv, const ProgramDescription& program)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto answer = StandardOptionAnswer(args, program);
    if (!answer)
        return false;
    std::fputs(answer->c_str(), stdout);
    std::fflush(stdout);
    return true;
}

}  // namespace qmx5

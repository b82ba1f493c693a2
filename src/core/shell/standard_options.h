#pragma once
// The two options every program of the project answers before it does
// anything else: --help prints how to call it, --version its version.
#include <optional>
#include <string>
#include <vector>

namespace qmx5 {

struct ProgramDescription {
    std::string name;     // as the user types it, e.g. "qmx5ctl"
    std::string version;  // the project's version
    std::string usage;    // the whole --help text, ending with a line end
};

// The text to print on standard output for `args` (the arguments after the
// program's name), or nothing when neither option is among them. "-h" is
// "--help"; the first of the two options given wins.
std::optional<std::string> StandardOptionAnswer(const std::vector<std::string>& args,
                                                const ProgramDescription& program);

// Prints the answer for argv and returns true when the program should end.
bool AnswerStandardOptions(int argc, char** argv, const ProgramDescription& program);

}  // namespace qmx5

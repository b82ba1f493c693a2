#include <gtest/gtest.h>

#include "shell/standard_options.h"

namespace qmx5 {
namespace {

const ProgramDescription kProgram{"qmx5-sim", "1.2", "usage: qmx5-sim [OPTION...]\n"};

struct OptionCase {
    std::vector<std::string> args;
    std::optional<std::string> expected;
};

class StandardOptionsTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(StandardOptionsTest, AnswersHelpAndVersionOnly)
{
    EXPECT_EQ(StandardOptionAnswer(GetParam().args, kProgram), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, StandardOptionsTest,
    ::testing::Values(OptionCase{{}, std::nullopt},
                      OptionCase{{"--version"}, "qmx5-sim 1.2\n"},
                      OptionCase{{"--help"}, "usage: qmx5-sim [OPTION...]\n"},
                      OptionCase{{"-h"}, "usage: qmx5-sim [OPTION...]\n"},
                      OptionCase{{"--link", "/tmp/p", "--version"}, "qmx5-sim 1.2\n"},
                      OptionCase{{"--version", "--help"}, "qmx5-sim 1.2\n"},
                      OptionCase{{"--help", "--version"}, "usage: qmx5-sim [OPTION...]\n"},
                      OptionCase{{"--", "--version"}, std::nullopt},
                      OptionCase{{"--versions", "help", "-help"}, std::nullopt}));

}  // namespace
}  // namespace qmx5

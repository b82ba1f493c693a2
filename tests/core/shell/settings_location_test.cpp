#include <gtest/gtest.h>

#include "shell/settings_location.h"

namespace qmx5 {
namespace {

struct LocationCase {
    const char* what;
    ProgramPlace place;
    const char* expected;
};

class SettingsLocationTest : public ::testing::TestWithParam<LocationCase> {};

TEST_P(SettingsLocationTest, ChoosesTheFileForThePlace)
{
    EXPECT_EQ(SettingsLocation(GetParam().place), GetParam().expected) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Places, SettingsLocationTest,
    ::testing::Values(
        LocationCase{"portable copy in a writable folder of its own",
                     {"/media/stick/qmx5/QMX5", true, false, "/home/ann/.cfg", "/home/ann"},
                     "/media/stick/qmx5/QMX5.ini"},
        LocationCase{"portable copy whose name has an extension",
                     {"/home/ann/qmx5/QMX5.bin", true, false, "", "/home/ann"},
                     "/home/ann/qmx5/QMX5.ini"},
        LocationCase{"installed program, XDG_CONFIG_HOME set",
                     {"/usr/bin/QMX5", false, true, "/home/ann/.cfg", "/home/ann"},
                     "/home/ann/.cfg/QMX5/QMX5.ini"},
        LocationCase{"installed program, XDG_CONFIG_HOME unset",
                     {"/usr/bin/QMX5", false, true, "", "/home/ann"},
                     "/home/ann/.config/QMX5/QMX5.ini"},
        LocationCase{"installed tree that its user may write (root, or a prefix in the home folder)",
                     {"/home/ann/.local/bin/QMX5", true, true, "", "/home/ann"},
                     "/home/ann/.config/QMX5/QMX5.ini"},
        LocationCase{"copy in a folder the user cannot write",
                     {"/mnt/cdrom/QMX5", false, false, "", "/home/bob"},
                     "/home/bob/.config/QMX5/QMX5.ini"},
        LocationCase{"relative XDG_CONFIG_HOME is ignored",
                     {"/usr/bin/QMX5", false, true, "cfg", "/home/ann"},
                     "/home/ann/.config/QMX5/QMX5.ini"},
        LocationCase{"trailing slashes of the variables",
                     {"/usr/bin/QMX5", false, true, "/home/ann/.cfg//", "/home/ann/"},
                     "/home/ann/.cfg/QMX5/QMX5.ini"},
        LocationCase{"home folder is the root",
                     {"/usr/bin/QMX5", false, true, "", "/"},
                     "/.config/QMX5/QMX5.ini"},
        LocationCase{"no user folder known: beside the program",
                     {"/usr/bin/QMX5", false, true, "", ""},
                     "/usr/bin/QMX5.ini"}));

TEST(SettingsLocation, TwoUsersOfOneInstalledProgramGetTwoFiles)
{
    const ProgramPlace ann{"/usr/bin/QMX5", false, true, "", "/home/ann"};
    const ProgramPlace bob{"/usr/bin/QMX5", false, true, "", "/home/bob"};
    EXPECT_NE(SettingsLocation(ann), SettingsLocation(bob));
}

}  // namespace
}  // namespace qmx5

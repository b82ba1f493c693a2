// The ports the communication dialog offers, with a by-id folder of links
// made by the test, one of them to a real pseudo-terminal.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "core/programming/rom_test_files.h"
#include "link/port_access.h"
#include "link/port_choices.h"

namespace qmx5 {
namespace {

TEST(PortChoicesTest, PresentPortsThenStableLinksThenTheCurrentSettingEachOnce)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const std::string terminal = ptsname(master);
    testing::ScratchDir dir;
    const std::string byId = dir.File("by-id");
    std::filesystem::create_directory(byId);
    const std::string board = byId + "/usb-QMX5_Q-MX5_0001-if00";
    const std::string other = byId + "/usb-FTDI_FT232R_A50285BI-if00-port0";
    std::filesystem::create_symlink(terminal, board);
    std::filesystem::create_symlink("/dev/ttyUSB0", other);

    const std::vector<PortChoice> present = {{"/dev/ttyACM0", "Q-MX5"}, {"/dev/ttyS0", ""}};
    EXPECT_EQ(PortChoices(present, byId, "/tmp/qmx5-sim-link"),
              (std::vector<PortChoice>{{"/dev/ttyACM0", "Q-MX5"}, {"/dev/ttyS0", ""}, {other, ""}, {board, ""},
                                       {"/tmp/qmx5-sim-link", ""}}));
    // The current setting already offered, or not set, adds nothing.
    EXPECT_EQ(PortChoices(present, byId, board).size(), 4u);
    EXPECT_EQ(PortChoices(present, dir.File("missing"), "").size(), 2u);
    EXPECT_EQ(PortChoices({}, dir.File("missing"), "/dev/ttyACM0"),
              (std::vector<PortChoice>{{"/dev/ttyACM0", ""}}));
    // The offered link opens the terminal it names.
    const int fd = open(board.c_str(), O_RDWR | O_NOCTTY);
    EXPECT_GE(fd, 0);
    close(fd);
    close(master);
}

TEST(PortChoicesTest, EntryTextShowsTheDescriptionAndGivesBackThePath)
{
    const struct {
        PortChoice choice;
        const char* text;
    } cases[] = {
        {{"/dev/ttyACM0", "Q-MX5 (CDC ACM)"}, "/dev/ttyACM0 — Q-MX5 (CDC ACM)"},
        {{"/dev/serial/by-id/usb-XXXX_YYYY-if00", ""}, "/dev/serial/by-id/usb-XXXX_YYYY-if00"},
        {{"COM3", "USB Serial Port"}, "COM3 — USB Serial Port"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PortChoiceText(c.choice), c.text);
        EXPECT_EQ(PortPathOfText(c.text), c.choice.Path);
    }
    EXPECT_EQ(PortPathOfText("/home/me/ports/my-board"), "/home/me/ports/my-board");  // typed by hand
}

TEST(PortAccessTest, PermissionMessageNamesTheGroupAndHowToJoinIt)
{
    EXPECT_EQ(PermissionDeniedMessage("/dev/ttyACM0", "dialout"),
              "Permission denied for /dev/ttyACM0. Add your user to the group \"dialout\" "
              "(sudo usermod -aG dialout $USER) and log in again.");
    EXPECT_EQ(PermissionDeniedMessage("/dev/ttyUSB1", "uucp"),
              "Permission denied for /dev/ttyUSB1. Add your user to the group \"uucp\" "
              "(sudo usermod -aG uucp $USER) and log in again.");
    // An owner not known: the usual group of serial devices.
    EXPECT_NE(PermissionDeniedMessage("/dev/ttyACM0", "").find("group \"dialout\" (sudo usermod -aG dialout $USER)"),
              std::string::npos);
}

}  // namespace
}  // namespace qmx5

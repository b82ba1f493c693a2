// The ports the communication dialog offers, with a by-id folder of links
// made by the test, one of them to a real pseudo-terminal.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

TEST(PortChoicesTest, AFirstStartTakesAPluggedInDeviceByItsStableName)
{
    testing::ScratchDir dir;
    const std::string acm0 = dir.File("ttyACM0");
    const std::string usb0 = dir.File("ttyUSB0");
    std::ofstream(acm0).put('x');
    std::ofstream(usb0).put('x');
    const std::string byId = dir.File("by-id");
    std::filesystem::create_directory(byId);
    const std::string board = byId + "/usb-QMX5_Q-MX5_0001-if00";
    const std::string adapter = byId + "/usb-FTDI_FT232R_A50285BI-if00-port0";
    std::filesystem::create_symlink(acm0, board);
    std::filesystem::create_symlink(usb0, adapter);

    // The first present device, named by the link that leads to it.
    EXPECT_EQ(FirstSerialPort({acm0, usb0}, byId), board);
    EXPECT_EQ(FirstSerialPort({usb0, acm0}, byId), adapter);
    // A built-in port without a stable name comes after a plugged-in one;
    // alone, it is taken by its device path.
    const std::string s0 = dir.File("ttyS0");
    std::ofstream(s0).put('x');
    EXPECT_EQ(FirstSerialPort({s0, acm0}, byId), board);
    EXPECT_EQ(FirstSerialPort({s0}, dir.File("missing")), s0);
    EXPECT_EQ(FirstSerialPort({acm0}, dir.File("missing")), acm0);
    // Only links: the first of them; nothing at all: none.
    EXPECT_EQ(FirstSerialPort({}, byId), adapter);
    EXPECT_EQ(FirstSerialPort({}, dir.File("missing")), "");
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

TEST(PortAccessTest, AGroupIsNamedOnlyWhenJoiningItOpensTheDevice)
{
    struct Case {
        DeviceAccess access;
        bool join;
    };
    const Case cases[] = {
        {{"root", "dialout", 0660}, true},
        {{"root", "uucp", 0660}, true},
        {{"root", "root", 0660}, false},   // root's group hands out far more than a port
        {{"root", "wheel", 0660}, false},
        {{"root", "dialout", 0600}, false},  // the group may not read or write
        {{"root", "dialout", 0640}, false},  // read alone cannot talk to the board
        {{"me", "", 0666}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.access.Group + " " + std::to_string(c.access.Mode));
        EXPECT_EQ(GroupGivesAccess(c.access), c.join);
        const std::string text = PermissionDeniedMessage("/dev/ttyACM0", c.access);
        EXPECT_EQ(text.find("/dev/ttyACM0 を開く権限がありません。"), 0u);
        EXPECT_EQ(text.find("usermod") != std::string::npos, c.join);
    }
    EXPECT_EQ(PermissionDeniedMessage("/dev/ttyACM0", DeviceAccess{"root", "dialout", 0660}),
              "/dev/ttyACM0 を開く権限がありません。\n"
              "ユーザーをグループ \"dialout\" に加えて (sudo usermod -aG dialout $USER)、ログインし直して下さい。");
    // No group helps: the owner and the mode, for whoever can change them.
    EXPECT_EQ(PermissionDeniedMessage("/dev/ttyUSB1", DeviceAccess{"root", "root", 0600}),
              "/dev/ttyUSB1 を開く権限がありません。\n"
              "所有者 \"root\"、グループ \"root\"、モード 0600 (rw-------) のデバイスです。"
              "グループに加わっても開けません。管理者に権限の設定 (udev の規則など) を依頼して下さい。");
    // Not looked at: no group is guessed.
    const std::string unknown = PermissionDeniedMessage("/dev/ttyACM0", std::nullopt);
    EXPECT_EQ(unknown.find("group"), std::string::npos);
    EXPECT_EQ(unknown.find("グループ"), std::string::npos);
    EXPECT_NE(unknown.find("ls -l /dev/ttyACM0"), std::string::npos);
}

TEST(PortAccessTest, ModeTextReadsAsLsWritesIt)
{
    EXPECT_EQ(ModeText(0660), "rw-rw----");
    EXPECT_EQ(ModeText(0600), "rw-------");
    EXPECT_EQ(ModeText(0755), "rwxr-xr-x");
    EXPECT_EQ(ModeText(0), "---------");
}

}  // namespace
}  // namespace qmx5

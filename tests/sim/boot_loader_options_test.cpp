#include <gtest/gtest.h>

#include "sim/boot_loader.h"

namespace qmx5::sim {
namespace {

TEST(BootLoaderOptions, TakesTheFaultsAndLeavesTheRest)
{
    std::vector<std::string> args = {"--link", "/tmp/x", "--fault-wrong-byte", "3:127", "--fault-nak",
                                     "2",      "--fault-drop", "5", "--fault-silence", "--save-image",
                                     "out.S",  "capture.txt"};
    BootLoaderOptions options;
    std::string error;
    ASSERT_TRUE(TakeBootLoaderOptions(args, options, error)) << error;
    EXPECT_EQ(args, (std::vector<std::string>{"--link", "/tmp/x", "capture.txt"}));
    EXPECT_EQ(options.faults.wrongBlock, 3u);
    EXPECT_EQ(options.faults.wrongByte, 127u);
    EXPECT_EQ(options.faults.nakBlock, 2u);
    EXPECT_EQ(options.faults.dropBlock, 5u);
    EXPECT_TRUE(options.faults.silent);
    EXPECT_EQ(options.saveImagePath, "out.S");
}

TEST(BootLoaderOptions, RefusesMalformedValues)
{
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--fault-wrong-byte", "3:128"},
                                               {"--fault-wrong-byte", "3"},
                                               {"--fault-nak", "-1"},
                                               {"--fault-drop", "2x"},
                                               {"--fault-nak", "99999999999999999999999"},
                                               {"--save-image"}}) {
        std::vector<std::string> args = bad;
        BootLoaderOptions options;
        std::string error;
        EXPECT_FALSE(TakeBootLoaderOptions(args, options, error)) << bad[0];
        EXPECT_FALSE(error.empty());
    }
}

// The write-control program starts and is ready in one breath: its 0xAA and
// 0x05 follow the last echo at once.
TEST(BootLoader, AnswersTheHandshakeAndStartsTheProgramAfterItsLastByte)
{
    BootLoader loader;
    EXPECT_EQ(loader.Feed(0x00), (std::vector<std::uint8_t>{0x00}));
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(loader.Feed(0x00).empty());
    EXPECT_EQ(loader.Feed(0x55), (std::vector<std::uint8_t>{0xAA}));
    EXPECT_EQ(loader.Feed(0x00), (std::vector<std::uint8_t>{0x00}));
    EXPECT_EQ(loader.Feed(0x02), (std::vector<std::uint8_t>{0x02}));
    EXPECT_EQ(loader.LineSpeed(), 19200);
    EXPECT_EQ(loader.Feed(0x11), (std::vector<std::uint8_t>{0x11}));
    EXPECT_EQ(loader.Feed(0x22), (std::vector<std::uint8_t>{0x22, 0xAA, 0x05}));
    EXPECT_EQ(loader.LineSpeed(), 57600);
    EXPECT_EQ(loader.ReceivedProgram(), (std::vector<std::uint8_t>{0x11, 0x22}));
}

}  // namespace
}  // namespace qmx5::sim

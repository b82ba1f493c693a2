#include "programming/flash_inputs.h"

#include <gtest/gtest.h>

#include "core/fakes.h"
#include "core/programming/rom_test_files.h"

namespace qmx5 {
namespace {

using testing::ScratchDir;

FlashInputsResult Load(const std::string& program, const std::string& image)
{
    testing::FakeClock clock;
    return LoadFlashInputs(program, image, clock, [&] { clock.Advance(50); });
}

TEST(FlashInputs, ReadsTheProgramUnchangedAndTheImage)
{
    ScratchDir dir;
    const auto program = testing::Pattern(300, 3);
    const auto bin = dir.Write("71K8-40.Bin", program);
    dir.Write("fw.bin", testing::Pattern(200));
    const auto image = dir.SrecCat("fw.bin -binary", "QMX5rom.S");
    const FlashInputsResult result = Load(bin, image);
    ASSERT_TRUE(result.loaded) << result.message;
    EXPECT_EQ(result.inputs.program, program);
    EXPECT_EQ(result.inputs.image.BlockCount(), 2u);
}

// The size goes out in two bytes: 65535 is the most that can be announced.
TEST(FlashInputs, ProgramTooLargeToAnnounceIsRefusedBeforeAnythingIsSent)
{
    ScratchDir dir;
    dir.Write("fw.bin", testing::Pattern(10));
    const auto image = dir.SrecCat("fw.bin -binary", "fw.s");
    const auto largest = dir.Write("largest.Bin", testing::Pattern(65535));
    const FlashInputsResult taken = Load(largest, image);
    ASSERT_TRUE(taken.loaded) << taken.message;
    EXPECT_EQ(taken.inputs.program.size(), 65535u);

    const auto tooLarge = dir.Write("large.Bin", testing::Pattern(65536));
    const FlashInputsResult refused = Load(tooLarge, image);
    EXPECT_FALSE(refused.loaded);
    EXPECT_EQ(refused.message, "Bad File ... " + tooLarge + ": 65536 bytes or more");
}

TEST(FlashInputs, MissingFilesAreNamed)
{
    ScratchDir dir;
    const auto bin = dir.Write("p.Bin", testing::Pattern(3));
    dir.Write("fw.bin", testing::Pattern(10));
    const auto image = dir.SrecCat("fw.bin -binary", "fw.s");
    EXPECT_EQ(Load(dir.File("none.Bin"), image).message, "Not Found ... " + dir.File("none.Bin"));
    EXPECT_EQ(Load(bin, dir.File("none.S")).message, "Not Found ... " + dir.File("none.S"));
    const FlashInputsResult noImage = Load(bin, "");
    EXPECT_FALSE(noImage.loaded);
    EXPECT_EQ(noImage.message, "");
}

TEST(FlashInputs, BadImageIsRefusedWithTheLoadersMessage)
{
    ScratchDir dir;
    const auto bin = dir.Write("p.Bin", testing::Pattern(3));
    const auto image = dir.Write("bad.S", "S1050000AABB00\r\n");
    const FlashInputsResult result = Load(bin, image);
    EXPECT_FALSE(result.loaded);
    EXPECT_EQ(result.message, "Bad File ... " + image + ":1: checksum does not match");
}

}  // namespace
}  // namespace qmx5

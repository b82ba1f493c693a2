// One attempt at the firmware files, for a caller that retries from its own
// event loop: a file that exists but cannot be opened is reported busy.
#include <gtest/gtest.h>

#include <fstream>

#include "core/fakes.h"
#include "core/programming/rom_test_files.h"
#include "programming/flash_inputs.h"

namespace qmx5 {
namespace {

using testing::ScratchDir;

// A file the system refuses to open, even to the super-user.
constexpr const char* kUnreadable = "/proc/sys/vm/drop_caches";

bool UnreadableFileAvailable()
{
    return CheckFileExists(kUnreadable) && !std::ifstream(kUnreadable).is_open();
}

TEST(FlashInputsAttempt, HeldProgramIsBusyAfterOneTryWithoutWaiting)
{
    if (!UnreadableFileAvailable())
        GTEST_SKIP() << "needs a file that exists and cannot be opened";
    ScratchDir dir;
    dir.Write("fw.bin", testing::Pattern(10));
    const auto image = dir.SrecCat("fw.bin -binary", "fw.s");
    testing::FakeClock clock;
    int waits = 0;
    const FlashInputsResult result = LoadFlashInputs(kUnreadable, image, clock, [&] { ++waits; }, 0);
    EXPECT_FALSE(result.loaded);
    EXPECT_TRUE(result.busy);
    EXPECT_EQ(result.message, std::string("Can't Open ... ") + kUnreadable);
    EXPECT_EQ(waits, 0);
}

TEST(FlashInputsAttempt, HeldImageIsBusyToo)
{
    if (!UnreadableFileAvailable())
        GTEST_SKIP() << "needs a file that exists and cannot be opened";
    ScratchDir dir;
    const auto bin = dir.Write("p.Bin", testing::Pattern(3));
    testing::FakeClock clock;
    const FlashInputsResult result = LoadFlashInputs(bin, kUnreadable, clock, {}, 0);
    EXPECT_FALSE(result.loaded);
    EXPECT_TRUE(result.busy);
    EXPECT_EQ(result.message, std::string("Can't Open ... ") + kUnreadable);
}

TEST(FlashInputsAttempt, RefusalsThatNoRetryCuresAreNotBusy)
{
    ScratchDir dir;
    const auto bin = dir.Write("p.Bin", testing::Pattern(3));
    dir.Write("fw.bin", testing::Pattern(10));
    const auto image = dir.SrecCat("fw.bin -binary", "fw.s");
    const auto bad = dir.Write("bad.s", std::string("S1zz\r\n"));
    testing::FakeClock clock;
    for (const auto& [program, rom] : {std::pair{dir.File("none.Bin"), image}, std::pair{bin, dir.File("none.s")},
                                       std::pair{bin, bad}, std::pair{bin, std::string()}}) {
        const FlashInputsResult result = LoadFlashInputs(program, rom, clock, {}, 0);
        EXPECT_FALSE(result.loaded) << program << " " << rom;
        EXPECT_FALSE(result.busy) << program << " " << rom;
    }
    const FlashInputsResult loaded = LoadFlashInputs(bin, image, clock, {}, 0);
    EXPECT_TRUE(loaded.loaded) << loaded.message;
    EXPECT_FALSE(loaded.busy);
}

}  // namespace
}  // namespace qmx5

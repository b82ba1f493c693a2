// qmx5ctl flash against qmx5-sim in its boot-loader mode, both as the
// programs they are, over the simulator's pseudo-terminal.
#include <gtest/gtest.h>

#include "core/programming/rom_test_files.h"
#include "support/child_process.h"

namespace qmx5 {
namespace {

using testing::Bin;
using testing::Child;
using testing::ScratchDir;

struct Files {
    ScratchDir dir;
    std::string bin, image;
    Files()
    {
        bin = dir.Write("71K8-40.Bin", testing::Pattern(300, 4));
        dir.Write("fw.bin", testing::Pattern(65536, 8));
        image = dir.SrecCat("fw.bin -binary -offset 0x08000000", "QMX5rom.S");
    }
};

TEST(FlashAgainstSimulator, ImageOf64KiBArrivesIdenticalToTheFile)
{
    Files files;
    const std::string saved = files.dir.File("received.S");
    Child sim({Bin("qmx5-sim"), "--boot-loader", "--save-image", saved});
    const std::string port = sim.ReadLine();
    ASSERT_FALSE(port.empty());
    Child ctl({Bin("qmx5ctl"), "flash", "--port", port, "--program", files.bin, "--image", files.image},
              files.dir.File("ctl.err"));
    EXPECT_EQ(ctl.Wait(), 0) << testing::ReadText(files.dir.File("ctl.err"));
    EXPECT_EQ(sim.ReadLine(), "image received: 514 blocks");
    const std::string compare = "cd '" + files.dir.File("") +
                                "' && srec_cmp QMX5rom.S received.S -crop 0x08000000 0x08010000";
    EXPECT_EQ(std::system(compare.c_str()), 0);
}

TEST(FlashAgainstSimulator, DroppedLineEndsTheUpdateWithItsPlace)
{
    Files files;
    Child sim({Bin("qmx5-sim"), "--boot-loader", "--fault-drop", "1"});
    const std::string port = sim.ReadLine();
    ASSERT_FALSE(port.empty());
    Child ctl({Bin("qmx5ctl"), "flash", "--port", port, "--program", files.bin, "--image", files.image},
              files.dir.File("ctl.err"));
    EXPECT_EQ(ctl.Wait(), 1);
    const std::string err = testing::ReadText(files.dir.File("ctl.err"));
    EXPECT_NE(err.find("the line was lost"), std::string::npos) << err;
    EXPECT_NE(err.find("  H'00080:6 (02)\n"), std::string::npos) << err;
    EXPECT_NE(err.find("書込みに失敗しました。"), std::string::npos) << err;
}

}  // namespace
}  // namespace qmx5

/*
 * Runs the flash command in-process against a simulated boot loader on a pseudo-terminal and
 * checks what both sides end up with. Files builds a program and an S-record image, Flash hands
 * their paths and the port to the command and collects exit code and text, and the board is
 * stopped before its loader or byte count is read. The cases go from a complete transfer through
 * injected line faults to input refused before sending. The command exits with 0 on success, 1 on
 * a failed run and 2 on wrong usage.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core/programming/rom_test_files.h"
#include "flash_command.h"
#include "sim/flash_pty_board.h"

namespace qmx5 {
namespace {

using sim::BootLoader;
using testing::PtyBoard;
using testing::ScratchDir;

const std::string kCompleted =
    "更新完了\nディップスイッチのＮｏ．７とＮｏ．８をＯＦＦにして\nリセットボタンを押して下さい。";

// exit starts at -1, which no test expects, so a result that was never filled in cannot pass.
struct Outcome {
    int exit = -1;
    std::string out, err;
};

Outcome Flash(const std::string& port, const std::string& program, const std::string& image)
{
    std::ostringstream out, err;
    Outcome outcome;
    outcome.exit = ctl::RunFlashTo({"--port", port, "--program", program, "--image", image}, out, err);
    outcome.out = out.str();
    outcome.err = err.str();
    return outcome;
}

// A program and an image of `size` bytes at `base`, made as a build would.
struct Files {
    ScratchDir dir;
    std::vector<std::uint8_t> program = testing::Pattern(300, 4);
    std::vector<std::uint8_t> data;
    std::string bin, image;

    Files(std::size_t size, std::uint32_t base)
    {
        data = testing::Pattern(size, 6);
        bin = dir.Write("71K8-40.Bin", program);
        dir.Write("fw.bin", data);
        // The longest text is 0x plus eight digits, which with the closing zero takes 11 of the 16
        // bytes.
        char offset[16];
        std::snprintf(offset, sizeof offset, "0x%X", base);
        image = dir.SrecCat(std::string("fw.bin -binary -offset ") + offset, "QMX5rom.S");
    }
};

TEST(FlashCommand, ImageArrivesIdenticalAtTheRightSpeeds)
{
    Files files(8192, 0x08000000);
    PtyBoard board;
    const Outcome outcome = Flash(board.SlavePath(), files.bin, files.image);
    const BootLoader& loader = board.Stop();
    ASSERT_EQ(outcome.exit, 0) << outcome.err;
    EXPECT_EQ(outcome.out, kCompleted + "\n");
    // The data fills 8192 / 128 = 64 blocks; two more blocks, checked below, make 66.
    EXPECT_NE(outcome.err.find("blocks 66/66"), std::string::npos) << outcome.err;
    EXPECT_EQ(loader.ReceivedProgram(), files.program);
    EXPECT_EQ(loader.ReceivedImage(0x08000000, 8192), files.data);
    // Besides the data: the block of fill at 0 and the one after the end.
    ASSERT_EQ(loader.ReceivedBlocks().size(), 66u);
    EXPECT_EQ(loader.ReceivedBlocks().front().address, 0u);
    EXPECT_EQ(loader.ReceivedBlocks().back().address, 0x08002000u);
    EXPECT_TRUE(loader.Finished());
    EXPECT_EQ(board.speedMismatches(), 0);

    // What the simulator saves reads back, through srecord, as the file.
    files.dir.Write("received.S", loader.ReceivedImageSRecords());
    // The crop applies to received.S only. It cuts off the two extra blocks, which QMX5rom.S does
    // not have and which would otherwise count as differences.
    const std::string compare = "cd '" + files.dir.File("") + "' && srec_cmp QMX5rom.S received.S -crop 0x08000000 0x08002000";
    EXPECT_EQ(std::system(compare.c_str()), 0);
}

// Starts from the default faults and lets the setter change what it needs, so a table row names
// just its own fault. A lambda without captures converts to this function pointer.
BootLoader::Faults Fault(void (*set)(BootLoader::Faults&))
{
    BootLoader::Faults faults;
    set(faults);
    return faults;
}

TEST(FlashCommand, FailuresNameWhereTheyHappened)
{
    const struct {
        const char* name;
        BootLoader::Faults faults;
        // Pieces that must each occur somewhere in the error text; their order is not checked.
        std::vector<std::string> expected;
    } cases[] = {
        {"refused block", Fault([](auto& f) { f.nakBlock = 0; }), {"  H'00080:5 (15)\n", "  HexLno:1 v:06 n:128\n", "書込みに失敗しました。\n"}},
        {"wrong echo", Fault([](auto& f) { f.wrongBlock = 1; f.wrongByte = 5; }), {"HexLno:1 v:", " n:6\n", "書込みに失敗しました。\n"}},
        {"refused last block", Fault([](auto& f) { f.nakBlock = 3; }), {"  H'00200:9 (15)\n", "  HexLno:4 v:06 n:128\n"}},
        {"dropped line", Fault([](auto& f) { f.dropBlock = 2; }), {"the line was lost", "  H'00100:6 (02)\n", "  HexLno:2 v:02 n:3\n"}},
        {"silence", Fault([](auto& f) { f.silent = true; }), {"did not answer", "  Tout:0 (00)\n", "転送に失敗しました。\n"}},
    };
    // 400 / 128 rounds up to 4, so blocks count from 0 to 3. A refused block is reported by its
    // end: block 3 gives H'00200 and HexLno:4. A dropped block 2 gives H'00100 and HexLno:2, the
    // blocks completed before it.
    Files files(400, 0);  // four blocks
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PtyBoard board(c.faults);
        const Outcome outcome = Flash(board.SlavePath(), files.bin, files.image);
        board.Stop();
        EXPECT_EQ(outcome.exit, 1);
        EXPECT_EQ(outcome.out, "");
        for (const std::string& text : c.expected)
            EXPECT_NE(outcome.err.find(text), std::string::npos) << text << "\nin:\n" << outcome.err;
    }
}

TEST(FlashCommand, BadImageIsRefusedBeforeAByteIsSent)
{
    Files files(1000, 0x100);
    std::string text = testing::ReadText(files.image);
    const std::size_t line3 = text.find('\n', text.find('\n') + 1) + 1;
    // Position 12 lies past the type, count and address, so one data digit changes while the
    // record keeps its length and form. Only the checksum can then be wrong.
    text[line3 + 12] = text[line3 + 12] == '0' ? '1' : '0';
    const std::string bad = files.dir.Write("bad.S", text);
    PtyBoard board;
    const Outcome outcome = Flash(board.SlavePath(), files.bin, bad);
    board.Stop();
    EXPECT_EQ(outcome.exit, 1);
    EXPECT_EQ(outcome.err, "qmx5ctl flash: Bad File ... " + bad + ":3: checksum does not match\n");
    EXPECT_EQ(board.bytesReceived(), 0u);
}

// Cut after a whole record, the file reads as a good but shorter image;
// only the missing end record tells.
TEST(FlashCommand, TruncatedImageIsRefusedBeforeAByteIsSent)
{
    Files files(1000, 0x100);
    const std::string text = testing::ReadText(files.image);
    const std::size_t cut = text.find('\n', text.find('\n', text.find('\n') + 1) + 1) + 1;
    const std::string truncated = files.dir.Write("truncated.S", text.substr(0, cut));
    PtyBoard board;
    const Outcome outcome = Flash(board.SlavePath(), files.bin, truncated);
    board.Stop();
    EXPECT_EQ(outcome.exit, 1);
    EXPECT_EQ(outcome.err, "qmx5ctl flash: Bad File ... " + truncated + ": no end record (S5 to S9)\n");
    EXPECT_EQ(board.bytesReceived(), 0u);
}

// The port is opened by the tool's firmware hand-over, as in the window.
TEST(FlashCommand, APortThatWillNotOpenIsNamedAndNothingIsSent)
{
    Files files(400, 0);
    const std::string missing = files.dir.File("no-such-tty");
    const Outcome outcome = Flash(missing, files.bin, files.image);
    EXPECT_EQ(outcome.exit, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_NE(outcome.err.find("qmx5ctl flash: Can't Open " + missing), std::string::npos) << outcome.err;
    // The progress text contains "blocks", so its absence shows that no transfer was begun.
    EXPECT_EQ(outcome.err.find("blocks"), std::string::npos) << outcome.err;
}

TEST(FlashCommand, MissingArgumentsAreAUsageError)
{
    std::ostringstream out, err;
    // Only --program is left out.
    EXPECT_EQ(ctl::RunFlashTo({"--port", "/dev/null", "--image", "x.S"}, out, err), 2);
    EXPECT_NE(err.str().find("usage"), std::string::npos);
}

}  // namespace
}  // namespace qmx5

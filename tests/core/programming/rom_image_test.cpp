#include "programming/rom_image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "core/fakes.h"
#include "core/programming/rom_test_files.h"
#include "programming/rom_file.h"

namespace qmx5 {
namespace {

using testing::Pattern;
using testing::ScratchDir;

std::vector<std::uint8_t> Fill(std::size_t n)
{
    return std::vector<std::uint8_t>(n, 0xFF);
}

std::vector<std::uint8_t> Join(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t n)
{
    return std::vector<std::uint8_t>(bytes.begin() + from, bytes.begin() + from + n);
}

std::vector<std::uint8_t> Data(const RomBlock& block)
{
    return std::vector<std::uint8_t>(block.data.begin(), block.data.end());
}

struct Loaded {
    RomLoadResult result;
    RomImage image;
};

Loaded Load(const std::string& path)
{
    testing::FakeClock clock;
    Loaded loaded;
    loaded.result = LoadRomImage(path, loaded.image, clock, [&] { clock.Advance(10); });
    return loaded;
}

// A record with its checksum, for files no tool would write.
std::string Record(int type, std::uint32_t address, int addressBytes, const std::vector<std::uint8_t>& data)
{
    std::vector<std::uint8_t> bytes;
    for (int i = addressBytes - 1; i >= 0; --i)
        bytes.push_back(static_cast<std::uint8_t>(address >> (8 * i)));
    bytes.insert(bytes.end(), data.begin(), data.end());
    unsigned sum = static_cast<unsigned>(bytes.size() + 1);
    char hex[3];
    std::string line = "S" + std::to_string(type);
    std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(bytes.size() + 1));
    line += hex;
    for (const std::uint8_t b : bytes) {
        std::snprintf(hex, sizeof hex, "%02X", b);
        line += hex;
        sum += b;
    }
    std::snprintf(hex, sizeof hex, "%02X", ~sum & 0xFF);
    return line + hex + "\r\n";
}

TEST(HexToInt, ReadsDigitsOfEitherCaseAndCountsOthersAsZero)
{
    const struct {
        const char* chars;
        std::uint32_t value;
    } cases[] = {{"", 0}, {"0", 0}, {"FF", 0xFF}, {"ff", 0xFF}, {"1A2b", 0x1A2B},
                 {"08000000", 0x08000000}, {"G1", 0x01}, {"1 ", 0x10}};
    for (const auto& c : cases)
        EXPECT_EQ(HexToInt(c.chars), c.value) << c.chars;
}

// A file as printed in many descriptions of the format, checksums included.
TEST(RomImageLoader, ReadsAKnownFileIntoOneBlockFilledWithFF)
{
    ScratchDir dir;
    const auto path = dir.Write("hello.s",
                                "S00F000068656C6C6F202020202000003C\r\n"
                                "S11F00007C0802A6900100049421FFF07C6C1B787C8C23783C6000003863000026\r\n"
                                "S11F001C4BFFFFE5398000007D83637880010014382100107C0803A64E800020E9\r\n"
                                "S111003848656C6C6F20776F726C642E0A0042\r\n"
                                "S5030003F9\r\n"
                                "S9030000FC\r\n");
    const Loaded loaded = Load(path);
    ASSERT_TRUE(loaded.result.loaded) << loaded.result.message;
    ASSERT_EQ(loaded.image.BlockCount(), 1u);
    const RomBlock& block = loaded.image.blocks[0];
    EXPECT_EQ(block.address, 0u);
    EXPECT_EQ(block.data[0x00], 0x7C);
    EXPECT_EQ(block.data[0x1C], 0x4B);
    EXPECT_EQ(block.data[0x38], 0x48);
    EXPECT_EQ(block.data[0x45], 0x00);
    EXPECT_EQ(Slice(Data(block), 0x46, 128 - 0x46), Fill(128 - 0x46));
}

TEST(RomImageLoader, FirstRecordHighUpLeavesABlockOfFFAtAddressZero)
{
    ScratchDir dir;
    const auto data = Pattern(300);
    dir.Write("fw.bin", data);
    const Loaded loaded = Load(dir.SrecCat("fw.bin -binary -offset 0x08000000", "fw.s"));
    ASSERT_TRUE(loaded.result.loaded) << loaded.result.message;
    const auto& blocks = loaded.image.blocks;
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[0].address, 0u);
    EXPECT_EQ(Data(blocks[0]), Fill(128));
    EXPECT_EQ(blocks[1].address, 0x08000000u);
    EXPECT_EQ(Data(blocks[1]), Slice(data, 0, 128));
    EXPECT_EQ(blocks[2].address, 0x08000080u);
    EXPECT_EQ(Data(blocks[2]), Slice(data, 128, 128));
    EXPECT_EQ(blocks[3].address, 0x08000100u);
    EXPECT_EQ(Data(blocks[3]), Join(Slice(data, 256, 44), Fill(84)));
}

TEST(RomImageLoader, GapMakesNoBlocksOfFillBetweenTheData)
{
    ScratchDir dir;
    const auto low = Pattern(16, 1);
    const auto high = Pattern(40, 2);
    dir.Write("low.bin", low);
    dir.Write("high.bin", high);
    const Loaded loaded =
        Load(dir.SrecCat("low.bin -binary -offset 0x0F80 high.bin -binary -offset 0x2005", "gap.s"));
    ASSERT_TRUE(loaded.result.loaded) << loaded.result.message;
    const auto& blocks = loaded.image.blocks;
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].address, 0u);
    EXPECT_EQ(blocks[1].address, 0x0F80u);
    EXPECT_EQ(Data(blocks[1]), Join(low, Fill(112)));
    EXPECT_EQ(blocks[2].address, 0x2000u);
    EXPECT_EQ(Data(blocks[2]), Join(Join(Fill(5), high), Fill(83)));
}

TEST(RomImageLoader, DataEndingOnABlockBoundaryGetsOneMoreBlockOfFF)
{
    ScratchDir dir;
    const auto data = Pattern(256);
    dir.Write("fw.bin", data);
    const auto path = dir.SrecCat("fw.bin -binary -disable=data-count -execution-start-address 0", "fw.s");
    ASSERT_NE(testing::ReadText(path).find("\nS9"), std::string::npos);
    const Loaded loaded = Load(path);
    ASSERT_TRUE(loaded.result.loaded) << loaded.result.message;
    const auto& blocks = loaded.image.blocks;
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(Data(blocks[0]), Slice(data, 0, 128));
    EXPECT_EQ(Data(blocks[1]), Slice(data, 128, 128));
    EXPECT_EQ(blocks[2].address, 0x100u);
    EXPECT_EQ(Data(blocks[2]), Fill(128));
}

TEST(RomImageLoader, HeaderRecordAddsNothing)
{
    ScratchDir dir;
    dir.Write("fw.bin", Pattern(200));
    const auto with = dir.SrecCat("fw.bin -binary -offset 0x100 -header 'QMX5 firmware'", "with.s");
    const auto without = dir.SrecCat("fw.bin -binary -offset 0x100 -disable=header", "without.s");
    ASSERT_EQ(testing::ReadText(with).rfind("S0", 0), 0u);
    const Loaded a = Load(with);
    const Loaded b = Load(without);
    ASSERT_TRUE(a.result.loaded) << a.result.message;
    ASSERT_TRUE(b.result.loaded) << b.result.message;
    ASSERT_EQ(a.image.BlockCount(), b.image.BlockCount());
    for (std::size_t i = 0; i < a.image.BlockCount(); ++i) {
        EXPECT_EQ(a.image.blocks[i].address, b.image.blocks[i].address);
        EXPECT_EQ(a.image.blocks[i].data, b.image.blocks[i].data);
    }
}

TEST(RomImageLoader, ReadsLfAndCrLfFilesAlike)
{
    ScratchDir dir;
    const auto data = Pattern(1000);
    dir.Write("fw.bin", data);
    const auto lf = dir.SrecCat("fw.bin -binary -offset 0x4000", "lf.s");
    const auto crlf = dir.SrecCat("fw.bin -binary -offset 0x4000 -crlf", "crlf.s");
    ASSERT_EQ(testing::ReadText(lf).find('\r'), std::string::npos);
    ASSERT_NE(testing::ReadText(crlf).find("\r\n"), std::string::npos);
    const Loaded a = Load(lf);
    const Loaded b = Load(crlf);
    ASSERT_TRUE(a.result.loaded) << a.result.message;
    ASSERT_TRUE(b.result.loaded) << b.result.message;
    ASSERT_EQ(a.image.BlockCount(), 9u);  // the block at 0 and eight from 0x4000
    ASSERT_EQ(b.image.BlockCount(), 9u);
    for (std::size_t i = 1; i < 9; ++i) {
        EXPECT_EQ(a.image.blocks[i].address, 0x4000 + 128 * (i - 1));
        EXPECT_EQ(a.image.blocks[i].data, b.image.blocks[i].data);
    }
    EXPECT_EQ(Data(a.image.blocks[8]), Join(Slice(data, 896, 104), Fill(24)));
}

TEST(RomImageLoader, LastLineWithoutLineEndIsRead)
{
    std::istringstream in(Record(1, 0x10, 2, {1, 2, 3}) + "S9030000FC");
    RomImage image;
    ASSERT_TRUE(ReadRomImage(in, "x.s", image).loaded);
    EXPECT_EQ(image.blocks[0].data[0x12], 3);
}

TEST(RomImageLoader, ImageOfExactly4096BlocksIsTakenOneMoreIsRefused)
{
    ScratchDir dir;
    // 4096 blocks including the block at 0: the data ends one byte short of
    // the last boundary, so no further block starts.
    const Loaded fits = Load(dir.SrecCat("-generate 0 0x7FFFF -constant 0x11", "fits.s"));
    ASSERT_TRUE(fits.result.loaded) << fits.result.message;
    EXPECT_EQ(fits.image.BlockCount(), 4096u);
    EXPECT_EQ(fits.image.blocks.back().data[127], 0xFF);

    const auto over = dir.SrecCat("-generate 0 0x80000 -constant 0x11", "over.s");
    const Loaded refused = Load(over);
    EXPECT_FALSE(refused.result.loaded);
    EXPECT_TRUE(refused.image.blocks.empty());
    EXPECT_EQ(refused.result.message.rfind("Bad File ... " + over + ":", 0), 0u) << refused.result.message;
    EXPECT_NE(refused.result.message.find("over 4096 blocks"), std::string::npos);
}

TEST(RomImageLoader, RefusesBadFilesNamingTheFileAndTheLine)
{
    const std::string good1 = Record(1, 0x0000, 2, {0x10, 0x20, 0x30, 0x40});
    const std::string good2 = Record(1, 0x0004, 2, {0x50, 0x60});
    const std::string end = "S9030000FC\r\n";
    std::string badChecksum = good2;
    badChecksum[badChecksum.size() - 3] ^= 1;
    std::string notHex = good2;
    notHex[9] = 'G';
    std::string shortLine = good2;
    shortLine.erase(8, 2);

    const struct {
        const char* name;
        std::string content;
        std::string where;
    } cases[] = {
        {"checksum", good1 + badChecksum + end, ":2: checksum does not match"},
        {"not hex", good1 + notHex + end, ":2: not a hex digit"},
        {"length", good1 + shortLine + end, ":2: length does not match the byte count"},
        {"backwards", good2 + good1 + end, ":2: address goes backwards"},
        {"not a record", good1 + "hello\r\n" + end, ":2: not an S-record"},
        {"short S1", good1 + "S10200FD\r\n" + end, ":2: byte count too small for the address"},
        {"no data", "S0030000FC\r\n" + end, ":2: no data records"},
        {"empty", "", ": no data records"},
        {"long line", good1 + std::string(2000, '0') + "\r\n", ":2: line too long"},
        {"bad end record", good1 + "S9030000FD\r\n", ":2: checksum does not match"},
    };
    ScratchDir dir;
    for (const auto& c : cases) {
        const auto path = dir.Write("bad.s", c.content);
        const Loaded loaded = Load(path);
        EXPECT_FALSE(loaded.result.loaded) << c.name;
        EXPECT_TRUE(loaded.image.blocks.empty()) << c.name;
        EXPECT_EQ(loaded.result.message, "Bad File ... " + path + c.where) << c.name;
    }
}

// A file cut after any whole record, as an interrupted copy leaves it, has
// no end record left and is refused; so is a count that does not match.
TEST(RomImageLoader, ImageWithoutItsEndRecordIsRefused)
{
    ScratchDir dir;
    dir.Write("fw.bin", Pattern(1000));
    for (const char* options : {"", "-execution-start-address 0x100 -disable=data-count"}) {
        SCOPED_TRACE(options);
        const auto whole = dir.SrecCat(std::string("fw.bin -binary -offset 0x100 ") + options, "whole.s");
        ASSERT_TRUE(Load(whole).result.loaded) << Load(whole).result.message;
        const std::string text = testing::ReadText(whole);
        for (std::size_t end = text.find('\n'); end + 1 < text.size(); end = text.find('\n', end + 1)) {
            const auto cut = dir.Write("cut.s", text.substr(0, end + 1));
            const Loaded loaded = Load(cut);
            EXPECT_FALSE(loaded.result.loaded) << end;
            EXPECT_TRUE(loaded.image.blocks.empty());
            EXPECT_EQ(loaded.result.message.rfind("Bad File ... " + cut + ":", 0), 0u) << loaded.result.message;
        }
    }
    const std::string data = Record(1, 0x10, 2, {1, 2}) + Record(1, 0x12, 2, {3});
    const struct {
        std::string content;
        bool loaded;
    } counts[] = {
        {data + Record(5, 2, 2, {}), true},
        {data + Record(6, 2, 3, {}), true},
        {data + Record(5, 1, 2, {}) + "S9030000FC\r\n", false},
        {data + Record(5, 3, 2, {}), false},
        {data + "S9030000FC\r\n", true},
        {data + "S804000000FB\r\n", true},
        {data + "S70500000000FA\r\n", true},
    };
    for (const auto& c : counts) {
        std::istringstream in(c.content);
        RomImage image;
        const RomLoadResult result = ReadRomImage(in, "x.s", image);
        EXPECT_EQ(result.loaded, c.loaded) << c.content << result.message;
    }
}

TEST(RomImageLoader, RecordsAfterTheEndRecordAreNotRead)
{
    std::istringstream in(Record(1, 0x10, 2, {1}) + "S9030000FC\r\n" + "garbage\r\n");
    RomImage image;
    EXPECT_TRUE(ReadRomImage(in, "x.s", image).loaded);
}

TEST(RomImageLoader, EmptyPathMissingFileAndFolderAreRefused)
{
    ScratchDir dir;
    const Loaded empty = Load("");
    EXPECT_FALSE(empty.result.loaded);
    EXPECT_EQ(empty.result.message, "");

    const auto missing = dir.File("none.s");
    EXPECT_EQ(Load(missing).result.message, "Not Found ... " + missing);
    const auto folder = dir.File("");
    EXPECT_EQ(Load(folder).result.message, "Not Found ... " + folder);
}

TEST(OpenFileRetry, KeepsTryingUntilTheFileCanBeOpened)
{
    ScratchDir dir;
    testing::FakeClock clock;
    const auto path = dir.File("late.s");
    int waits = 0;
    std::ifstream file = OpenFileRetry(path, clock, [&] {
        clock.Advance(100);
        if (++waits == 3)
            dir.Write("late.s", "S9030000FC\r\n");
    });
    EXPECT_TRUE(file.is_open());
    EXPECT_EQ(waits, 3);
}

TEST(OpenFileRetry, GivesUpAfterFiveSeconds)
{
    ScratchDir dir;
    testing::FakeClock clock;
    const std::uint32_t start = clock.now;
    std::ifstream file = OpenFileRetry(dir.File("never.s"), clock, [&] { clock.Advance(100); });
    EXPECT_FALSE(file.is_open());
    EXPECT_EQ(clock.now - start, 5000u);
}

}  // namespace
}  // namespace qmx5

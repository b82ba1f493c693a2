#include <gtest/gtest.h>

#include <string>

#include "link/display_text.h"
#include "link/line_cutter.h"

namespace qmx5 {
namespace {

// Feeds the bytes one at a time and collects the display texts of the lines.
std::vector<std::string> Cut(int delimiter, const std::string& bytes)
{
    LineCutter cutter;
    cutter.Reset(delimiter);
    std::vector<std::string> lines;
    for (const char c : bytes) {
        if (auto line = cutter.Feed(static_cast<std::uint8_t>(c), 0))
            lines.push_back(DisplayText(*line));
    }
    return lines;
}

TEST(LineCutter, DelimiterRules)
{
    struct Case { int delimiter; std::string bytes; std::vector<std::string> lines; };
    const Case cases[] = {
        {4, "ACK\r\n", {"ACK"}},
        {4, "\r\n", {" "}},
        {4, "A\nB\r\n", {"A 0Ah B"}},          // a lone LF stays in the line
        {4, "A\rB\r\n", {"A 0Dh B"}},
        {2, "ACK\r", {"ACK 0Dh"}},              // one-byte delimiters stay in the line
        {2, "ACK\r\n", {"ACK 0Dh"}},            // the LF starts the next (partial) line
        {3, "X\n", {"X 0Ah"}},
        {1, "Y\x03Z\x03", {"Y 03h", "Z 03h"}},
        {0, "A\r\nB\x03", {}},                   // no delimiter: only size and silence
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cut(c.delimiter, c.bytes), c.lines) << "delimiter " << c.delimiter;
}

TEST(LineCutter, LongLineIsCutAt4097BytesAndTheRestFlushedAfterSilence)
{
    LineCutter cutter;
    cutter.Reset(4);
    std::vector<std::size_t> sizes;
    for (int i = 0; i < 5000; ++i) {
        if (auto line = cutter.Feed('x', 10))
            sizes.push_back(line->size());
    }
    EXPECT_EQ(sizes, std::vector<std::size_t>{4097});
    EXPECT_FALSE(cutter.FlushIfSilent(110, 100));  // exactly RecvTout: not yet
    const auto rest = cutter.FlushIfSilent(111, 100);
    ASSERT_TRUE(rest);
    EXPECT_EQ(rest->size(), 903u);
    EXPECT_FALSE(cutter.FlushIfSilent(500, 100));
}

TEST(LineCutter, SilenceMeasuredFromTheLastByteAcrossClockWrap)
{
    LineCutter cutter;
    cutter.Reset(4);
    cutter.Feed('a', 0xFFFFFFF0u);
    EXPECT_FALSE(cutter.FlushIfSilent(0x00000010u, 100));  // 32 ms later
    EXPECT_TRUE(cutter.FlushIfSilent(0x00000060u, 100));   // 112 ms later
}

TEST(DisplayText, ControlBytesAndShiftJisPassThrough)
{
    const auto text = [](std::string s) { return DisplayText(std::vector<std::uint8_t>(s.begin(), s.end())); };
    EXPECT_EQ(text("ACK\r"), "ACK 0Dh");
    EXPECT_EQ(text(std::string("\x00\x1F\x7F", 3)), " 00h 1Fh 7Fh");
    EXPECT_EQ(text("\x02OK"), " 02h OK");
    EXPECT_EQ(text("\x96\xB3\x82\xB5"), "\x96\xB3\x82\xB5");
    EXPECT_EQ(text("\xFF\x80"), "\xFF\x80");
}

}  // namespace
}  // namespace qmx5

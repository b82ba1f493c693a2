// Reading as a stream: lines of any length and ending, the format found from
// the first lines with nothing of the file lost to the reader, and an import
// that keeps only the codes that find a row.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tool/code_import.h"
#include "exchange/code_sink.h"
#include "exchange/exchange_format.h"

namespace qmx5 {
namespace {

// Gathers what ForEachStreamLine hands over, one string per line, so the tests can compare a whole
// input at once.
std::vector<std::string> StreamLines(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> lines;
    ForEachStreamLine(in, [&](int number, std::string_view line) {
        // The check runs before the append, so the first line must be number 1 and each later one
        // must follow without a gap.
        EXPECT_EQ(number, static_cast<int>(lines.size()) + 1);
        // The view is copied into a string of its own, so the result doesn't depend on the
        // reader's storage.
        lines.emplace_back(line);
    });
    return lines;
}

TEST(StreamLines, EndInLfOrCrLfOrTheEndOfTheInput)
{
    // The blank line is kept as an empty string, and "c" counts though no line ending follows it.
    EXPECT_EQ(StreamLines("a\r\nb\n\nc"), (std::vector<std::string>{"a", "b", "", "c"}));
    // A final LF ends its line and starts no empty one after it.
    EXPECT_EQ(StreamLines("a\n"), (std::vector<std::string>{"a"}));
    EXPECT_TRUE(StreamLines("").empty());
    // Lines longer than the reader's chunk come whole, CR LF or not.
    const std::string longLine(10'000, 'x');
    EXPECT_EQ(StreamLines(longLine + "\r\n" + longLine + "y"),
              (std::vector<std::string>{longLine, longLine + "y"}));
    // 4095 characters and their LF make 4096, so the next line starts exactly on a power of two.
    EXPECT_EQ(StreamLines(std::string(4095, 'z') + "\n" + "next"),
              (std::vector<std::string>{std::string(4095, 'z'), "next"}));
}

TEST(StreamLines, AnOverlongLineIsCutAndTheNextLineFollows)
{
    // The 5000 characters over the limit are dropped up to the LF; they must not come out as a
    // line of their own.
    const std::vector<std::string> lines = StreamLines(std::string(kMaxLineLength + 5000, '7') + "\nafter\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), kMaxLineLength);
    EXPECT_EQ(lines[1], "after");
}

// A code of one burst pair sent once whose space is `units` units.
std::string ProntoLine(int index, int units)
{
    char words[64];
    // %04X pads the space to the four digits of a Pronto word: 0x40 becomes 0040.
    std::snprintf(words, sizeof words, "0000 006D 0001 0000 0015 %04X", units);
    return "code " + std::to_string(index) + ": " + words + "\n";
}

TEST(StreamFormat, IsFoundFromTheFirstLinesAndTheReaderSeesTheWholeFile)
{
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "# a comment before the first code\n";
    for (int i = 0; i < 5; ++i)
        text += ProntoLine(i, 0x40 + i);
    std::istringstream in(text);
    CollectingSink sink;
    ReadCodes(in, sink);
    const ImportedCodes read = sink.Take();
    ASSERT_TRUE(read.Errors.empty()) << read.Errors.front().Message;
    ASSERT_EQ(read.Codes.size(), 5u);
    EXPECT_EQ(read.Codes[0].Name, "code 0");
    EXPECT_EQ(read.Codes[0].Line, 3001);
    EXPECT_EQ(read.Codes[4].Line, 3005);

    std::string taken;
    std::istringstream lirc("\xEF\xBB\xBF# remote\nbegin remote\n  name x\n");
    EXPECT_EQ(DetectFormat(lirc, taken), ExchangeFormat::Lirc);
    // What detection took includes the byte order mark and ends with the line that settled the
    // format; "name x" is not in it.
    EXPECT_EQ(taken, "\xEF\xBB\xBF# remote\nbegin remote\n");
}

TEST(ImportSink, KeepsTheCodesThatFitCountsTheRestAndListsEveryRefusal)
{
    std::string text;
    // i = 7, 107 and 207 give lines to be refused, which leaves 297 good codes for 250 places.
    for (int i = 0; i < 300; ++i)
        text += i % 100 == 7 ? "bad " + std::to_string(i) + "\t0000 0001 0001 0000 0015 0040\n" : ProntoLine(i, 0x40);
    std::istringstream in(text);
    ExchangeReport report;
    ImportSink sink(250, report);
    sink.SetFile("many.txt");
    ReadCodes(in, sink);
    ASSERT_EQ(sink.Codes().size(), 250u);
    EXPECT_EQ(sink.Codes().front().File, "many.txt");
    // Codes 0 to 252 are 253 lines, less the three refused: 250, so code 252 takes the last place
    // and 297 - 250 = 47 are left out.
    EXPECT_EQ(sink.Codes().back().Code.Name, "code 252");
    EXPECT_EQ(report.LeftOut(), 47);
    ASSERT_EQ(report.Refused().size(), 3u);
    EXPECT_EQ(report.Refused()[2].Line, 208);
    EXPECT_EQ(report.Refused()[2].Name, "bad 207");
    EXPECT_FALSE(report.Writes(false));
    EXPECT_TRUE(report.Writes(true));
    const std::vector<std::string> lines = report.Lines();
    ASSERT_EQ(lines.size(), 4u);
    // Only the start of the reason is compared, leaving its further wording free.
    EXPECT_EQ(lines[0].substr(0, 23), "many.txt:8: bad 7: freq");
    EXPECT_EQ(lines[3], "47 codes more than the table's rows hold");
}

TEST(ExchangeReport, ListsABoundedNumberAndCountsTheRest)
{
    ExchangeReport report;
    // Five refusals past the limit: the list stops at kListed while the count goes on, and the
    // closing line gives the difference.
    for (int i = 0; i < ExchangeReport::kListed + 5; ++i)
        report.Refuse({"f", i + 1, 0, "", "why"});
    EXPECT_EQ(static_cast<int>(report.Refused().size()), ExchangeReport::kListed);
    EXPECT_EQ(report.RefusedCount(), ExchangeReport::kListed + 5);
    EXPECT_EQ(report.Lines().back(), "and 5 more refused codes");
    EXPECT_EQ(report.LinesJapanese().back(), "ほかに 5 件を取り込めません");
}

TEST(ExportNames, GetTheFormatsExtensionWhenTheyHaveNone)
{
    EXPECT_EQ(WithExtension("/tmp/codes", ExchangeFormat::Pronto), "/tmp/codes.txt");
    EXPECT_EQ(WithExtension("/tmp/codes", ExchangeFormat::Flipper), "/tmp/codes.ir");
    EXPECT_EQ(WithExtension("/tmp/tv", ExchangeFormat::Lirc), "/tmp/tv.lircd.conf");
    EXPECT_EQ(WithExtension("/tmp/tv.conf", ExchangeFormat::Lirc), "/tmp/tv.conf");
    // The dot in the directory a.b is not taken for an extension of the file name.
    EXPECT_EQ(WithExtension("/tmp/a.b/codes", ExchangeFormat::Flipper), "/tmp/a.b/codes.ir");
    // A leading dot belongs to the name, so .codes still counts as having no extension.
    EXPECT_EQ(WithExtension("/tmp/.codes", ExchangeFormat::Flipper), "/tmp/.codes.ir");
}

}  // namespace
}  // namespace qmx5

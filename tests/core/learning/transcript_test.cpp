// Transcripts: captures kept as the board sends them.
#include <gtest/gtest.h>

#include "learning/transcript.h"

#include <sstream>

namespace qmx5 {
namespace {

TEST(TranscriptTest, CapturesFollowOneAnotherAroundComments)
{
    const Transcript t = ParseTranscript(
        "# two presses\n"
        "\n"
        "[000],09000,013500   # leader\r\n"
        "[001],00560,001120\n"
        "Ave.  Freq:38.0kHz\n"
        "  # second\n"
        "[000],02400,003000\n"
        "Ave.  Freq:40.0 kHz  \n");
    EXPECT_TRUE(t.Errors.empty());
    ASSERT_EQ(t.Captures.size(), 2u);
    // FirstLine counts the lines of the text from 1, comments and blank lines included, so the
    // captures start at 3 and 7.
    EXPECT_EQ(t.Captures[0].FirstLine, 3);
    // The trailing comment, the blanks before it and the carriage return are cut off; the blank
    // inside "40.0 kHz" below stays.
    EXPECT_EQ(t.Captures[0].Lines,
              (std::vector<std::string>{"[000],09000,013500", "[001],00560,001120", "Ave.  Freq:38.0kHz"}));
    EXPECT_EQ(t.Captures[1].FirstLine, 7);
    EXPECT_EQ(t.Captures[1].Lines, (std::vector<std::string>{"[000],02400,003000", "Ave.  Freq:40.0 kHz"}));
}

TEST(TranscriptTest, AsAStreamEachGoodCaptureIsHandedOnInOrderAndNoneIsKept)
{
    const std::string text = "[000],09000,013500\n[001],00560,001120\nAve.  Freq:38.0kHz\n"
                             "[000],00560,001120\n[005],00560,001120\nAve.  Freq:38.0kHz\n"
                             "[000],02400,003000\nAve.  Freq:40.0kHz\n"
                             "[000],02400,003000\n";
    const Transcript kept = ParseTranscript(text);
    std::vector<TranscriptCapture> handed;
    std::istringstream in(text);
    // With a callback the good captures go to it one by one and Captures stays empty, so a long
    // stream need not be collected in the result.
    const Transcript streamed = ReadTranscript(in, [&](const TranscriptCapture& c) { handed.push_back(c); });
    EXPECT_TRUE(streamed.Captures.empty());
    ASSERT_EQ(handed.size(), kept.Captures.size());
    ASSERT_EQ(handed.size(), 2u);
    for (std::size_t i = 0; i < handed.size(); ++i) {
        EXPECT_EQ(handed[i].FirstLine, kept.Captures[i].FirstLine);
        EXPECT_EQ(handed[i].Lines, kept.Captures[i].Lines);
    }
    ASSERT_EQ(streamed.Errors.size(), 2u);
    for (std::size_t i = 0; i < streamed.Errors.size(); ++i) {
        EXPECT_EQ(streamed.Errors[i].Line, kept.Errors[i].Line);
        EXPECT_EQ(streamed.Errors[i].Message, kept.Errors[i].Message);
    }
}

TEST(TranscriptTest, ErrorsNameTheirLineAndDropTheirCapture)
{
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    // Each text breaks one rule. The line is that of the fault, counting blank lines; a missing
    // summary is reported at the last line, 2, with the capture's first line in the message.
    const Case cases[] = {
        {"[000],0560,001120\nAve.  Freq:38.0kHz\n", 1, "wave-data line not in the form [iii],hhhhh,wwwwww"},
        {"[000],00560,001120x\nAve.  Freq:38.0kHz\n", 1, "wave-data line not in the form [iii],hhhhh,wwwwww"},
        {"[000],00560,001120\n[002],00560,001120\nAve.  Freq:38.0kHz\n", 2, "pulse index 2 where 1 was expected"},
        {"[001],00560,001120\nAve.  Freq:38.0kHz\n", 1, "pulse index 1 where 0 was expected"},
        {"[512],00560,001120\nAve.  Freq:38.0kHz\n", 1, "pulse index above 511"},
        {"[000],00560,001120\nAve.  Freq:3x.0kHz\n", 2, "carrier is not a number in kHz"},
        {"\nAve.  Freq:38.0kHz\n", 2, "summary line without wave-data lines"},
        {"[000],00560,001120\nACK\nAve.  Freq:38.0kHz\n", 2, "neither a wave-data line nor a summary line"},
        {"[000],00560,001120\n[001],00560,001120\n", 2, "capture from line 1 has no summary line"},
    };
    for (const Case& c : cases) {
        const Transcript t = ParseTranscript(c.text);
        EXPECT_TRUE(t.Captures.empty()) << c.text;
        // One error only: the summary after the fault is passed over, so a bad first line does not
        // also report a summary without wave data.
        ASSERT_EQ(t.Errors.size(), 1u) << c.text;
        EXPECT_EQ(t.Errors[0].Line, c.line) << c.text;
        EXPECT_EQ(t.Errors[0].Message, c.message) << c.text;
    }
}

TEST(TranscriptTest, ABadCaptureDoesNotTakeItsNeighboursWithIt)
{
    const Transcript t = ParseTranscript(
        "[000],00560,001120\nAve.  Freq:38.0kHz\n"
        "[000],00560,001120\n[005],00560,001120\n[006],00560,001120\nAve.  Freq:38.0kHz\n"
        "[000],02400,003000\nAve.  Freq:40.0kHz\n");
    ASSERT_EQ(t.Errors.size(), 1u);  // one error per broken capture, not one per line after it
    EXPECT_EQ(t.Errors[0].Line, 4);
    ASSERT_EQ(t.Captures.size(), 2u);
    EXPECT_EQ(t.Captures[1].FirstLine, 7);
}

// A file of nothing but bad lines lists the first errors and counts the
// rest, and a capture broken early keeps none of its lines.
TEST(TranscriptTest, ManyErrorsListTheFirstAndCountTheRest)
{
    std::string text = "[000],00560,001120\n[002],00560,001120\n";
    for (int i = 0; i < 50; ++i)
        text += "[003],00560,001120\n";
    for (int i = 0; i < 100; ++i)
        text += "ACK\n";
    std::istringstream in(text);
    const Transcript t = ReadTranscript(in);
    ASSERT_EQ(t.Errors.size(), kTranscriptErrorsListed);
    EXPECT_EQ(t.Errors[0].Line, 2);
    EXPECT_EQ(t.Errors[1].Line, 53);
    EXPECT_EQ(t.Errors.back().Line, 52 + static_cast<int>(kTranscriptErrorsListed) - 1);
    EXPECT_EQ(t.ErrorsNotListed, 102 - kTranscriptErrorsListed);  // the first, the 100 lines and the missing summary
    EXPECT_TRUE(t.Captures.empty());
    const std::vector<std::string> lines = TranscriptErrorLines("bad.txt", t);
    ASSERT_EQ(lines.size(), kTranscriptErrorsListed + 1);
    EXPECT_EQ(lines[0], "bad.txt:2: pulse index 2 where 1 was expected");
    EXPECT_EQ(lines.back(), "bad.txt: " + std::to_string(102 - kTranscriptErrorsListed) + " more errors not listed");
}

TEST(TranscriptTest, AStreamReadsAsTheSameTextAndAnOverlongLineIsAnError)
{
    const std::string text = "[000],00560,001120\r\n[001],00560,001120\nAve.  Freq:38.0kHz\n" + std::string(100000, 'x')
                             + "\n[000],02400,003000\nAve.  Freq:40.0kHz";
    std::istringstream in(text);
    const Transcript streamed = ReadTranscript(in);
    const Transcript parsed = ParseTranscript(text);
    ASSERT_EQ(streamed.Captures.size(), 2u);
    ASSERT_EQ(parsed.Captures.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(streamed.Captures[i].Lines, parsed.Captures[i].Lines);
        EXPECT_EQ(streamed.Captures[i].FirstLine, parsed.Captures[i].FirstLine);
    }
    ASSERT_EQ(streamed.Errors.size(), 1u);
    EXPECT_EQ(streamed.Errors[0].Line, 4);
    EXPECT_EQ(parsed.Errors[0].Line, 4);
}

TEST(TranscriptTest, ErrorsAreFormattedWithFileAndLine)
{
    EXPECT_EQ(FormatTranscriptError("nec.txt", {12, "pulse index above 511"}), "nec.txt:12: pulse index above 511");
    EXPECT_EQ(FormatTranscriptError("gone.txt", {0, "cannot be read"}), "gone.txt: cannot be read");
    const Transcript missing = LoadTranscript("/nonexistent/transcript.txt");
    ASSERT_EQ(missing.Errors.size(), 1u);
    EXPECT_EQ(missing.Errors[0].Line, 0);
}

}  // namespace
}  // namespace qmx5

// Transcripts: captures kept as the board sends them.
#include <gtest/gtest.h>

#include "learning/transcript.h"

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
    EXPECT_EQ(t.Captures[0].FirstLine, 3);
    EXPECT_EQ(t.Captures[0].Lines,
              (std::vector<std::string>{"[000],09000,013500", "[001],00560,001120", "Ave.  Freq:38.0kHz"}));
    EXPECT_EQ(t.Captures[1].FirstLine, 7);
    EXPECT_EQ(t.Captures[1].Lines, (std::vector<std::string>{"[000],02400,003000", "Ave.  Freq:40.0 kHz"}));
}

TEST(TranscriptTest, ErrorsNameTheirLineAndDropTheirCapture)
{
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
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

// The captures the simulated board plays on "A".
#include <gtest/gtest.h>

#include "capture_player.h"

namespace qmx5::sim {
namespace {

const char* const kTwoCaptures =
    "[000],09000,013500\n[001],00560,001120\nAve.  Freq:38.0kHz\n"
    "[000],02400,003000\nAve.  Freq:40.0kHz\n";

TEST(CapturePlayerTest, CapturesComeInTurnRoundAndRound)
{
    CapturePlayer player;
    EXPECT_TRUE(player.AddTranscript(kTwoCaptures, "two.txt").empty());
    EXPECT_TRUE(player.AddTranscript("[000],00600,001200\nAve.  Freq:36.7kHz\n", "one.txt").empty());
    ASSERT_EQ(player.Size(), 3u);
    const std::vector<std::string> first{"[000],09000,013500", "[001],00560,001120", "Ave.  Freq:38.0kHz"};
    EXPECT_EQ(player.NextCapture(), first);
    EXPECT_EQ(player.NextCapture(), (std::vector<std::string>{"[000],02400,003000", "Ave.  Freq:40.0kHz"}));
    EXPECT_EQ(player.NextCapture().back(), "Ave.  Freq:36.7kHz");
    EXPECT_EQ(player.NextCapture(), first);
}

TEST(CapturePlayerTest, NothingLoadedPlaysNothing)
{
    CapturePlayer player;
    EXPECT_TRUE(player.NextCapture().empty());
}

TEST(CapturePlayerTest, BrokenCapturesAreReportedAndLeftOut)
{
    CapturePlayer player;
    const std::vector<std::string> errors =
        player.AddTranscript("[000],00560,001120\n[003],00560,001120\nAve.  Freq:38.0kHz\n"
                             "[000],00600,001200\nAve.  Freq:36.7kHz\n",
                             "bad.txt");
    EXPECT_EQ(errors, (std::vector<std::string>{"bad.txt:2: pulse index 3 where 1 was expected"}));
    ASSERT_EQ(player.Size(), 1u);
    EXPECT_EQ(player.NextCapture().front(), "[000],00600,001200");
}

TEST(CapturePlayerTest, LoadsTheShippedTranscripts)
{
    CapturePlayer player;
    for (const char* name : {"nec_repeats.txt", "sony12_three_frames.txt", "kaseikyo_single.txt"}) {
        const std::string path = std::string(QMX5_SOURCE_DIR "/data/transcripts/") + name;
        EXPECT_TRUE(player.LoadFile(path).empty()) << path;
    }
    EXPECT_EQ(player.Size(), 3u);
    EXPECT_EQ(player.NextCapture().size(), 75u);  // 74 pulses and the summary
    EXPECT_EQ(player.LoadFile("/nonexistent.txt"),
              (std::vector<std::string>{"/nonexistent.txt: cannot be read"}));
}

}  // namespace
}  // namespace qmx5::sim

// The transcripts under data/transcripts learned as the tool learns them,
// through the format recognition.
#include <gtest/gtest.h>

#include "core/learning/fake_learning_host.h"
#include "learning/transcript.h"

namespace qmx5::testing {
namespace {

struct Expected {
    const char* file;
    std::size_t pulses;
    const char* carry;
    const char* frames;
    int dataSize, repeat, repeatCount;
    const char* result;
};

class ShippedTranscriptTest : public ::testing::TestWithParam<Expected>, public LearningFixture {};

TEST_P(ShippedTranscriptTest, LearnsAsTheRemoteSentIt)
{
    const Expected& e = GetParam();
    const Transcript transcript = LoadTranscript(std::string(QMX5_SOURCE_DIR "/data/transcripts/") + e.file);
    ASSERT_TRUE(transcript.Errors.empty()) << FormatTranscriptError(e.file, transcript.Errors[0]);
    ASSERT_EQ(transcript.Captures.size(), 1u);
    const std::vector<std::string>& lines = transcript.Captures[0].Lines;
    ASSERT_EQ(lines.size(), e.pulses + 1);

    decoders.PCode = false;
    control.pnlAnalyzeClick();
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        control.AddWaveLine(lines[i]);
    control.AnalyzeSummaryLine(lines.back());

    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(table.Cell(ColCarry, 1), e.carry);
    EXPECT_EQ(table.Cell(ColFrames, 1), e.frames);
    EXPECT_EQ(table.Record(1).DataSize, e.dataSize);
    EXPECT_EQ(table.Record(1).Repeat, e.repeat);
    EXPECT_EQ(wave.RepeatCount, e.repeatCount);
    EXPECT_EQ(table.Cell(ColResult, 1), e.result);
    EXPECT_TRUE(document.Modified());
}

INSTANTIATE_TEST_SUITE_P(
    Data, ShippedTranscriptTest,
    ::testing::Values(
        // Six repeat codes decide while the button is still held.
        Expected{"nec_repeats.txt", 74, "38.0kHz", "3", 36, 34, 6, "Tm:TOSHIBA    d:40BF 12ED"},
        // Three frames are too few to decide: the summary takes them whole.
        Expected{"sony12_three_frames.txt", 39, "40.0kHz", "1", 39, 0, 0, "Tm:SONY12     d:01 15"},
        // The long silence after the single frame decides.
        Expected{"kaseikyo_single.txt", 50, "36.7kHz", "1", 50, 0, 1, "Tm:KASEIKYO   d:0220 8000 3DBD"}));

}  // namespace
}  // namespace qmx5::testing

// The standard protocol a learning found for its capture, kept from the
// summary line, is what an analysis of the slot afterwards finds: qmx5ctl
// decode prints the kept one instead of analysing every capture twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "learning/transcript.h"
#include "protocol/slot_protocol.h"
#include "tool/capture_learner.h"

namespace qmx5::testing {
namespace {

TEST(CaptureLearnerProtocol, IsTheAnalysisOfTheSlotForEveryShippedCapture)
{
    int captures = 0;
    int named = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(QMX5_SOURCE_DIR) + "/data/transcripts")) {
        if (entry.path().extension() != ".txt")
            continue;
        CaptureLearner learner;
        const Transcript read = LoadTranscript(entry.path().string(), [&](const TranscriptCapture& capture) {
            const int row = learner.Learn(capture);
            const std::string fresh = ProtocolText(AnalyzeSlot(learner.Slot(), learner.Table().Cell(ColCarry, row)));
            EXPECT_EQ(learner.Protocol(), fresh) << entry.path() << " line " << capture.FirstLine;
            ++captures;
            named += fresh != ProtocolText(std::nullopt);
        });
        EXPECT_TRUE(read.Errors.empty()) << entry.path();
    }
    EXPECT_GT(captures, 40);
    EXPECT_GT(named, 20);  // most shipped captures are of a standard protocol
}

}  // namespace
}  // namespace qmx5::testing

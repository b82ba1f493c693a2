#include "learning/capture_learner.h"

#include "learning/headless_host.h"
#include "learning/learning_control.h"
#include "shell/settings.h"

namespace qmx5 {

struct CaptureLearner::Session {
    Session(const DecoderControls& decoderControls, bool expertMode) : decoders(decoderControls)
    {
        settings.Port.PortOpen = true;
        controls.ExpertMode = expertMode;
    }

    WaveBuffer wave;
    LearnTable table;
    Settings settings;
    DecoderControls decoders;
    LearningControls controls;
    HeadlessLearningHost host;
    LearningControl learning{wave, table, settings, decoders, controls, host};
};

CaptureLearner::CaptureLearner(const DecoderControls& decoders, bool expertMode)
    : session_(std::make_unique<Session>(decoders, expertMode))
{
    session_->learning.pnlAnalyzeClick();
}

CaptureLearner::~CaptureLearner() = default;

int CaptureLearner::Learn(const TranscriptCapture& capture)
{
    Session& s = *session_;
    s.host.log.clear();
    s.learning.OnAnalyzeMode();
    // The summary stores into the row that is current while the capture
    // arrives.
    const int row = s.table.Row();
    for (const std::string& line : capture.Lines) {
        if (line.starts_with("["))
            s.learning.AddWaveLine(line);
        else
            s.learning.AnalyzeSummaryLine(line);
    }
    s.learning.OnTransMode();
    return row;
}

void CaptureLearner::ClearWave()
{
    session_->wave = WaveBuffer{};
}

const LearnTable& CaptureLearner::Table() const
{
    return session_->table;
}

const WaveSlot& CaptureLearner::Slot() const
{
    const WaveBuffer& wave = session_->wave;
    return wave.Slots[wave.CurrentSlot < 2 ? wave.CurrentSlot : 0];
}

const std::vector<std::string>& CaptureLearner::Log() const
{
    return session_->host.log;
}

}  // namespace qmx5

#include "tool/capture_learner.h"

#include "link/clock.h"
#include "tool/headless_view.h"
#include "tool/tool.h"

namespace qmx5 {

// The tool itself, with a view that shows nothing and a board that is
// always there.
struct CaptureLearner::Session {
    Session(const DecoderControls& decoderControls, bool expertMode)
    {
        // The port that is always there opens as any port does.
        tool.OpenPort();
        tool.UseDecoderControls(decoderControls);
        tool.SetExpertMode(expertMode);
        // No window lists the pulses: their text would be made for no one.
        tool.ListPulses(false);
    }

    HeadlessView host;
    NullPort port;
    SteadyClock clock;
    Tool tool{host, port, clock};
};

CaptureLearner::CaptureLearner(const DecoderControls& decoders, bool expertMode)
    : session_(std::make_unique<Session>(decoders, expertMode))
{
    session_->tool.pnlAnalyzeClick();
}

CaptureLearner::~CaptureLearner() = default;

int CaptureLearner::Learn(const TranscriptCapture& capture)
{
    Session& s = *session_;
    s.tool.ClearLog();
    // The board's lines of one learning, routed as received.
    s.tool.HandleLine("Analyze Mode");
    // The summary stores into the row that is current while the capture
    // arrives.
    const int row = s.tool.Table().Row();
    for (const std::string& line : capture.Lines)
        s.tool.HandleLine(line);
    s.tool.HandleLine("Trans Mode");
    return row;
}

void CaptureLearner::SetRanges(int highPercent, int widthPercent)
{
    session_->tool.SetBoxText(Tool::TextBox::Hrange, std::to_string(highPercent));
    session_->tool.SetBoxText(Tool::TextBox::Wrange, std::to_string(widthPercent));
}

void CaptureLearner::ClearWave()
{
    session_->tool.ForgetWave();
}

const LearnTable& CaptureLearner::Table() const
{
    return session_->tool.Table();
}

const WaveSlot& CaptureLearner::Slot() const
{
    const WaveBuffer& wave = session_->tool.Wave();
    return wave.Slots[wave.CurrentSlot < 2 ? wave.CurrentSlot : 0];
}

const std::string& CaptureLearner::Protocol() const
{
    const WaveBuffer& wave = session_->tool.Wave();
    return session_->tool.SlotProtocol(wave.CurrentSlot < 2 ? wave.CurrentSlot : 0);
}

const std::vector<std::string>& CaptureLearner::Log() const
{
    return session_->tool.LogModel().Lines();
}

}  // namespace qmx5

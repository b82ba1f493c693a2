// The wave intake: one pulse per wave-data line into the current slot.
#include "learning/learning_control.h"
#include "learning/pattern_grouping.h"
#include "learning/used_values.h"
#include "learning/wave_line.h"

namespace qmx5 {

void LearningControl::AddWaveLine(const std::string& line)
{
    controls_.WaveReceived = true;
    if (wave_.DataEnd != 0)
        return;
    const WaveLine pulse = ParseWaveLine(line);
    if (pulse.Index < 0 || pulse.Index >= kSlotPulses)
        return;
    if (pulse.Index == 0)
        StartCapture();
    else if (wave_.CurrentSlot >= 2)
        return;

    const int s = wave_.CurrentSlot;
    const int a = pulse.Index;
    WaveSlot& slot = wave_.Slots[s];
    slot.Pulses[a] = {pulse.High, pulse.Width};
    slot.LastIndex = a;
    wave_.WidthSum += pulse.Width;

    slot.Symbols[a] = GroupPulse(wave_, s, slot.Pulses[a], {settings_.HighRange, settings_.WidthRange});
    slot.Symbols[a + 1] = 0;

    if (settings_.LearnTime < wave_.WidthSum && wave_.DataEnd == 0)
        JudgeLearning();

    view_.DrawWaveSlot(s, a);
    if (grid_)
        grid_->ShowPulseInGrid(s, a);
    view_.SetProgress(a + 1);
}

void LearningControl::StartCapture()
{
    if (controls_.ckCursor)
        ++wave_.CurrentSlot;
    if (wave_.CurrentSlot >= 2)
        wave_.CurrentSlot = 0;
    const int s = wave_.CurrentSlot;
    noticePending_ = false;
    ClearWaveGrid(SlotLane(s));
    // The decoders read the slot by symbol, past the end of a short capture:
    // what an earlier, longer capture left there must not be read with it.
    wave_.Slots[s].Pulses.fill(Pulse{});
    wave_.Slots[s].Symbols.fill(0);
    protocols_[s].clear();
    protocolLogLines_[s].clear();
    if (grid_)
        grid_->SetProtocol(s, "");

    const CaptureValues used = CaptureValuesFrom(controls_);
    settings_.HighRange = used.HighRange;
    settings_.WidthRange = used.WidthRange;
    settings_.LearnTime = used.LearnTime;
    view_.UsedValuesChanged();

    ResetPatterns(wave_, s);
    wave_.WidthSum = 0;
    view_.ShowProgress();
}

void LearningControl::ClearWaveGrid(LaneId which)
{
    if (grid_)
        grid_->ClearWaveGrid(which);
    for (int s = 0; s < 2; ++s) {
        if (which == kBothLanes || which == s)
            wave_.Slots[s].LastIndex = 0;
    }
}

}  // namespace qmx5

// The wave intake: one pulse per wave-data line into the current slot.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "learning/learning_control.h"
#include "learning/pattern_grouping.h"
#include "learning/text_number.h"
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

    host_.DrawWaveSlot(s, a);
    host_.ShowPulseInGrid(s, a);
    host_.SetProgress(a + 1);
}

void LearningControl::StartCapture()
{
    if (controls_.ckCursor)
        ++wave_.CurrentSlot;
    if (wave_.CurrentSlot >= 2)
        wave_.CurrentSlot = 0;
    const int s = wave_.CurrentSlot;
    ClearWaveGrid(s);
    // The decoders read the slot by symbol, past the end of a short capture:
    // what an earlier, longer capture left there must not be read with it.
    wave_.Slots[s].Pulses.fill(Pulse{});
    wave_.Slots[s].Symbols.fill(0);

    settings_.HighRange = ParseInt(controls_.edtHrange).value_or(10);
    settings_.WidthRange = ParseInt(controls_.edtWrange).value_or(10);
    // Milliseconds typed by the user; a value too large for the microsecond
    // field saturates instead of wrapping.
    const std::int64_t learnTime = std::int64_t{ParseInt(controls_.edtLtime).value_or(500)} * 1000;
    settings_.LearnTime = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        learnTime, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));

    ResetPatterns(wave_, s);
    wave_.WidthSum = 0;
    host_.ShowProgress();
}

void LearningControl::ClearWaveGrid(int which)
{
    host_.ClearWaveGrid(which);
    for (int s = 0; s < 2; ++s) {
        if (which >= 2 || which == s)
            wave_.Slots[s].LastIndex = 0;
    }
}

}  // namespace qmx5

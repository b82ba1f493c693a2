// The learning judgement: when a capture holds a complete code, and the
// report of the outcome.
#include "learning/learning_control.h"
#include "learning/repeat_search.h"
#include "shell/messages.h"

namespace qmx5 {
namespace {

// Repetitions that make a repeating part trustworthy.
constexpr std::int32_t kEnoughRepeats = 6;

}  // namespace

void LearningControl::JudgeLearning()
{
    const int s = wave_.CurrentSlot;
    if (s < 0 || s > 1)
        return;
    const WaveSlot& slot = wave_.Slots[s];
    const std::int32_t n = slot.LastIndex;
    const RepeatSearch found = repeatFinder_.Find(slot.Symbols, n);

    if (found.Count >= kEnoughRepeats) {
        // One symbol over and over (a continuous burst) is no code.
        if (found.Period == 1)
            return;
        wave_.RepeatStart = found.Start;
        wave_.DataEnd = found.Start + found.Period;
        wave_.RepeatCount = found.Count;
    } else {
        // Without enough repetitions only a long gap after the last pulse
        // says the signal has ended: the whole capture is one frame.
        if (slot.Pulses[n].Width < settings_.LearnTime)
            return;
        wave_.RepeatStart = 0;
        wave_.DataEnd = n + 1;
        wave_.RepeatCount = 1;
    }
    // The result is stored before anything is shown: lines that arrive while
    // a dialog is open then find the intake closed. No further pulse counts,
    // so the progress bar goes with it.
    view_.HideProgress();
    ReportJudgement();
}

void LearningControl::ReportJudgement()
{
    if (wave_.Slots[wave_.CurrentSlot].PatternCount > kPatterns) {
        view_.MessageBox(kLearnFailedText, kWarningCaption, MsgIcon::Error, MsgButtons::Ok);
        return;
    }
    if (settings_.LearnTime > wave_.WidthSum) {
        view_.MessageBox(LearnUnreliableText(settings_.LearnTime / 1000), kWarningCaption, MsgIcon::Error,
                         MsgButtons::Ok);
        return;
    }
    ShowLearnState(false);
    view_.PlaySound(Sound::Chimes);
    // The notice waits for the summary line: it says the learning is done
    // only once the row shows the code.
    noticePending_ = controls_.ckLearningMsg;
}

void LearningControl::ShowPendingNotice()
{
    if (!noticePending_)
        return;
    noticePending_ = false;
    const bool dispOff = view_.ShowNotice(kConfirmCaption, kLearnDoneText);
    controls_.ckLearningMsg = !dispOff;
    // Turned off for good: this learning goes on as one without the notice.
    if (dispOff && !controls_.ckCodeCheck)
        ShowLearnState(true);
}

}  // namespace qmx5

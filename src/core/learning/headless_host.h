#pragma once
// The learning without a screen: the board is always there, a message is
// acknowledged and a question declined, the notice is never ticked off, and
// only the receive log is kept. qmx5ctl decode runs the learning against it.
#include <string>
#include <vector>

#include "learning/learning_host.h"

namespace qmx5 {

class HeadlessLearningHost : public LearningHost {
public:
    std::vector<std::string> log;

    void SendCommand(const std::string&) override {}
    MsgAnswer MessageBox(const std::string&, const std::string&, MsgIcon, MsgButtons buttons) override
    {
        return DeclinedAnswer(buttons);
    }
    void PlaySound(Sound) override {}
    bool ShowNotice(const std::string&, const std::string&) override { return false; }
    void SetStatusPanel(int, const std::string&) override {}
    void AppendLog(const std::string& line) override { log.push_back(line); }
    void ClearLog() override { log.clear(); }
    void ShowLearnState(bool) override {}
    void ShowProgress() override {}
    void SetProgress(int) override {}
    void HideProgress() override {}
    void DrawWaveSlot(int, int) override {}
    void ClearWaveLanes(int) override {}
    void DrawLaneCaption(int, const std::string&) override {}
    void DrawSampleGrid(int) override {}
    void ShowPulseInGrid(int, int) override {}
    void ClearWaveGrid(int) override {}
    void SetLogicCell(int, int, const std::string&) override {}
    void SetCopyCaption(const std::string&) override {}
};

}  // namespace qmx5

#pragma once
// The view of the qmx5ctl commands: messages become lines on the error
// stream. A question is declined without a word, since nobody is there to
// answer it: the command says what came of it.
#include <cstdint>
#include <map>
#include <ostream>
#include <string>

#include "tool/headless_view.h"

namespace qmx5::ctl {

class ConsoleView : public HeadlessView {
public:
    explicit ConsoleView(std::ostream& err) : err_(err) {}
    MsgAnswer MessageBox(const std::string& text, const std::string& caption, MsgIcon icon, MsgButtons buttons) override
    {
        if (buttons == MsgButtons::Ok)
            err_ << caption << ": " << text << '\n';
        return HeadlessView::MessageBox(text, caption, icon, buttons);
    }
    // The tool's timers, for a command's loop to wait on.
    void StartTimer(ToolTimer timer, std::uint32_t ms) override { timers_[timer] = ms; }
    void StopTimer(ToolTimer timer) override { timers_.erase(timer); }
    // The wait the tool last asked for `timer`, or `idle` when it is off.
    std::uint32_t TimerMs(ToolTimer timer, std::uint32_t idle) const
    {
        const auto it = timers_.find(timer);
        return it == timers_.end() ? idle : it->second;
    }

private:
    std::ostream& err_;
    std::map<ToolTimer, std::uint32_t> timers_;
};

}  // namespace qmx5::ctl

#pragma once
// The view of the qmx5ctl commands: message boxes become lines on the error
// stream; a question is declined, since nobody is there to answer it.
#include <ostream>
#include <string>

#include "shell/view.h"

namespace qmx5::ctl {

class ConsoleView final : public View {
public:
    explicit ConsoleView(std::ostream& err) : err_(err) {}
    MsgAnswer MessageBox(const std::string& text, const std::string& caption, MsgIcon, MsgButtons buttons) override
    {
        err_ << caption << ": " << text << '\n';
        return DeclinedAnswer(buttons);
    }
    void SetStatusPanel(int, const std::string&) override {}
    std::string StatusPanel(int) const override { return {}; }
    void AppendLog(const std::string&) override {}
    void ClearLog() override {}
    int LogLineCount() const override { return 0; }
    void PlaySound(Sound) override {}

private:
    std::ostream& err_;
};

}  // namespace qmx5::ctl

#pragma once
// The view of the qmx5ctl commands: messages become lines on the error
// stream. A question is declined without a word, since nobody is there to
// answer it: the command says what came of it.
#include <ostream>
#include <string>

#include "tool/headless_view.h"

namespace qmx5::ctl {

class ConsoleView final : public HeadlessView {
public:
    explicit ConsoleView(std::ostream& err) : err_(err) {}
    MsgAnswer MessageBox(const std::string& text, const std::string& caption, MsgIcon icon, MsgButtons buttons) override
    {
        if (buttons == MsgButtons::Ok)
            err_ << caption << ": " << text << '\n';
        return HeadlessView::MessageBox(text, caption, icon, buttons);
    }

private:
    std::ostream& err_;
};

}  // namespace qmx5::ctl

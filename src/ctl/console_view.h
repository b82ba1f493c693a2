#pragma once
// The view of the qmx5ctl commands: message boxes become lines on the error
// stream; a question is declined, since nobody is there to answer it.
#include <ostream>
#include <string>

#include "tool/headless_view.h"

namespace qmx5::ctl {

class ConsoleView final : public HeadlessView {
public:
    explicit ConsoleView(std::ostream& err) : err_(err) {}
    MsgAnswer MessageBox(const std::string& text, const std::string& caption, MsgIcon icon, MsgButtons buttons) override
    {
        err_ << caption << ": " << text << '\n';
        return HeadlessView::MessageBox(text, caption, icon, buttons);
    }

private:
    std::ostream& err_;
};

}  // namespace qmx5::ctl

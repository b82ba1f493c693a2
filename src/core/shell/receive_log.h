#pragma once
// The receive log: the lines the main window's log box shows, held here so
// that its size rule reads the lines themselves and not a widget. Each change
// is told to the view, which draws what it is told.
#include <string>
#include <vector>

#include "shell/view.h"

namespace qmx5 {

class ReceiveLog {
public:
    // More lines than this, and the next logged line starts the log anew.
    static constexpr int kMaxLines = 1000;

    // `view`, when given, is told every change; it must outlive the log.
    explicit ReceiveLog(LogView* view = nullptr) : view_(view) {}

    // A line as the receive path logs it: a log holding more than kMaxLines
    // lines is emptied first.
    void Log(const std::string& line);
    // A line added whatever the log holds, so that a learned code's summary
    // or an opened table's entries are shown whole.
    void Append(const std::string& line);
    // Empties the log; the view is told only when there was something to
    // empty.
    void Clear();

    const std::vector<std::string>& Lines() const { return lines_; }
    int LineCount() const { return static_cast<int>(lines_.size()); }

private:
    LogView* view_;
    std::vector<std::string> lines_;
};

}  // namespace qmx5

#pragma once
// Routes each received line by its beginning to the part that handles it;
// everything not taken goes to the receive log.
#include <functional>
#include <string>

#include "shell/receive_log.h"

namespace qmx5 {

// The handlers of the routes. Unset hooks are skipped.
struct DispatchHooks {
    std::function<void(const std::string&)> addWaveLine;         // "["
    std::function<void(const std::string&)> analyzeSummaryLine;  // "Ave."
    std::function<void(const std::string&)> storeRfIdResult;     // "Tm:KORVEX-RF"
    std::function<void()> transMode;                             // "Trans Mode"
    std::function<void()> analyzeMode;                           // "Analyze Mode"
    std::function<bool()> tableWriteVisible;                     // TfrmTws shown
    std::function<void(int)> moveTableCursor;                    // "Twl:nnn", rows 1..249
    std::function<void(const std::string&)> lineLogged;          // a line from the board that went to the log, after logging
    std::function<void()> ackReceived;                           // AckFlag was set
};

class Dispatcher {
public:
    Dispatcher(ReceiveLog& log, DispatchHooks hooks) : log_(log), hooks_(std::move(hooks)) {}

    // `text` is the display text of the line (device bytes, CP932).
    void DispatchLine(const std::string& text);
    // Logs a line as a received one is logged: by the log's size rule.
    void Log(const std::string& utf8Line) { log_.Log(utf8Line); }

    bool AckFlag() const { return ackFlag_; }
    void SetAckFlag(bool on) { ackFlag_ = on; }

    DispatchHooks& Hooks() { return hooks_; }

private:
    ReceiveLog& log_;
    DispatchHooks hooks_;
    bool ackFlag_ = false;
};

}  // namespace qmx5

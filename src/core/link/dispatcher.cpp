#include "link/dispatcher.h"

#include "base/text_number.h"
#include "base/sjis.h"

namespace qmx5 {
namespace {

bool StartsWith(const std::string& text, std::string_view prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

template <typename F, typename... A>
void Call(const F& hook, A&&... args)
{
    if (hook)
        hook(std::forward<A>(args)...);
}

bool Ask(const std::function<bool()>& hook)
{
    return hook && hook();
}

// Characters 5 to 7 of a "Twl:" line (fewer in a shorter line) read as an
// integer (leading blanks and a sign allowed); 0 when they are not one.
int TwlRow(const std::string& text)
{
    return ParseIntOr(std::string_view(text).substr(4, 3), 0);
}

}  // namespace

void Dispatcher::DispatchLine(const std::string& text)
{
    if (StartsWith(text, "[")) {
        Call(hooks_.addWaveLine, text);
        return;
    }
    if (StartsWith(text, "Ave.")) {
        Call(hooks_.analyzeSummaryLine, Cp932ToUtf8(text));
        return;
    }
    if (StartsWith(text, "Tm:KORVEX-RF")) {
        Call(hooks_.storeRfIdResult, Cp932ToUtf8(text));
        return;
    }
    if (text == "Trans Mode") {
        Call(hooks_.transMode);
        return;
    }
    if (text == "Analyze Mode") {
        Call(hooks_.analyzeMode);
        return;
    }
    if (text == "ACK") {
        ackFlag_ = true;
        Call(hooks_.ackReceived);
        return;
    }
    if (StartsWith(text, "Q-MX5")) {
        ackFlag_ = true;
        Call(hooks_.ackReceived);
    }
    if (StartsWith(text, "Twl:") && !Ask(hooks_.tableWriteVisible)) {
        const int row = TwlRow(text);
        if (row >= 1 && row <= 249)
            Call(hooks_.moveTableCursor, row);
    }
    const std::string line = Cp932ToUtf8(text);
    Log(line);
    Call(hooks_.lineLogged, line);
}

}  // namespace qmx5

/*
 * Feeds single received lines to a Dispatcher and checks three results: which hook ran, whether
 * the line reached the log, and whether the acknowledge flag was set. The hooks come from a
 * Recorder that turns each call into a string, so routes can be compared as plain lists. Other
 * tests pass no hooks at all and look only at the ReceiveLog, which the dispatcher fills and
 * empties itself.
 */
#include <gtest/gtest.h>

#include "core/fakes.h"
#include "link/dispatcher.h"

namespace qmx5 {
namespace {

using testing::RecordingView;

struct Recorder {
    std::vector<std::string> calls;
    bool tableWriteVisible = false;

    // The hooks capture this, so the Recorder must outlive the Dispatcher and must not be moved.
    // tableWriteVisible is read when the hook is called, not when the hooks are built.
    DispatchHooks Hooks()
    {
        DispatchHooks h;
        h.addWaveLine = [this](const std::string& t) { calls.push_back("wave " + t); };
        h.analyzeSummaryLine = [this](const std::string& t) { calls.push_back("summary " + t); };
        h.storeRfIdResult = [this](const std::string& t) { calls.push_back("rfid " + t); };
        h.transMode = [this] { calls.push_back("trans mode"); };
        h.analyzeMode = [this] { calls.push_back("analyze mode"); };
        h.tableWriteVisible = [this] { return tableWriteVisible; };
        h.moveTableCursor = [this](int row) { calls.push_back("row " + std::to_string(row)); };
        return h;
    }
};

TEST(Dispatcher, RoutesAndWhatIsLogged)
{
    // Logging and the flag are independent: "ACK" sets the flag without a log entry, the version
    // reply does both. "Twl:" lines are logged whether or not they move the cursor. Rows 1 to 249
    // are accepted, so "Twl:-12" reads as a number but moves nothing.
    struct Case { std::string line; std::vector<std::string> calls; bool logged; bool ack; };
    const Case cases[] = {
        {"[000],00560,001120", {"wave [000],00560,001120"}, false, false},
        {"Ave. Freq:38.0kHz", {"summary Ave. Freq:38.0kHz"}, false, false},
        {"Tm:KORVEX-RF 0123", {"rfid Tm:KORVEX-RF 0123"}, false, false},
        {"Analyze Mode", {"analyze mode"}, false, false},
        {"Trans Mode", {"trans mode"}, false, false},
        {"ACK", {}, false, true},
        {"ACK 0Dh", {}, true, false},           // whole-text routes need the exact text
        {"ack", {}, true, false},
        {"Analyze Mode 0Dh", {}, true, false},
        {"Q-MX5 Ver1.00", {}, true, true},      // version reply: flag and log
        {"q-mx5", {}, true, false},
        {"Twl:012 xx", {"row 12"}, true, false},
        {"Twl:249", {"row 249"}, true, false},
        {"Twl:250", {}, true, false},
        {"Twl:000", {}, true, false},
        {"Twl:1a2", {}, true, false},
        {"Twl:", {}, true, false},
        {"Twl:12", {"row 12"}, true, false},
        {"Twl:7", {"row 7"}, true, false},
        {"Twl:1x", {}, true, false},
        // Characters 5 to 7 read as an integer: leading blanks and a sign count.
        {"Twl: 12", {"row 12"}, true, false},
        {"Twl:  7", {"row 7"}, true, false},
        {"Twl:+12", {"row 12"}, true, false},
        {"Twl:-12", {}, true, false},
        {"Twl:12 ", {}, true, false},
        {"Twl:   ", {}, true, false},
        {"Hello", {}, true, false},
    };
    for (const Case& c : cases) {
        // A new log and dispatcher for every line keep an acknowledge flag or log entry from
        // carrying over into the next case.
        ReceiveLog log;
        Recorder rec;
        Dispatcher dispatcher(log, rec.Hooks());
        dispatcher.DispatchLine(c.line);
        EXPECT_EQ(rec.calls, c.calls) << c.line;
        EXPECT_EQ(log.LineCount() != 0, c.logged) << c.line;
        EXPECT_EQ(dispatcher.AckFlag(), c.ack) << c.line;
    }
}

TEST(Dispatcher, TwlDoesNotMoveTheCursorWhileTheTableWriteDialogIsShown)
{
    ReceiveLog log;
    Recorder rec;
    rec.tableWriteVisible = true;
    Dispatcher dispatcher(log, rec.Hooks());
    dispatcher.DispatchLine("Twl:012");
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"Twl:012"});
}

// The size rule counts the log's own lines: a dispatcher with no view at all
// applies it.
TEST(Dispatcher, LogIsEmptiedWhenItHoldsMoreThan1000LinesWithNoViewToCount)
{
    ReceiveLog log;
    Dispatcher dispatcher(log, {});
    for (int i = 0; i < 1001; ++i)
        dispatcher.DispatchLine("line " + std::to_string(i));
    EXPECT_EQ(log.LineCount(), 1001);
    EXPECT_EQ(log.Lines().front(), "line 0");
    dispatcher.DispatchLine("next");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"next"});
}

TEST(Dispatcher, ShiftJisLineIsLoggedAsText)
{
    ReceiveLog log;
    Dispatcher dispatcher(log, {});
    // Two bytes make one character here. The conversion takes place inside DispatchLine, so
    // callers pass the bytes as received.
    dispatcher.DispatchLine("\x8A\x77\x8F\x4B");  // "学習"
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"学習"});
}

}  // namespace
}  // namespace qmx5

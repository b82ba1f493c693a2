#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/receive_log.h"

namespace qmx5 {
namespace {

// A log box that records each change it is told, in order, and draws the
// lines as it is told them.
class EventLogView : public LogView {
public:
    void LogLineAppended(const std::string& line) override
    {
        events.push_back("+" + line);
        shown.push_back(line);
    }
    void LogCleared() override
    {
        events.push_back("clear");
        shown.clear();
    }
    std::vector<std::string> events;
    std::vector<std::string> shown;
};

std::string Numbered(int i)
{
    return "line " + std::to_string(i);
}

// Fills `log` with `count` lines that do not count against the size rule.
void Fill(ReceiveLog& log, int count)
{
    for (int i = 0; i < count; ++i)
        log.Append(Numbered(i));
}

// The limit is restated here, not read from the class: 1000 lines may be
// held and one more added, and the line after that starts the log anew.
TEST(ReceiveLog, TheLineAfterMoreThan1000StartsTheLogAnew)
{
    struct Case {
        int held;
        std::vector<std::string> events;  // what the view is told of the one logged line
        int after;
    };
    const Case cases[] = {
        {0, {"+new"}, 1},
        {999, {"+new"}, 1000},
        {1000, {"+new"}, 1001},
        {1001, {"clear", "+new"}, 1},
        {1005, {"clear", "+new"}, 1},
    };
    for (const Case& c : cases) {
        EventLogView view;
        ReceiveLog log(&view);
        Fill(log, c.held);
        view.events.clear();
        log.Log("new");
        EXPECT_EQ(view.events, c.events) << c.held;
        EXPECT_EQ(log.LineCount(), c.after) << c.held;
        EXPECT_EQ(log.Lines().back(), "new") << c.held;
        EXPECT_EQ(view.shown, log.Lines()) << c.held;
    }
}

TEST(ReceiveLog, AppendNeverEmptiesTheLog)
{
    EventLogView view;
    ReceiveLog log(&view);
    Fill(log, 1001);
    view.events.clear();
    log.Append("summary");
    EXPECT_EQ(view.events, std::vector<std::string>{"+summary"});
    EXPECT_EQ(log.LineCount(), 1002);
    EXPECT_EQ(log.Lines().front(), "line 0");
}

TEST(ReceiveLog, ClearEmptiesAndTellsTheViewOnlyWhenThereWasSomething)
{
    EventLogView view;
    ReceiveLog log(&view);
    log.Clear();
    EXPECT_TRUE(view.events.empty());

    log.Log("a");
    log.Log("b");
    log.Clear();
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(view.events, (std::vector<std::string>{"+a", "+b", "clear"}));
    log.Clear();
    EXPECT_EQ(view.events.size(), 3u);
}

// Whatever mix of lines, clears and the size rule: what the view drew from
// what it was told is what the log holds.
TEST(ReceiveLog, TheViewDrawsExactlyWhatTheLogHolds)
{
    EventLogView view;
    ReceiveLog log(&view);
    for (int i = 0; i < 2500; ++i) {
        if (i % 7 == 0)
            log.Append(Numbered(i));
        else
            log.Log(Numbered(i));
        if (i == 1500)
            log.Clear();
        ASSERT_EQ(view.shown, log.Lines()) << i;
    }
}

TEST(ReceiveLog, KeepsItsLinesWithNoViewAtAll)
{
    ReceiveLog log;
    Fill(log, 1001);
    log.Log("new");
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"new"});
    log.Clear();
    EXPECT_EQ(log.LineCount(), 0);
}

}  // namespace
}  // namespace qmx5

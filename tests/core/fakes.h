/*
 * Lets the core run in tests without a real port, clock or window. The core calls these fakes
 * through their interfaces, while a test steers them through public fields and helpers such as
 * Feed and Advance and then reads back what they recorded. Nothing happens by itself: time stands
 * still until a test moves it, and bytes wait only after a test has fed them.
 */
#pragma once
// Fakes of the core's outward interfaces: port, clock and view.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "link/clock.h"
#include "link/port.h"
#include "shell/receive_log.h"
#include "shell/view.h"

namespace qmx5::testing {

class FakeClock : public Clock {
public:
    std::uint32_t NowMs() const override { return now; }
    std::uint32_t BusyMs() const override { return busy; }
    // Moves only `now`, so idle waiting can be told from work: after Advance(50) and Work(20) on a
    // new clock, now is 1070 and busy is 20.
    void Advance(std::uint32_t ms) { now += ms; }
    // Work that took `ms`: both clocks move.
    void Work(std::uint32_t ms) { now += ms; busy += ms; }
    std::uint32_t now = 1000;
    std::uint32_t busy = 0;
};

class FakePort : public Port {
public:
    bool Open(const std::string& name, const LineSettings& settings) override
    {
        // Name, settings and count are recorded before the outcome is known, so a refused open
        // (canOpen false) leaves its traces too.
        openedName = name;
        applied = settings;
        ++openCount;
        open = canOpen;
        return open;
    }
    void Close() override { open = false; ++closeCount; }
    bool IsOpen() const override { return open; }
    bool Reconfigure(const LineSettings& settings) override { applied = settings; return open; }
    std::size_t Write(const std::vector<std::uint8_t>& bytes) override
    {
        // The whole buffer is recorded even when acceptLimit cuts the returned count: with a limit
        // of 3, a write of 5 bytes returns 3 but `writes` holds all 5.
        writes.push_back(bytes);
        return acceptLimit < bytes.size() ? acceptLimit : bytes.size();
    }
    std::vector<std::uint8_t> TakeWaiting() override
    {
        std::vector<std::uint8_t> out(incoming.begin(), incoming.end());
        // Emptied here so that the next call does not deliver the same bytes again.
        incoming.clear();
        return out;
    }
    bool TakeLineError() override
    {
        const bool e = lineError;
        // Reading clears the error, so a test that sets lineError once sees it reported once.
        lineError = false;
        return e;
    }
    void Feed(const std::string& bytes) { incoming.insert(incoming.end(), bytes.begin(), bytes.end()); }
    // Each write as a line of text, without its line end.
    std::vector<std::string> WrittenLines() const
    {
        std::vector<std::string> lines;
        for (const auto& bytes : writes) {
            std::string line(bytes.begin(), bytes.end());
            // Strips the whole run of line ends. A write of nothing but line ends still gives an
            // empty entry, which keeps one line per write.
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }
    std::string WrittenText() const
    {
        std::string all;
        for (const auto& w : writes)
            all.append(w.begin(), w.end());
        return all;
    }

    bool canOpen = true;
    bool open = false;
    bool lineError = false;
    std::size_t acceptLimit = SIZE_MAX;
    int openCount = 0;
    int closeCount = 0;
    std::string openedName;
    LineSettings applied;
    std::deque<std::uint8_t> incoming;
    std::vector<std::vector<std::uint8_t>> writes;
};

struct ShownMessage {
    std::string text, caption;
    MsgIcon icon;
    MsgButtons buttons;
};

class RecordingView : public View {
public:
    MsgAnswer MessageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                         MsgButtons buttons) override
    {
        messages.push_back({text, caption, icon, buttons});
        return answer;
    }
    void SetStatusPanel(StatusPanelId panel, const std::string& text) override { panels[panel] = text; }
    std::string StatusPanel(int panel) const { return panels[panel]; }
    // The log box: the lines as the receive log told them.
    void LogLineAppended(const std::string& line) override { log.push_back(line); }
    void LogCleared() override { log.clear(); ++logClears; }
    void PlaySound(Sound sound) override { sounds.push_back(sound); }
    void ClearWaveLanes(LaneId which) override { laneClears.push_back(which); }
    void SetCopyCaption(const std::string& caption) override { copyCaption = caption; }

    MsgAnswer answer = MsgAnswer::Ok;
    std::vector<int> laneClears;
    std::string copyCaption;
    std::vector<ShownMessage> messages;
    // Indexed without a check, so a panel number must lie between 0 and kStatusPanels - 1.
    std::string panels[kStatusPanels];
    std::vector<std::string> log;
    int logClears = 0;
    std::vector<Sound> sounds;
    // A receive log drawn by this view, for the parts that write one.
    ReceiveLog receiveLog{this};
};

}  // namespace qmx5::testing

/*
 * Runs a real Tool against fakes, so that a test plays the user, the board and the clock in one
 * thread. Text goes in through Receive, the tool's answers are read with Sent, and ToolView keeps
 * what the tool asked the window to do. Timers are merely noted: a test advances the clock and
 * calls OnTimer itself. A hook set in whileModal runs inside the next box or notice.
 */
#pragma once
// The tool driven through a fake port, clock and view.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <map>

#include "core/fakes.h"
#include "learning/transcript.h"
#include "tool/tool.h"

namespace qmx5::testing {

// Records what the tool shows, and runs `whileModal` inside every box, as
// the event loop of a real modal box lets received bytes in.
class ToolView : public RecordingView {
public:
    MsgAnswer MessageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                         MsgButtons buttons) override
    {
        events.push_back("box " + text);
        // The answer is taken before the hook runs, so a hook that changes the view's answer
        // affects later boxes and not this one.
        const MsgAnswer answer = RecordingView::MessageBox(text, caption, icon, buttons);
        RunModal();
        return answer;
    }
    bool ShowNotice(const std::string&, const std::string& message) override
    {
        events.push_back("notice " + message);
        RunModal();
        return false;
    }
    void ShowLearnState(bool on) override { events.push_back(on ? "learn on" : "learn off"); }
    void DrawWaveSlot(int slot, int index) override { ++drawn[slot]; (void)index; }
    void ClearWaveLanes(LaneId which) override { events.push_back("clear lanes " + std::to_string(which)); }
    void DrawLaneCaption(int slot, const std::string& text) override { captions.push_back({slot, text}); }
    void ToggleMarkerLines(const std::vector<MarkerToggle>& lines) override
    {
        for (const MarkerToggle& line : lines)
            events.push_back(std::string(line.Kind == MarkerKind::Start ? "start " : "end ") + std::to_string(line.X));
    }
    void WaveGridCellsChanged(int col0, int row0, int col1, int row1) override
    {
        gridCells.push_back({col0, row0, col1, row1});
    }
    void WaveGridCurrentChanged() override { ++gridCurrentChanges; }
    void WaveGridStatsChanged() override { ++gridStatsChanges; }
    void WaveGridProtocolChanged() override { ++gridProtocolChanges; }
    void StageChanged() override { ++stageChanges; }
    void ZoomChanged() override { ++zoomChanges; }
    // Starting a timer again replaces its interval, and stopping it removes the entry, so count
    // tells whether it is running.
    void StartTimer(ToolTimer timer, std::uint32_t ms) override { timers[timer] = ms; }
    void StopTimer(ToolTimer timer) override { timers.erase(timer); }

    std::vector<std::string> events;
    std::map<int, int> drawn;
    std::vector<std::pair<int, std::string>> captions;
    std::map<ToolTimer, std::uint32_t> timers;
    std::vector<std::array<int, 4>> gridCells;  // col0, row0, col1, row1 as told
    int gridCurrentChanges = 0;
    int gridStatsChanges = 0;
    int gridProtocolChanges = 0;
    int stageChanges = 0;
    int zoomChanges = 0;
    std::function<void()> whileModal;

private:
    void RunModal()
    {
        if (!whileModal)
            return;
        // The hook is taken out before it is called. A second box opened by the hook therefore
        // does not run it again, and the hook may set a new one.
        auto once = std::move(whileModal);
        whileModal = nullptr;
        once();
    }
};

struct ToolFixture : ::testing::Test {
    ToolFixture()
    {
        tool.OpenPort();
        // Drops what opening the port wrote, so that Sent begins with the test's own lines.
        port.writes.clear();
    }

    // The lines the tool wrote to the board, without their line ends.
    std::vector<std::string> Sent() const { return port.WrittenLines(); }
    // The port settings changed as the settings dialog changes them.
    bool ChangePort(const std::function<void(RS232C&)>& change)
    {
        // The change is made on a copy, so the tool sees it first through ApplyPortSettings. Lines
        // written meanwhile are dropped.
        RS232C wanted = tool.CurrentSettings().Port;
        change(wanted);
        const bool opened = tool.ApplyPortSettings(wanted);
        port.writes.clear();
        return opened;
    }
    void Receive(const std::string& text)
    {
        // The bytes must be waiting in the port before the tool is told to read.
        port.Feed(text);
        tool.PortReadable();
    }
    static std::string Lines(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\r\n";
        return text;
    }
    static TranscriptCapture Nec()
    {
        // Takes the file's first capture; at throws if the file holds none.
        return LoadTranscript(std::string(QMX5_SOURCE_DIR) + "/data/transcripts/nec_repeats.txt").Captures.at(0);
    }

    FakePort port;
    FakeClock clock;
    ToolView view;
    // Declared last because it is built from the three fakes: they exist before it and outlive it.
    Tool tool{view, port, clock};
};

}  // namespace qmx5::testing

/*
 * Runs the real LearningControl against a recording view. Test pulses are turned into the text
 * lines a board would send and go through AddWaveLine, so parsing is exercised too; the control
 * works on the wave buffer, the table and the settings that the fixture owns, and its effects end
 * up in the host. Drawing, dialogs, sounds and commands go to the host directly, grid changes
 * through a callback and log lines through the ReceiveLog. Tests can check both the contents of
 * each kind and, through one shared event list, their order.
 */
#pragma once
// A view that records every effect of the learning, with the commands it sends,, and a fixture that wires a
// LearningControl to it.
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/fakes.h"
#include "learning/learning_control.h"

namespace qmx5::testing {

// `events` holds the order across kinds, the typed lists hold the details. Status panels, log
// lines, the copy caption and progress positions are stored without an event, so they do not
// disturb a comparison of the whole list.
class FakeLearningHost : public View {
public:
    void SendCommand(const std::string& text) { sent.push_back(text); Event("send " + text); }
    MsgAnswer MessageBox(const std::string& text, const std::string& caption, MsgIcon icon,
                         MsgButtons buttons) override
    {
        messages.push_back({text, caption, icon, buttons});
        Event("message " + text);
        // Runs after the message is recorded and before the answer is read, so the hook can see
        // the message and may still change the answer.
        if (whileDialogOpen)
            whileDialogOpen();
        return answer;
    }
    void PlaySound(Sound sound) override { sounds.push_back(sound); Event("sound"); }
    bool ShowNotice(const std::string& caption, const std::string& message) override
    {
        notices.push_back({caption, message});
        Event("notice");
        if (whileDialogOpen)
            whileDialogOpen();
        return noticeTicked;
    }
    void SetStatusPanel(StatusPanelId panel, const std::string& text) override { panels[panel] = text; }
    std::string StatusPanel(int panel) const { return panels[panel]; }
    void LogLineAppended(const std::string& line) override { log.push_back(line); }
    void LogCleared() override { log.clear(); ++logClears; }
    void ShowLearnState(bool on) override { Event(on ? "learn on" : "learn off"); }
    // Showing starts again at 0, while the initial -1 tells that no progress was ever set. Hiding
    // leaves the last position in place.
    void ShowProgress() override { progressVisible = true; progress = 0; Event("progress show"); }
    void SetProgress(int position) override { progress = position; }
    void HideProgress() override { progressVisible = false; Event("progress hide"); }
    void DrawWaveSlot(int slot, int index) override { Event("draw " + Pair(slot, index)); }
    void ClearWaveLanes(LaneId which) override { Event("clear lanes " + std::to_string(which)); }
    void DrawLaneCaption(int slot, const std::string& text) override
    {
        captions.push_back(text);
        Event("caption " + std::to_string(slot));
    }
    void DrawSampleGrid(int slot) override { Event("sample grid " + std::to_string(slot)); }
    // The wave data grid's cells changed: a pulse listed ("grid slot,index")
    // or a slot's columns emptied ("clear grid slot").
    void GridCellsChanged(int col0, int row0, int col1, int row1)
    {
        for (int slot = 0; slot < 2; ++slot) {
            // Each slot is recognised by its high column; a change that starts in another column
            // is not recorded.
            if (col0 != WaveGridHighCol(slot))
                continue;
            // A single cell means one pulse. Pulse index 0 stands in grid row 1, hence the - 1:
            // row 50 of slot 0 becomes "grid 0,49".
            if (col1 == col0 && row1 == row0)
                Event("grid " + Pair(slot, row0 - 1));
            else if (col1 == col0 + 3)
                Event("clear grid " + std::to_string(slot));
        }
    }
    void SetCopyCaption(const std::string& caption) override { copyCaption = caption; }

    std::vector<std::string> events;
    std::vector<std::string> sent;
    std::vector<ShownMessage> messages;
    std::vector<Sound> sounds;
    struct Notice {
        std::string caption, message;
    };
    std::vector<Notice> notices;
    std::vector<std::string> captions;
    std::vector<std::string> log;
    std::string panels[kStatusPanels];
    std::string copyCaption;
    int logClears = 0;
    int progress = -1;
    bool progressVisible = false;
    MsgAnswer answer = MsgAnswer::Ok;
    bool noticeTicked = false;
    // Runs while a modal dialog is open, as received lines may.
    std::function<void()> whileDialogOpen;

private:
    void Event(std::string text) { events.push_back(std::move(text)); }
    static std::string Pair(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }
};

// A wave-data line as the board writes it.
inline std::string WaveLineText(int index, int high, int width)
{
    // Three ints of up to 11 characters, four separators and the terminator need 38 bytes at most.
    // WaveLineText(0, 9000, 13500) gives "[000],09000,013500".
    char text[40];
    std::snprintf(text, sizeof text, "[%03d],%05d,%06d", index, high, width);
    return text;
}

// Pulses that each found a pattern of their own (30 % apart in both times).
inline std::vector<Pulse> DistinctPulses(int count)
{
    std::vector<Pulse> pulses;
    std::int32_t high = 100;
    // Integer steps of 100, 130, 169, 219 and so on. The growth is exponential, so `count` must
    // stay small: past about fifty pulses high * 13 no longer fits 32 bits.
    for (int i = 0; i < count; ++i, high = high * 13 / 10)
        pulses.push_back({high, 2 * high});
    return pulses;
}

// Members are constructed in the order they are declared, and `control`, `grid`, `log` and `table`
// refer to earlier ones. Keep each after what it uses.
struct LearningFixture {
    LearningFixture()
    {
        grid.onCellsChanged = [this](int col0, int row0, int col1, int row1) {
            host.GridCellsChanged(col0, row0, col1, row1);
        };
        link.PortOpen = true;
        decoders.PCode = true;  // the fallback result unless a test asks for the decoders
    }

    // To continue a running capture, pass the number of pulses already fed as `firstIndex`, as the
    // board numbers them through.
    void Feed(const std::vector<Pulse>& pulses, int firstIndex = 0)
    {
        for (std::size_t i = 0; i < pulses.size(); ++i)
            control.AddWaveLine(WaveLineText(firstIndex + static_cast<int>(i), pulses[i].High, pulses[i].Width));
    }
    // Learning switched on with the indicator, as the user starts it.
    void StartLearning()
    {
        // Only events and commands are cleared afterwards. Sounds, messages, notices and captions
        // from an earlier capture stay until the test removes them.
        control.pnlAnalyzeClick();
        host.events.clear();
        host.sent.clear();
    }
    const WaveSlot& Slot() const { return wave.Slots[wave.CurrentSlot]; }

    WaveBuffer wave;
    TableDocument document;
    LearnTable& table = document.Table();
    Settings settings;
    LinkState link;
    DecoderControls decoders;
    LearningState controls;
    FakeLearningHost host;
    ReceiveLog log{&host};
    WaveDataGrid grid{wave};
    LearningControl control{wave, document, settings, link, decoders, controls, &grid, host, log,
                            [this](const std::string& text) { host.SendCommand(text); }};
};

}  // namespace qmx5::testing

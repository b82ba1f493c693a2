// The waveform's state held by the tool: the measurement markers placed,
// removed and forgotten at every lane clear, and the wave data grid's
// changes told to the view, its cells selected through the tool.
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "core/tool/tool_fixture.h"
#include "table/table_file_commands.h"

namespace qmx5::testing {
namespace {

using Events = std::vector<std::string>;

bool IsMarkerLine(const std::string& event)
{
    return event.rfind("start ", 0) == 0 || event.rfind("end ", 0) == 0;
}

struct ToolWave : ToolFixture {
    // A StartMarker at 40 and an EndMarker at 90, the view's record emptied.
    void PlaceBoth()
    {
        tool.PlaceMarker(0, 40);
        tool.PlaceMarker(1, 90);
        view.events.clear();
    }
    // The NEC capture learned into slot 0.
    void LearnNec()
    {
        tool.pnlAnalyzeClick();
        Receive("Analyze Mode\r\n" + Lines(Nec().Lines));
    }
};

TEST_F(ToolWave, MarkersArePlacedAndRemovedWithTheirLinesInOrder)
{
    tool.PlaceMarker(0, 50);
    EXPECT_EQ(view.events, (Events{"start 50"}));
    tool.PlaceMarker(1, 100);
    EXPECT_EQ(tool.Markers().StartMarker(), 50);
    EXPECT_EQ(tool.Markers().EndMarker(), 100);
    // A new StartMarker takes both old lines away first.
    tool.PlaceMarker(0, 70);
    EXPECT_EQ(view.events, (Events{"start 50", "end 100", "end 100", "start 50", "start 70"}));
    EXPECT_EQ(tool.Markers().StartMarker(), 70);
    EXPECT_EQ(tool.Markers().EndMarker(), -1);
    view.events.clear();
    tool.RemoveMarkers();
    EXPECT_EQ(view.events, (Events{"start 70"}));
    EXPECT_EQ(tool.Markers().StartMarker(), -1);
    view.events.clear();
    tool.RemoveMarkers();  // nothing left: the view is told nothing
    EXPECT_TRUE(view.events.empty());
}

TEST_F(ToolWave, AnEndMarkerAloneStartsFromTheLeftEdge)
{
    tool.PlaceMarker(1, 300);
    EXPECT_EQ(view.events, (Events{"start 0", "end 300"}));
    EXPECT_EQ(tool.Markers().StartMarker(), 0);
    EXPECT_EQ(tool.Markers().EndMarker(), 300);
}

// Each way the lanes are cleared erases the marker lines before the clear
// and forgets the markers.
TEST_F(ToolWave, EveryLaneClearForgetsTheMarkersAfterErasingTheirLines)
{
    const std::vector<std::pair<const char*, std::function<void(Tool&)>>> clears{
        {"Clear", [](Tool& t) { t.btnWaveClearClick(); }},
        {"ForgetWave", [](Tool& t) { t.ForgetWave(); }},
        {"New", [](Tool& t) { t.New(); }},
        {"learning on", [](Tool& t) { t.pnlAnalyzeClick(); }},
    };
    for (const auto& [name, clear] : clears) {
        SCOPED_TRACE(name);
        PlaceBoth();
        clear(tool);
        ASSERT_GE(view.events.size(), 3u);
        const auto cleared = std::find(view.events.begin(), view.events.end(), "clear lanes 2");
        ASSERT_NE(cleared, view.events.end());
        Events linesBefore;
        std::copy_if(view.events.begin(), cleared, std::back_inserter(linesBefore), IsMarkerLine);
        EXPECT_EQ(linesBefore, (Events{"start 40", "end 90"}));
        EXPECT_EQ(std::count_if(cleared, view.events.end(), IsMarkerLine), 0);
        EXPECT_EQ(tool.Markers().StartMarker(), -1);
        EXPECT_EQ(tool.Markers().EndMarker(), -1);
        if (tool.Controls().LearnOn)
            tool.pnlAnalyzeClick();
    }
}

// A capture's first pulse clears its lane as the view draws it: the marker
// lines go before that stroke is handed out.
TEST_F(ToolWave, AFirstStrokeClearsItsLanesAndTheMarkers)
{
    PlaceBoth();
    const PulseStroke stroke = tool.NextStroke(1, 0);
    ASSERT_EQ(stroke.ClearLanes, 1);
    EXPECT_EQ(view.events, (Events{"start 40", "end 90"}));
    EXPECT_EQ(tool.Markers().StartMarker(), -1);
    view.events.clear();
    tool.PlaceMarker(0, 40);
    tool.NextStroke(1, 1);  // a later pulse leaves the marker
    EXPECT_EQ(tool.Markers().StartMarker(), 40);
}

TEST_F(ToolWave, AnOpenedTableForgetsTheMarkersItsClearWiped)
{
    const std::string path = ::testing::TempDir() + "qmx5-markers-" + std::to_string(::getpid()) + ".csv";
    tool.EnterCell(ColComments, 2, "TV");
    ASSERT_TRUE(tool.SaveTable(path, kTableFileDialogFilter));
    PlaceBoth();
    ASSERT_FALSE(tool.OpenTable(path + ".missing", false));
    EXPECT_EQ(tool.Markers().EndMarker(), 90);  // nothing cleared, nothing forgotten
    const bool opened = tool.OpenTable(path, false);
    std::filesystem::remove(path);
    ASSERT_TRUE(opened);
    EXPECT_EQ(tool.Markers().StartMarker(), -1);
    EXPECT_EQ(tool.Markers().EndMarker(), -1);
    // Both lanes were cleared, every row of a marker line with them: no
    // line is drawn again over the empty lanes.
    EXPECT_EQ(std::count_if(view.events.begin(), view.events.end(), IsMarkerLine), 0);
    EXPECT_NE(std::find(view.events.begin(), view.events.end(), "clear lanes 2"), view.events.end());
}

TEST_F(ToolWave, TheMeasurementUsesTheToolsMarkersAndSelectsThePulse)
{
    LearnNec();
    ASSERT_GT(tool.Wave().Slots[0].LastIndex, 2);
    EXPECT_FALSE(tool.MeasureMarkers(true, 16, 30));  // no EndMarker yet
    tool.PlaceMarker(1, 16);
    view.gridCurrentChanges = 0;
    const std::optional<std::string> line = tool.MeasureMarkers(true, 16, 30);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->rfind("tw:", 0), 0u) << *line;
    EXPECT_FALSE(tool.MeasureMarkers(false, 16, 30));  // only the left button measures
    EXPECT_GE(view.gridCurrentChanges, 1);
}

TEST_F(ToolWave, LearnedPulsesAreToldAsGridChanges)
{
    LearnNec();
    const int pulses = tool.Wave().Slots[0].LastIndex + 1;
    ASSERT_GT(pulses, 10);
    ASSERT_FALSE(view.gridCells.empty());
    // Every listed pulse's row was told, in slot 0's columns.
    int lastRow = 0;
    for (const auto& [col0, row0, col1, row1] : view.gridCells) {
        EXPECT_LE(col0, col1);
        EXPECT_LE(row0, row1);
        lastRow = std::max(lastRow, row1);
    }
    EXPECT_GE(lastRow, pulses);
    EXPECT_GE(view.gridCurrentChanges, pulses - 1);  // the first pulse's cell is current already
    EXPECT_EQ(tool.WaveGrid().Row(), pulses);
    EXPECT_GE(view.gridProtocolChanges, 1);  // the new capture forgot the slot's protocol
}

TEST_F(ToolWave, ACellSelectedThroughTheToolShowsItsPatternsSpread)
{
    LearnNec();
    const int col = WaveGridHighCol(0) + 2;  // " Pno"
    ASSERT_FALSE(tool.WaveGrid().Cell(col, 2).empty());
    view.gridStatsChanges = 0;
    view.gridCurrentChanges = 0;
    tool.SelectWaveCell(col, 2);
    EXPECT_EQ(tool.WaveGrid().Col(), col);
    EXPECT_EQ(tool.WaveGrid().Row(), 2);
    EXPECT_EQ(tool.WaveGrid().Stats().Pno, tool.WaveGrid().Cell(col, 2));
    EXPECT_FALSE(tool.WaveGrid().Stats().Hmin.empty());
    EXPECT_GE(view.gridStatsChanges, 1);
    EXPECT_EQ(view.gridCurrentChanges, 1);
}

}  // namespace
}  // namespace qmx5::testing

#include "programming/fire_test.h"

#include <optional>

namespace qmx5 {
namespace {

// The format-transmit line made from a Result cell and the Frames cell: the
// first " d:" becomes ",d:" and ",f:" with the frames is appended. Nothing
// when the Result holds no " d:". Built to any length.
std::optional<std::string> FormatTransmitLine(const std::string& result, const std::string& frames)
{
    const auto at = result.find(" d:");
    if (at == std::string::npos)
        return std::nullopt;
    std::string line = result;
    line[at] = ',';
    return line + ",f:" + frames;
}

}  // namespace

void FireTest(LearnTable& table, const FireTestControls& controls, TransmitHost& host)
{
    if (!RequirePortOpen(host))
        return;
    const bool logAll = controls.expertMode;
    host.showLearnOff();

    const int row = table.Row();
    const bool inResult = table.Col() == ColResult;
    table.SetCursor(ColCarry, row);
    if (table.IsEmptyRow(row))
        return;

    SendLine(host, OutputSelectLine(controls.outputs), logAll);
    const std::string& result = table.Cell(ColResult, row);
    const std::string& frames = table.Cell(ColFrames, row);
    if (inResult && result.find(command::FormatTransmit) != std::string::npos) {
        if (const auto line = FormatTransmitLine(result, frames))
            SendLine(host, *line, logAll);
    } else {
        table.SetEntryFlag(row, kEntryFlagCode);
        for (const std::string& line : SendCodeRecord(table.Record(row), kEntryFlagCode))
            SendLine(host, line, logAll);
        // The fire line is logged in either mode.
        if (!frames.empty())
            SendLine(host, FireLine(frames), true);
    }

    if (controls.cursorAuto && row < kTableRows)
        table.SetCursor(inResult ? ColResult : ColCarry, row + 1);
}

}  // namespace qmx5

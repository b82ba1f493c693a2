/*
 * Lists the pulses of both capture slots as text under their table cells, built whole in memory
 * before ExportPulseList converts it and writes it in one call.
 */
#include "wave/pulse_list_export.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "base/sjis.h"
#include "table/learn_table.h"

namespace qmx5 {

std::string PulseListText(const WaveBuffer& wave, const LearnTable& table)
{
    std::string text;
    // After two learnings with the automatic cursor these are the two rows
    // just learned.
    int row = std::max(table.Row() - 2, 1);
    for (const WaveSlot& slot : wave.Slots) {
        text += table.Cell(ColCarry, row) + "," + table.Cell(ColComments, row) + ",\r\n";
        text += "[No.],   [H],   [L],   [W] (uS)\r\n";
        // LastIndex is inclusive, so a slot at 0 still lists pulse 0; the clamp keeps k inside
        // Pulses.
        const int last = std::clamp(slot.LastIndex, 0, kSlotPulses - 1);
        for (int k = 0; k <= last; ++k) {
            const Pulse& pulse = slot.Pulses[k];
            char line[64];
            std::snprintf(line, sizeof line, "[%03d],%6d,%6d,%6d\r\n", k, pulse.High,
                          pulse.Width - pulse.High, pulse.Width);
            text += line;
        }
        text += "\r\n";
        ++row;
    }
    return text;
}

bool ExportPulseList(const std::string& path, const WaveBuffer& wave, const LearnTable& table)
{
    // Binary mode keeps the CR LF pairs as built, where text mode on Windows would add a second
    // CR.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    const std::string bytes = Utf8ToCp932(PulseListText(wave, table));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error still reaches the result.
    file.close();
    return static_cast<bool>(file);
}

}  // namespace qmx5

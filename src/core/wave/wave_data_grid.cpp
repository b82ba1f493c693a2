/*
 * Keeps a text table of the pulses in two capture slots and computes pattern statistics and pulse
 * lists from it. ShowPulseInGrid copies a pulse from the shared WaveBuffer into cells;
 * ShowPatternStats and ListedPulses parse those cells again, so they see what is listed, not what
 * the buffer holds. Changes are stored first and then reported to the observer, if one is set.
 * ClearWaveGrid also writes to the buffer: it resets LastIndex, which limits the rows
 * ShowPatternStats reads.
 */
#include "wave/wave_data_grid.h"
#include "base/text.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>

#include "table/learn_table.h"

namespace qmx5 {
namespace {

constexpr std::array<const char*, kWaveGridCols> kHeadings{
    " Wno", " High", " Width", " Pno", "Logic", " High", " Width", " Pno", "Logic"};

std::string Format(const char* format, int value)
{
    // Any int takes at most 11 characters, so 16 bytes hold the padded formats used here.
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A cell's number with its blanks removed; nothing when it is not a number.
std::optional<long long> CellNumber(const std::string& text)
{
    const std::string trimmed = Trim(text);
    long long value = 0;
    const char* end = trimmed.data() + trimmed.size();
    const auto [ptr, ec] = std::from_chars(trimmed.data(), end, value);
    // Parsing must consume the whole text, so "12a" is rejected, as is a number too large for long
    // long.
    if (trimmed.empty() || ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

}  // namespace

WaveDataGrid::WaveDataGrid(WaveBuffer& wave) : wave_(wave)
{
    for (int col = 0; col < kWaveGridCols; ++col)
        cells_[0][col] = kHeadings[col];
    for (int row = 1; row < kWaveGridRows; ++row)
        cells_[row][0] = Format("%5d", row - 1);
}

const std::string& WaveDataGrid::Cell(int col, int row) const
{
    // Static because the caller gets a reference, which must outlive this call.
    static const std::string empty;
    if (col < 0 || col >= kWaveGridCols || row < 0 || row >= kWaveGridRows)
        return empty;
    return cells_[row][col];
}

void WaveDataGrid::SetCurrent(int col, int row)
{
    // Targets outside the data cells move to the nearest one, so (0, 0) becomes (1, 1).
    col = std::clamp(col, 1, kWaveGridCols - 1);
    row = std::clamp(row, 1, kWaveGridRows - 1);
    if (col == col_ && row == row_)
        return;
    col_ = col;
    row_ = row;
    if (onCurrentChanged)
        onCurrentChanged(col_, row_);
}

void WaveDataGrid::SetCell(int col, int row, std::string text)
{
    cells_[row][col] = std::move(text);
    if (onCellsChanged)
        onCellsChanged(col, row, col, row);
}

void WaveDataGrid::SetStats(PatternStats stats)
{
    stats_ = std::move(stats);
    if (onStatsChanged)
        onStatsChanged();
}

void WaveDataGrid::ShowPulseInGrid(int slot, int index)
{
    if (slot < 0 || slot > 1 || index < 0 || index >= kSlotPulses)
        return;
    const WaveSlot& wave = wave_.Slots[slot];
    const int row = index + 1;
    const int col = WaveGridHighCol(slot);
    SetCell(col, row, Format("%8d", wave.Pulses[index].High));
    SetCell(col + 1, row, Format("%8d", wave.Pulses[index].Width));
    SetCell(col + 2, row, Format("%4d", wave.Symbols[index]));
    // Moved last, so that an observer of the current cell finds the three cells already filled.
    SetCurrent(col, row);
}

void WaveDataGrid::ClearWaveGrid(int which)
{
    if (which < 0)
        return;
    const int first = which >= 2 ? 0 : which;
    const int last = which >= 2 ? 1 : which;
    for (int slot = first; slot <= last; ++slot) {
        const int col = WaveGridHighCol(slot);
        // The first empty High cell ends the clearing, so the listed rows must run from 1 without
        // gaps. Afterwards row is one past the last cleared row, and 1 means nothing was listed.
        int row = 1;
        for (; row < kWaveGridRows && !cells_[row][col].empty(); ++row)
            for (int c = col; c < col + 4; ++c)
                cells_[row][c].clear();
        if (row > 1 && onCellsChanged)
            onCellsChanged(col, 1, col + 3, row - 1);
        wave_.Slots[slot].LastIndex = 0;
    }
    SetCurrent(WaveGridHighCol(first), 1);
    SetStats({});
}

void WaveDataGrid::SetLogicCell(int slot, int index, std::string text)
{
    if (slot < 0 || slot > 1 || index < 0 || index >= kSlotPulses)
        return;
    // The Logic cell is the fourth of its slot: slot 1, index 0 lands in column 8, row 1.
    SetCell(WaveGridHighCol(slot) + 3, index + 1, std::move(text));
}

void WaveDataGrid::SelectCell(int col, int row)
{
    SetCurrent(col, row);
    // Only the Pno columns go on to the statistics. The test uses the column and row as passed in,
    // not the clamped position.
    if ((col != 3 && col != 7) || row < 1 || row >= kWaveGridRows)
        return;
    const std::string& text = cells_[row][col];
    if (text.empty())
        return;
    PatternStats stats = stats_;
    stats.Pno = text;
    // Pno has to be stored before the next call, which reads the pattern from stats_. Column 3
    // then gives slot 0 and column 7 slot 1.
    SetStats(std::move(stats));
    ShowPatternStats((col - 3) / 4);
}

void WaveDataGrid::ShowPatternStats(int slot)
{
    if (slot < 0 || slot > 1)
        return;
    const int col = WaveGridHighCol(slot);
    if (cells_[1][col].empty())
        return;
    const long long pattern = CellNumber(stats_.Pno).value_or(0);
    // Only Pno is carried over, so with no matching row the four extremes end up empty.
    PatternStats stats{stats_.Pno, {}, {}, {}, {}};
    std::optional<long long> hMin, hMax, wMin, wMax;
    // The capture's last pulse (row LastIndex + 1) ends the signal with a long
    // gap and would spoil the Width extremes, so it is left out.
    const int lastRow = std::min(wave_.Slots[slot].LastIndex, kWaveGridRows - 1);
    for (int row = 1; row <= lastRow; ++row) {
        // A Pno cell without a number holds no value and so never equals the pattern, not even
        // pattern 0.
        if (CellNumber(cells_[row][col + 2]) != pattern)
            continue;
        const long long high = CellNumber(cells_[row][col]).value_or(0);
        const long long width = CellNumber(cells_[row][col + 1]).value_or(0);
        const std::string& highText = cells_[row][col];
        const std::string& widthText = cells_[row][col + 1];
        // The first match sets all four extremes. The comparisons are strict, so on a tie the text
        // of the earlier row stays.
        if (!hMin || high < *hMin) { hMin = high; stats.Hmin = highText; }
        if (!hMax || high > *hMax) { hMax = high; stats.Hmax = highText; }
        if (!wMin || width < *wMin) { wMin = width; stats.Wmin = widthText; }
        if (!wMax || width > *wMax) { wMax = width; stats.Wmax = widthText; }
    }
    SetStats(std::move(stats));
}

std::vector<Pulse> WaveDataGrid::ListedPulses(int slot) const
{
    std::vector<Pulse> pulses;
    if (slot < 0 || slot > 1)
        return pulses;
    const int col = WaveGridHighCol(slot);
    for (int row = 1; row < kWaveGridRows; ++row) {
        // Unreadable text counts as 0 and therefore ends the list too.
        const long long width = CellNumber(cells_[row][col + 1]).value_or(0);
        if (width == 0)
            break;
        const long long high = CellNumber(cells_[row][col]).value_or(0);
        pulses.push_back({static_cast<std::int32_t>(high), static_cast<std::int32_t>(width)});
    }
    return pulses;
}

void WaveDataGrid::SetProtocol(int slot, std::string text)
{
    // The range test must come before the comparison, which indexes protocols_. Setting the same
    // text again notifies nobody.
    if (slot < 0 || slot > 1 || protocols_[slot] == text)
        return;
    protocols_[slot] = std::move(text);
    if (onProtocolChanged)
        onProtocolChanged();
}

}  // namespace qmx5

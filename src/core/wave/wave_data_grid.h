#pragma once
// The contents of the wave data window: a 9-column grid listing the pulses of
// both capture slots, its current cell, and the pattern statistics shown
// under it.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "base/wave_buffer.h"

namespace qmx5 {

constexpr int kWaveGridCols = 9;
constexpr int kWaveGridRows = kSlotPulses + 1;  // heading row plus one per pulse index

// The five statistics panels under the grid.
struct PatternStats {
    std::string Pno, Hmin, Hmax, Wmin, Wmax;
    bool operator==(const PatternStats&) const = default;
};

class WaveDataGrid {
public:
    explicit WaveDataGrid(WaveBuffer& wave);

    // col 0..8, row 0..512; row 0 holds the headings, column 0 the pulse index.
    const std::string& Cell(int col, int row) const;
    int Col() const { return col_; }
    int Row() const { return row_; }
    // Moves the current cell; the heading row and the index column cannot hold it.
    void SetCurrent(int col, int row);

    // Lists pulse `index` of `slot` (High, Width, pattern) and makes it current.
    void ShowPulseInGrid(int slot, int index);
    // which 0 or 1 empties that slot's columns, 2 or more both; the slot's
    // LastIndex becomes 0.
    void ClearWaveGrid(int which);
    // The Logic cell a pulse-distance decoder read from pulse `index` of `slot`.
    void SetLogicCell(int slot, int index, std::string text);

    // A click on a cell: selects it, and on a non-empty " Pno" cell shows the
    // statistics of that pattern.
    void SelectCell(int col, int row);
    void ShowPatternStats(int slot);
    const PatternStats& Stats() const { return stats_; }

    // The pulses of `slot` as listed: from row 1 up to the first row whose
    // Width is empty or 0.
    std::vector<Pulse> ListedPulses(int slot) const;

    // Observers for the screen.
    std::function<void(int col0, int row0, int col1, int row1)> onCellsChanged;
    std::function<void(int col, int row)> onCurrentChanged;
    std::function<void()> onStatsChanged;

    // The standard protocol of each slot's capture ("NEC1 D=4 F=8", "-"),
    // empty while the slot holds no analysed capture.
    const std::string& Protocol(int slot) const { return protocols_[slot & 1]; }
    void SetProtocol(int slot, std::string text);
    std::function<void()> onProtocolChanged;

private:
    void SetCell(int col, int row, std::string text);
    void SetStats(PatternStats stats);

    WaveBuffer& wave_;
    std::array<std::array<std::string, kWaveGridCols>, kWaveGridRows> cells_{};
    std::array<std::string, 2> protocols_{};
    int col_ = 1;
    int row_ = 1;
    PatternStats stats_;
};

// Column of a slot's " High" cell; " Width", " Pno" and "Logic" follow it.
constexpr int WaveGridHighCol(int slot) { return 4 * slot + 1; }

}  // namespace qmx5

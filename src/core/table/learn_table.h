#pragma once
// The 250-entry learning table: four text cells and a CodeRecord per entry,
// the cursor, the copy source and the modified flag.
#include <array>
#include <functional>
#include <string>

#include "table/code_record.h"

namespace qmx5 {

constexpr int kTableRows = 250;

enum Column : int { ColNo = 0, ColCarry = 1, ColFrames = 2, ColComments = 3, ColResult = 4 };

class LearnTable {
public:
    LearnTable();

    // row 1..250, col 0..4; column 0 is the fixed "%03d" entry number.
    const std::string& Cell(int col, int row) const;
    void SetCell(int col, int row, std::string text);
    CodeRecord& Record(int row);
    const CodeRecord& Record(int row) const;
    void SetRecord(int row, const CodeRecord& record);

    // An entry counts as empty when its Carry cell is blank.
    bool IsEmptyRow(int row) const;

    int Row() const { return row_; }
    int Col() const { return col_; }
    void SetCursor(int col, int row);
    void SetRow(int row) { SetCursor(col_, row); }

    bool Modified() const { return modified_; }
    void SetModifiedFlag(bool on) { modified_ = on; }

    // Observers for the screen: a row's cells or record changed, the cursor moved.
    std::function<void(int row)> onRowChanged;
    std::function<void(int col, int row)> onCursorChanged;

private:
    struct Entry {
        std::array<std::string, 5> cells;
        CodeRecord record;
    };
    std::array<Entry, kTableRows + 1> entries_{};  // entry 0 is the heading row
    int row_ = 1;
    int col_ = 1;
    bool modified_ = false;
};

// Removes leading and trailing blanks (spaces, tabs, CR, LF).
std::string Trim(const std::string& text);

}  // namespace qmx5

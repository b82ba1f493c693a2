#pragma once
// The 250-entry learning table: four text cells and a CodeRecord per entry,
// the cursor and the copy source. Whether it holds unsaved changes is its
// document's business (TableDocument), told of every change it makes.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "shell/messages.h"
#include "table/code_record.h"

namespace qmx5 {

constexpr int kTableRows = 250;

enum Column : int { ColNo = 0, ColCarry = 1, ColFrames = 2, ColComments = 3, ColResult = 4 };

class LearnTable {
public:
    LearnTable();

    // row 1..250, col 0..4; column 0 is the fixed "%03d" entry number.
    const std::string& Cell(int col, int row) const;
    // A new text (UTF-8); setting the text a cell already shows keeps the
    // bytes it was read with.
    void SetCell(int col, int row, std::string text);
    // A cell as a file holds it (Shift-JIS). The cell shows its text, with a
    // replacement mark for bytes that are not Shift-JIS, and keeps the bytes
    // themselves until its text is changed: saving writes them back as they
    // were, even where the text would be written otherwise (a character with
    // two codes).
    void SetCellFromFile(int col, int row, std::string_view cp932);
    // The cell in Shift-JIS, as a file holds it.
    std::string CellBytes(int col, int row) const;
    const CodeRecord& Record(int row) const;
    void SetRecord(int row, const CodeRecord& record);
    // Every field of the entry's record to zero.
    void ClearCodeRecord(int row);
    // The flag sent with the entry's next store; it lives only for the run
    // (no file holds it), so setting it is no change of the table.
    void SetEntryFlag(int row, std::int32_t flag);

    // An entry counts as empty when its Carry cell is blank.
    bool IsEmptyRow(int row) const;

    int Row() const { return row_; }
    int Col() const { return col_; }
    // With the cursor in the Carry column the table selects whole rows (and
    // a key opens the row menu); in any other column a cell can be edited.
    bool SelectsRows() const { return col_ == ColCarry; }
    void SetCursor(int col, int row);
    void SetRow(int row) { SetCursor(col_, row); }

    // Row operations of the pop-up menu. Cells 1..4 and the record of an
    // entry always travel together; the number column never moves.
    int CopySourceRow() const { return copySourceRow_; }
    void SetCopySourceRow(int row) { copySourceRow_ = row; }
    void CopyRow();    // remembers the current row; nothing is copied yet
    void PasteRow();   // the copy source's entry as it is now onto the current row
    void DeleteRow();  // removes the current entry, the ones below move up
    void InsertRow();  // an empty entry at the cursor, the ones below move down
    // Empties cells 1..4 and the record of every entry (the table part of New).
    void ClearAll();

    // Moves to the first entry from the cursor on, below 250, whose Carry is
    // blank; returns whether it found one (the grid then takes the focus).
    bool GoToNextEmptyRow();

    // Observers for the screen: a row's cells or record changed, the cursor
    // moved, the grid should take the focus.
    std::function<void(int row)> onRowChanged;
    std::function<void(int col, int row)> onCursorChanged;
    std::function<void()> onFocusRequested;
    // Any cell or record changed: the document's hook.
    std::function<void()> onContentChanged;

private:
    struct Entry {
        std::array<std::string, 5> cells;
        // The bytes a cell was read with, where its text would not give them
        // back; empty otherwise.
        std::array<std::string, 5> fileBytes;
        CodeRecord record;
    };
    void CopyEntry(int from, int to);
    void ClearEntry(int row);
    void RowChanged(int row);

    std::array<Entry, kTableRows + 1> entries_{};  // entry 0 is the heading row
    int row_ = 1;
    int col_ = 1;
    int copySourceRow_ = 0;
};


}  // namespace qmx5

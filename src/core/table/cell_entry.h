#pragma once
// A text typed into a cell of the learning table. The table file keeps its
// cells between commas, without escapes, in Shift-JIS: a typed comma would
// split the cell on reading, a character Shift-JIS cannot hold would come
// back as "?". So a comma becomes the full-width "，" and a text with such a
// character is refused.
#include <string>
#include <string_view>

#include "table/learn_table.h"

namespace qmx5 {

// The text as the table keeps it: every "," replaced by "，".
std::string TableCellText(std::string_view typed);

struct CellEntryResult {
    bool entered = false;
    std::string message;  // why the text was refused (UTF-8), empty when entered
};

// Stores the typed text into cell (col, row) as TableCellText (a change the
// table's document marks itself). A text with characters Shift-JIS
// cannot hold is refused, the cell left as it was, with a message naming them.
CellEntryResult EnterTypedCell(LearnTable& table, int col, int row, std::string_view typed);

}  // namespace qmx5

#include "table/cell_entry.h"

#include "base/sjis.h"
#include "shell/messages.h"

namespace qmx5 {

std::string TableCellText(std::string_view typed)
{
    std::string text;
    for (const char c : typed) {
        if (c == ',')
            text += "，";
        else
            text += c;
    }
    return text;
}

CellEntryResult EnterTypedCell(LearnTable& table, int col, int row, std::string_view typed)
{
    // A cell left as it was keeps its bytes, even those no text can name.
    if (TableCellText(typed) == table.Cell(col, row))
        return {true, {}};
    if (const std::string missing = Cp932MissingCharacters(typed); !missing.empty())
        return {false, CellNotStorableText(missing)};
    table.SetCell(col, row, TableCellText(typed));
    return {true, {}};
}

}  // namespace qmx5

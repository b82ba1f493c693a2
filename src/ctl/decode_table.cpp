#include "decode_table.h"

#include "table/table_file.h"

namespace qmx5::ctl {

bool LearnedTable::Add(const LearnTable& session, int row)
{
    if (session.IsEmptyRow(row))
        return true;
    if (next_ > kTableRows)
        return false;
    for (int col = ColCarry; col <= ColResult; ++col)
        table_.SetCell(col, next_, session.Cell(col, row));
    table_.SetRecord(next_, session.Record(row));
    ++next_;
    return true;
}

std::string LearnedTable::Write(const std::string& path) const
{
    return WriteTableFile(path, table_);
}

}  // namespace qmx5::ctl

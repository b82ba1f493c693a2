#include "base/sjis.h"
#include "table/table_file.h"
#include "table/table_file_format.h"
#include "base/safe_file_writer.h"

namespace qmx5 {
namespace {

bool IsBlankOrControl(unsigned char c) { return c <= ' ' || c == 0x7F; }

// A cell is written in Shift-JIS, trimmed of blanks and control characters.
// A line feed inside it would end the entry's line and cut the file short
// for the reader, so it is written as a blank.
void AppendCell(std::string& out, const std::string& bytes)
{
    std::size_t first = 0;
    std::size_t last = bytes.size();
    while (first < last && IsBlankOrControl(static_cast<unsigned char>(bytes[first])))
        ++first;
    while (last > first && IsBlankOrControl(static_cast<unsigned char>(bytes[last - 1])))
        --last;
    for (std::size_t i = first; i < last; ++i)
        out += bytes[i] == '\n' ? ' ' : bytes[i];
    out += ',';
}

}  // namespace

std::string TableFileText(const LearnTable& table)
{
    std::string text;
    text.reserve(static_cast<std::size_t>(kTableRows) * 400);
    text += kTableFileHeader;
    text += "\r\n";
    for (int row = 1; row <= kTableRows; ++row) {
        text += '[';
        AppendZeroPadded(text, row, 3);
        text += "],";
        for (int col = ColCarry; col <= ColResult; ++col)
            AppendCell(text, table.CellBytes(col, row));
        AppendKeyedFields(text, table.Record(row));
        text += ",\r\n";
    }
    return text;
}

std::string WriteTableFile(const std::string& path, const LearnTable& table)
{
    return SaveFileSafely(path, TableFileText(table));
}

std::string TableLogLine(int entry, const CodeRecord& record)
{
    std::string line = "[";
    AppendZeroPadded(line, entry, 3);
    line += "] ";
    AppendKeyedFields(line, record);
    return line;
}

}  // namespace qmx5

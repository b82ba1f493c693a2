#include "table/learn_table.h"
#include "base/text.h"

#include <algorithm>
#include <cstdio>

#include "base/sjis.h"

namespace qmx5 {

LearnTable::LearnTable()
{
    entries_[0].cells = {"No.", "Carry", "Frames", "Comments", "Result"};
    for (int row = 1; row <= kTableRows; ++row) {
        char number[8];
        std::snprintf(number, sizeof number, "%03d", row);
        entries_[row].cells[ColNo] = number;
    }
}

const std::string& LearnTable::Cell(int col, int row) const
{
    static const std::string empty;
    if (row < 0 || row > kTableRows || col < 0 || col > 4)
        return empty;
    return entries_[row].cells[col];
}

void LearnTable::SetCell(int col, int row, std::string text)
{
    if (row < 1 || row > kTableRows || col < 1 || col > 4 || entries_[row].cells[col] == text)
        return;
    Entry& entry = entries_[row];
    if (text != entry.cells[col])
        entry.fileBytes[col].clear();
    entry.cells[col] = std::move(text);
    RowChanged(row);
}

namespace {

bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

void LearnTable::SetCellFromFile(int col, int row, std::string_view cp932)
{
    if (row < 1 || row > kTableRows || col < 1 || col > 4)
        return;
    Entry& entry = entries_[row];
    if (IsAscii(cp932)) {
        entry.cells[col] = std::string(cp932);
        entry.fileBytes[col].clear();
    } else {
        entry.cells[col] = Cp932ToUtf8(cp932);
        entry.fileBytes[col] = Utf8ToCp932(entry.cells[col]) == cp932 ? std::string() : std::string(cp932);
    }
    RowChanged(row);
}

std::string LearnTable::CellBytes(int col, int row) const
{
    if (row < 1 || row > kTableRows || col < 1 || col > 4)
        return {};
    const Entry& entry = entries_[row];
    if (!entry.fileBytes[col].empty())
        return entry.fileBytes[col];
    return IsAscii(entry.cells[col]) ? entry.cells[col] : Utf8ToCp932(entry.cells[col]);
}

const CodeRecord& LearnTable::Record(int row) const
{
    return entries_[std::clamp(row, 0, kTableRows)].record;
}

void LearnTable::SetRecord(int row, const CodeRecord& record)
{
    if (row < 1 || row > kTableRows || entries_[row].record == record)
        return;
    entries_[row].record = record;
    RowChanged(row);
}

void LearnTable::SetEntryFlag(int row, std::int32_t flag)
{
    if (row >= 1 && row <= kTableRows)
        entries_[row].record.EntryFlag = flag;
}

void LearnTable::ClearCodeRecord(int row)
{
    SetRecord(row, CodeRecord{});
}

bool LearnTable::IsEmptyRow(int row) const
{
    return Trim(Cell(ColCarry, row)).empty();
}

void LearnTable::SetCursor(int col, int row)
{
    col_ = std::clamp(col, 0, 4);
    row_ = std::clamp(row, 1, kTableRows);
    if (onCursorChanged)
        onCursorChanged(col_, row_);
}

void LearnTable::CopyRow()
{
    copySourceRow_ = row_;
}

void LearnTable::PasteRow()
{
    const int source = copySourceRow_;
    if (source < 1 || source > kTableRows || source == row_)
        return;
    CopyEntry(source, row_);
    RowChanged(row_);
}

void LearnTable::DeleteRow()
{
    for (int row = row_; row < kTableRows; ++row) {
        CopyEntry(row + 1, row);
        RowChanged(row);
    }
    ClearEntry(kTableRows);
    RowChanged(kTableRows);
}

void LearnTable::InsertRow()
{
    for (int row = kTableRows; row > row_; --row) {
        CopyEntry(row - 1, row);
        RowChanged(row);
    }
    ClearEntry(row_);
    RowChanged(row_);
}

void LearnTable::ClearAll()
{
    for (int row = 1; row <= kTableRows; ++row) {
        ClearEntry(row);
        RowChanged(row);
    }
}

bool LearnTable::GoToNextEmptyRow()
{
    // Row 250 is never tested: a full table leaves the cursor where it is.
    for (int row = row_; row < kTableRows; ++row) {
        if (IsEmptyRow(row)) {
            SetCursor(ColCarry, row);
            if (onFocusRequested)
                onFocusRequested();
            return true;
        }
    }
    return false;
}

void LearnTable::CopyEntry(int from, int to)
{
    for (int col = ColCarry; col <= ColResult; ++col) {
        entries_[to].cells[col] = entries_[from].cells[col];
        entries_[to].fileBytes[col] = entries_[from].fileBytes[col];
    }
    entries_[to].record = entries_[from].record;
}

void LearnTable::ClearEntry(int row)
{
    for (int col = ColCarry; col <= ColResult; ++col) {
        entries_[row].cells[col].clear();
        entries_[row].fileBytes[col].clear();
    }
    entries_[row].record = CodeRecord{};
}

void LearnTable::RowChanged(int row)
{
    if (onContentChanged)
        onContentChanged();
    if (onRowChanged)
        onRowChanged(row);
}


}  // namespace qmx5

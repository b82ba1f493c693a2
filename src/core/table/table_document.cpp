#include "table/table_document.h"

namespace qmx5 {

TableDocument::TableDocument()
{
    table_.onContentChanged = [this] { SetModified(true); };
}

void TableDocument::Reset()
{
    table_.ClearAll();
    table_.SetCursor(ColCarry, 1);
    table_.SetCopySourceRow(0);
    fileName_.clear();
    SetModified(false);
}

void TableDocument::Opened(const std::string& path)
{
    table_.SetCursor(ColCarry, 1);
    table_.SetCopySourceRow(0);
    fileName_ = path;
    SetModified(false);
}

void TableDocument::Saved(const std::string& path)
{
    fileName_ = path;
    SetModified(false);
}

void TableDocument::SetModified(bool on)
{
    if (modified_ == on)
        return;
    modified_ = on;
    if (onModifiedChanged)
        onModifiedChanged(on);
}

}  // namespace qmx5

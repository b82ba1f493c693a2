#pragma once
// The learning table as a document: the table, the file it came from or went
// to, and whether it holds changes that file does not have. The flag follows
// the table's own changes (every cell and record it stores, whoever asked);
// only a new table, a file read and a successful save clear it, so no caller
// ever sets it.
#include <functional>
#include <string>

#include "table/learn_table.h"

namespace qmx5 {

class TableDocument {
public:
    TableDocument();
    TableDocument(const TableDocument&) = delete;
    TableDocument& operator=(const TableDocument&) = delete;

    // Every change made through the table marks the document.
    LearnTable& Table() { return table_; }
    const LearnTable& Table() const { return table_; }

    bool Modified() const { return modified_; }
    // The table file last read or written; empty for a new table.
    const std::string& FileName() const { return fileName_; }

    // New: every entry emptied, the cursor on row 1, no copy source, no file.
    void Reset();
    // The table now holds what `path` holds: read from it, or written to it.
    void Opened(const std::string& path);
    void Saved(const std::string& path);
    // The remembered file is not this table's (it could not be read).
    void ForgetFileName() { fileName_.clear(); }
    // The file name remembered from the last run, before it is read again.
    void RememberFileName(const std::string& path) { fileName_ = path; }

    // The flag changed (both ways).
    std::function<void(bool modified)> onModifiedChanged;

private:
    void SetModified(bool on);

    LearnTable table_;
    std::string fileName_;
    bool modified_ = false;
};

}  // namespace qmx5

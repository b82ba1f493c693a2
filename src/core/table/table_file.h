#pragma once
// The table file: the whole learning table as Shift-JIS text with CR LF line
// ends, the header line and then one keyed line per entry, all 250 of them.
#include <string>

#include "shell/receive_log.h"
#include "shell/view.h"
#include "table/learn_table.h"

namespace qmx5 {

inline constexpr const char* kTableFileHeader = "Q-MX5 Table File";

// The file's bytes for the table.
std::string TableFileText(const LearnTable& table);

// Writes the table to `path`; the old file is replaced only by a complete new
// one. Returns the reason of a failure (UTF-8), empty on success.
std::string WriteTableFile(const std::string& path, const LearnTable& table);

enum class TableReadResult {
    Read,       // the table was emptied and filled from the file, perhaps only in part
    NotOpened,  // the file could not be opened; nothing changed
    Declined,   // no header, and the user chose not to open it; nothing changed
    Stopped,    // a bad pattern or data number ended the reading after a message box
};

// Empties the table and the receive log, then fills rows 1, 2, ... from the
// entry lines in file order. With `logEntries` (the wave data window is
// visible) each entry with a carrier is then logged as its TableLogLine.
// `questions` asks about a file without the header and tells a bad number.
TableReadResult ReadTableFile(const std::string& path, LearnTable& table, Questions& questions, ReceiveLog& log,
                              bool logEntries);

// "[%03d] " and the entry's keyed fields as the file has them, without the
// text cells and without a closing comma.
std::string TableLogLine(int entry, const CodeRecord& record);

}  // namespace qmx5

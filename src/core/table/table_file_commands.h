#pragma once
// The File menu's Open and Save of the table file and the reopen at start-up,
// everything but the file dialogs themselves and the waveform lanes.
#include <array>
#include <string>

#include "shell/messages.h"
#include "shell/receive_log.h"
#include "shell/view.h"
#include "table/table_document.h"

namespace qmx5 {

struct TableFileFilter {
    const char* text;     // as the dialog lists it
    const char* pattern;  // the file names it shows
};

// Shared by the open and the save dialog, in this order; indices count from 1.
inline constexpr std::array<TableFileFilter, 4> kTableFileFilters{{
    {kTextFileFilterText, "*.Txt"},
    {kCsvFileFilterText, "*.Csv"},
    {kImageFileFilterText, "*.Bmp"},
    {kAllFilesFilterText, "*.*"},
}};
inline constexpr int kTableFileDialogFilter = 2;  // chosen when either dialog opens
inline constexpr int kTableFileImageFilter = 3;   // a table cannot be saved as an image
inline constexpr const char* kTableFileDefaultExt = "Csv";

// The 1-based index of a filter text as the dialog returns it, 0 if unknown.
int TableFileFilterIndex(const std::string& filterText);

// Before the open dialog: while the table holds unsaved changes the user is
// asked whether to drop them. False: do not open.
bool ConfirmTableFileOpen(const TableDocument& document, Questions& questions);

// Reads the chosen file. When it was read: the document holds the file
// unmodified, its path in panel 3, the cursor on row 1, column 1, the copy
// source reset with the Copy item's caption "コピー (&Copy)", and both
// waveform lanes cleared. Returns whether it was read; a reading stopped by a
// bad number leaves the part it read, a change the document keeps marked.
// `waveDataVisible`: the wave data window is shown, and the entries read are
// listed in `log`.
bool OpenTableFile(const std::string& path, TableDocument& document, View& view, ReceiveLog& log,
                   bool waveDataVisible);

// At the first showing of the main window: reads the remembered table file
// as OpenTableFile does. A file that cannot be opened, or whose reading the
// user declined, is forgotten (the file name emptied); one whose reading was
// stopped by a bad number is kept. Returns whether a file was read.
bool ReopenTableFile(TableDocument& document, View& view, ReceiveLog& log, bool waveDataVisible);

// After the save dialog, with the filter chosen there. The image filter saves
// nothing. A saved table shows its path in panel 3, becomes the document's
// file and is no longer modified. A failed save says so in a message box
// naming the path and changes nothing else. Returns whether the file was
// written.
bool SaveTableFile(const std::string& path, int filterIndex, TableDocument& document, Questions& questions,
                   StatusView& status);

}  // namespace qmx5

#pragma once
// Writing the learning table into the board's slots: per row the
// code-writing sequence and a store line, each store acknowledged within a
// second. A machine without I/O: events in, lines to send and the end out.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/clock.h"
#include "shell/view.h"
#include "table/learn_table.h"

namespace qmx5 {

enum class WriteRange { AllRows, CursorRow };  // rbWriteAll, rbWriteOne
enum class BlankRows { Skip, Delete };         // rbSpcSkip, rbSpcDel

struct TableWriteOptions {
    WriteRange range = WriteRange::AllRows;
    BlankRows blanks = BlankRows::Skip;
};

enum class TableWriteEnd {
    Completed,        // every row of the range was stored
    Stopped,          // Cancel, taken after the row in progress
    NotAcknowledged,  // a store got no "ACK" in time; the write ends there
};

// What one event asks of the caller.
struct TableWriteStep {
    std::vector<std::string> lines;          // to send, in order
    std::string status;                      // the store line, for status panel 0
    std::optional<int> acknowledged;         // the slot whose store was just acknowledged
    std::optional<std::uint32_t> wakeInMs;   // call OnTimer again after this long
    std::optional<TableWriteEnd> end;
};

class TableWriter {
public:
    static constexpr std::uint32_t kAckTimeoutMs = 1000;

    TableWriter(LearnTable& table, const Clock& clock) : table_(table), clock_(clock) {}

    // Starts a run from row 1 (all rows) or from the cursor row.
    TableWriteStep Start(const TableWriteOptions& options);
    // "ACK" or the board's version line arrived (AckFlag set).
    TableWriteStep OnAck();
    // A timer fired; ends the run once the acknowledgement is overdue.
    TableWriteStep OnTimer();
    // The line is gone: the store awaited will get no ACK, the run ends now.
    TableWriteStep OnLinkLost() { return running_ ? Finish(TableWriteEnd::NotAcknowledged) : TableWriteStep{}; }
    // Cancel: the run ends after the row whose store is awaited.
    void RequestStop() { stopRequested_ = running_; }

    bool Running() const { return running_; }
    // The slot being stored, or the one that went unacknowledged.
    int Slot() const { return slot_; }

private:
    TableWriteStep WriteFrom(int row);
    TableWriteStep Finish(TableWriteEnd end);

    LearnTable& table_;
    const Clock& clock_;
    TableWriteOptions options_;
    bool running_ = false;
    bool stopRequested_ = false;
    int slot_ = 0;
    std::uint32_t storeSentMs_ = 0;
};

// The closing message box of a run: text and caption (warning icon, OK).
struct TableWriteNotice {
    std::string text;
    std::string caption;
    MsgIcon icon = MsgIcon::Warning;  // a completed write is good news
};
TableWriteNotice TableWriteEndNotice(TableWriteEnd end, int slot);

}  // namespace qmx5

#include "programming/table_write.h"

#include <cstdio>

#include "programming/transmit_commands.h"
#include "shell/messages.h"

namespace qmx5 {

TableWriteStep TableWriter::Start(const TableWriteOptions& options)
{
    options_ = options;
    running_ = true;
    stopRequested_ = false;
    table_.SetCursor(ColCarry, options.range == WriteRange::AllRows ? 1 : table_.Row());
    return WriteFrom(table_.Row());
}

TableWriteStep TableWriter::WriteFrom(int row)
{
    for (int r = row; r <= kTableRows; ++r) {
        const bool blank = table_.IsEmptyRow(r);
        if (blank && options_.blanks == BlankRows::Skip)
            continue;
        table_.SetEntryFlag(r, blank ? kEntryFlagDeleted : kEntryFlagCode);
        const CodeRecord& record = table_.Record(r);
        table_.SetCursor(ColCarry, r);

        TableWriteStep step;
        step.lines = SendCodeRecord(record, record.EntryFlag);
        step.status = StoreLine(r);
        step.lines.push_back(step.status);
        step.wakeInMs = kAckTimeoutMs + 1;
        slot_ = r;
        storeSentMs_ = clock_.NowMs();
        return step;
    }
    return Finish(TableWriteEnd::Completed);
}

TableWriteStep TableWriter::OnAck()
{
    if (!running_)
        return {};
    const int stored = slot_;
    TableWriteStep step;
    // A Cancel is reported as such even when the one row it came during is
    // the last row of the run.
    if (stopRequested_)
        step = Finish(TableWriteEnd::Stopped);
    else if (options_.range == WriteRange::CursorRow)
        step = Finish(TableWriteEnd::Completed);
    else
        step = WriteFrom(stored + 1);
    step.acknowledged = stored;
    return step;
}

TableWriteStep TableWriter::OnTimer()
{
    if (!running_)
        return {};
    // Unsigned, so a wrap of the millisecond counter is harmless.
    const std::uint32_t waited = clock_.NowMs() - storeSentMs_;
    if (waited > kAckTimeoutMs)
        return Finish(TableWriteEnd::NotAcknowledged);
    TableWriteStep step;
    step.wakeInMs = kAckTimeoutMs - waited + 1;
    return step;
}

TableWriteStep TableWriter::Finish(TableWriteEnd end)
{
    running_ = false;
    stopRequested_ = false;
    if (end == TableWriteEnd::Completed && options_.range == WriteRange::AllRows)
        table_.SetCursor(ColCarry, 1);
    TableWriteStep step;
    step.end = end;
    return step;
}

TableWriteNotice TableWriteEndNotice(TableWriteEnd end, int slot)
{
    switch (end) {
    case TableWriteEnd::Completed:
        return {kTableWriteCompletedText, kConfirmCaption, MsgIcon::Information};
    case TableWriteEnd::Stopped:
        return {kTableWriteStoppedText, kConfirmCaption};
    case TableWriteEnd::NotAcknowledged:
        break;
    }
    char number[16];
    std::snprintf(number, sizeof number, "%03d", slot);
    return {TableWriteNoAckText(number), kWarningCaption};
}

}  // namespace qmx5

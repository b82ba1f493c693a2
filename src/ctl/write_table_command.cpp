/*
 * Sends the rows of a table file to the board through the tool's own table write. The file is
 * loaded first, then the port is opened and the write started, and job turns run until the write
 * ends or the line is lost. Meanwhile the view turns the tool's callbacks into output lines and
 * its timer requests into deadlines that those turns fire. How the loop ended decides the closing
 * message and the exit code.
 */
#include "write_table_command.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <iostream>

#include "console_view.h"
#include "job_loop.h"
#include "link/clock.h"
#include "posix_port.h"
#include "programming/table_write.h"
#include "programming/transmit_commands.h"
#include "table/table_file.h"
#include "tool/headless_view.h"
#include "tool/tool.h"

namespace qmx5::ctl {
namespace {

struct Options {
    std::string file;
    std::string port;
    bool deleteBlank = false;
};

// Gives a bare false without a message; the caller prints the usage. A second file name, an
// unknown option and a --port without a value all fail.
bool ParseOptions(const Args& args, Options& options)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--port" && i + 1 < args.size())
            options.port = args[++i];
        else if (args[i] == "--delete-blank")
            options.deleteBlank = true;
        else if (args[i].rfind("--", 0) != 0 && options.file.empty())
            options.file = args[i];
        else
            return false;
    }
    return !options.file.empty() && !options.port.empty();
}

// The tool's view for a table write at the command line: each acknowledged
// store is a line on `out`; message boxes stay silent (the command says how
// the write ended); the tool's timers are deadlines on the clock.
class CommandView final : public HeadlessView {
public:
    CommandView(const Clock& clock, std::ostream& out) : timers(clock), out_(out) {}

    // Null until the port is open; up to then a change counts as slot 0 and prints nothing.
    Tool* tool = nullptr;

    void TableWriteChanged() override
    {
        // The tool may report a change without a new acknowledgement, so a slot is printed only
        // when it differs from the last one seen. Slots 1, 1, 0, 2 print a line for 1 and one for
        // 2.
        const int slot = tool ? tool->TableWriteAcknowledged() : 0;
        if (slot != 0 && slot != shownAck_)
            out_ << StoreLine(slot) << " ACK\n" << std::flush;
        shownAck_ = slot;
    }
    void StartTimer(ToolTimer timer, std::uint32_t ms) override { timers.Start(timer, ms); }
    void StopTimer(ToolTimer timer) override { timers.Stop(timer); }

    TimerDeadlines timers;

private:
    std::ostream& out_;
    int shownAck_ = 0;
};

}  // namespace

int RunWriteTable(const Args& args)
{
    return RunWriteTableTo(args, std::cout, std::cerr);
}

int RunWriteTableTo(const Args& args, std::ostream& out, std::ostream& err)
{
    Options options;
    if (!ParseOptions(args, options)) {
        err << "usage: qmx5ctl write-table " << kWriteTableUsage << '\n';
        return 2;
    }
    // The tool is built on the clock, port and view, so they are declared before it and destroyed
    // after it.
    SteadyClock clock;
    PosixPort port;
    CommandView view(clock, out);
    Tool tool(view, port, clock);
    ConsoleView reader(err);
    // Read before the port is opened, so a bad file never touches the line.
    switch (tool.ReadTable(options.file, reader)) {
    case TableReadResult::Read:
        break;
    case TableReadResult::Declined:
        err << "qmx5ctl write-table: " << options.file << " is not a table file; nothing was sent\n";
        return 1;
    default:
        err << "qmx5ctl write-table: cannot read the table file " << options.file << "; nothing was sent\n";
        return 1;
    }

    // Starts from the tool's current settings and replaces only the port name.
    RS232C wanted = tool.CurrentSettings().Port;
    wanted.PortName = options.port;
    if (!tool.ApplyPortSettings(wanted) || !tool.OpenTableWrite()) {
        err << "qmx5ctl write-table: Can't Open " << options.port << " (" << port.LastError() << ")\n";
        return 1;
    }
    view.tool = &tool;
    // A lost line ends the write at once: no acknowledgement is waited for.
    const LinkState& link = tool.Link();
    const auto lost = [&] { return port.HungUp() || link.LinkLost || !link.PortOpen; };
    tool.StartTableWrite({WriteRange::AllRows, options.deleteBlank ? BlankRows::Delete : BlankRows::Skip});
    while (!tool.TableWriteEnded() && !lost()) {
        // Waiting at most a tenth of the acknowledgement timeout keeps the checks for a lost line
        // frequent. The turn also checks `lost` right after its wait, before the tool reads the
        // port.
        if (!RunJobTurn(tool, port, view.timers, TableWriter::kAckTimeoutMs / 10, lost))
            break;
    }
    // Taken before the port is closed, so closing cannot change how the write is reported. Empty
    // means that the loop stopped because of the line.
    const auto end = tool.TableWriteEnded();
    tool.ClosePort();
    if (!end) {
        char slot[8];
        // Pads to three digits, so slot 7 reads "007".
        std::snprintf(slot, sizeof slot, "%03d", tool.TableWriteSlot());
        err << "qmx5ctl write-table: the line to " << options.port << " was lost while slot " << slot
            << " was written; nothing more was sent\n";
        return 1;
    }
    const TableWriteNotice notice = TableWriteEndNotice(*end, tool.TableWriteSlot());
    if (end == TableWriteEnd::NotAcknowledged) {
        err << StoreLine(tool.TableWriteSlot()) << " no ACK\n" << notice.text << '\n';
        return 1;
    }
    out << notice.text << '\n';
    return 0;
}

}  // namespace qmx5::ctl

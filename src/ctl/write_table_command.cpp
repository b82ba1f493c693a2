#include "write_table_command.h"

#include <cstdio>
#include <iostream>

#include "console_view.h"
#include "link/clock.h"
#include "link/device_link.h"
#include "link/dispatcher.h"
#include "posix_port.h"
#include "programming/table_write.h"
#include "programming/transmit_commands.h"
#include "table/table_file.h"

namespace qmx5::ctl {
namespace {

struct Options {
    std::string file;
    std::string port;
    bool deleteBlank = false;
};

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
    ConsoleView view(err);
    LearnTable table;
    switch (ReadTableFile(options.file, table, view, false)) {
    case TableReadResult::Read:
        break;
    case TableReadResult::Declined:
        err << "qmx5ctl write-table: " << options.file << " is not a table file; nothing was sent\n";
        return 1;
    default:
        err << "qmx5ctl write-table: cannot read the table file " << options.file << "; nothing was sent\n";
        return 1;
    }

    SteadyClock clock;
    PosixPort port;
    RS232C rs;
    rs.PortName = options.port;
    Dispatcher dispatcher(view, {});
    DeviceLink link(rs, port, clock, view, dispatcher);
    if (!link.OpenPort(true)) {
        err << "qmx5ctl write-table: Can't Open " << options.port << " (" << port.LastError() << ")\n";
        return 1;
    }

    TableWriter writer(table, clock);
    // A lost line ends the write at once: no line is sent into it and no
    // acknowledgement is waited for.
    const auto lost = [&] { return port.HungUp() || rs.LinkLost || !rs.PortOpen; };
    const auto apply = [&](const TableWriteStep& step) {
        if (step.acknowledged)
            out << StoreLine(*step.acknowledged) << " ACK\n" << std::flush;
        for (const std::string& line : step.lines) {
            if (lost())
                return;
            link.SendCommand(line);
        }
    };
    TableWriteStep step = writer.Start({WriteRange::AllRows, options.deleteBlank ? BlankRows::Delete : BlankRows::Skip});
    apply(step);
    while (!step.end && !lost()) {
        port.WaitReadable(static_cast<int>(TableWriter::kAckTimeoutMs / 10));
        if (lost())
            break;
        link.PollPort();
        if (dispatcher.AckFlag()) {
            dispatcher.SetAckFlag(false);
            step = writer.OnAck();
        } else {
            step = writer.OnTimer();
        }
        apply(step);
    }
    if (!step.end) {
        link.ClosePort();
        char slot[8];
        std::snprintf(slot, sizeof slot, "%03d", writer.Slot());
        err << "qmx5ctl write-table: the line to " << options.port << " was lost while slot " << slot
            << " was written; nothing more was sent\n";
        return 1;
    }
    link.ClosePort();

    const TableWriteNotice notice = TableWriteEndNotice(*step.end, writer.Slot());
    if (step.end == TableWriteEnd::NotAcknowledged) {
        err << StoreLine(writer.Slot()) << " no ACK\n" << notice.text << '\n';
        return 1;
    }
    out << notice.text << '\n';
    return 0;
}

}  // namespace qmx5::ctl

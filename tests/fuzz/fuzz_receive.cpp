// Received bytes through the line cutter and the dispatcher, with every
// delimiter setting and arbitrary silences between bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "link/device_link.h"
#include "link/dispatcher.h"
#include "core/fakes.h"
#include "support/silent_view.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    static const char* kDelimiters[] = {"無し", "ETX", "CR", "LF", "CRLF"};
    qmx5::RS232C rs;
    rs.RecvDlmt = kDelimiters[data[0] % 5];
    rs.RecvTout = data[1];
    qmx5::testing::SilentView view;
    qmx5::DispatchHooks hooks;
    hooks.moveTableCursor = [](int row) {
        if (row < 1 || row > 249)
            __builtin_trap();
    };
    qmx5::ReceiveLog log(&view);
    qmx5::Dispatcher dispatcher(log, hooks);
    qmx5::testing::FakePort port;
    qmx5::testing::FakeClock clock;
    qmx5::DeviceLink link(rs, port, clock, view, view, dispatcher);
    link.OpenPort(true);
    // Runs of bytes separated by 0xFE followed by a silence length.
    for (std::size_t i = 2; i < size; ++i) {
        if (data[i] == 0xFE && i + 1 < size) {
            link.PollPort();
            clock.now += data[++i];
            link.PollPort();
            continue;
        }
        port.incoming.push_back(data[i]);
    }
    link.PollPort();
    clock.now += 1000;
    link.PollPort();
    return 0;
}

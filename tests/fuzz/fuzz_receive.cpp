// Received bytes through the line cutter and the dispatcher, with every
// delimiter setting and arbitrary silences between bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "link/device_link.h"
#include "link/dispatcher.h"
#include "support/silent_view.h"

namespace {

using NullView = qmx5::testing::SilentView;

class BytePort : public qmx5::Port {
public:
    bool Open(const std::string&, const qmx5::LineSettings&) override { return true; }
    void Close() override {}
    bool IsOpen() const override { return true; }
    bool Reconfigure(const qmx5::LineSettings&) override { return true; }
    std::size_t Write(const std::vector<std::uint8_t>& b) override { return b.size(); }
    std::vector<std::uint8_t> TakeWaiting() override
    {
        std::vector<std::uint8_t> out;
        out.swap(waiting);
        return out;
    }
    bool TakeLineError() override { return false; }
    std::vector<std::uint8_t> waiting;
};

class StepClock : public qmx5::Clock {
public:
    std::uint32_t NowMs() const override { return now; }
    std::uint32_t now = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    static const char* kDelimiters[] = {"無し", "ETX", "CR", "LF", "CRLF"};
    qmx5::RS232C rs;
    rs.RecvDlmt = kDelimiters[data[0] % 5];
    rs.RecvTout = data[1];
    NullView view;
    qmx5::DispatchHooks hooks;
    hooks.moveTableCursor = [](int row) {
        if (row < 1 || row > 249)
            __builtin_trap();
    };
    qmx5::Dispatcher dispatcher(view, hooks);
    BytePort port;
    StepClock clock;
    qmx5::DeviceLink link(rs, port, clock, view, dispatcher);
    link.OpenPort(true);
    // Runs of bytes separated by 0xFE followed by a silence length.
    for (std::size_t i = 2; i < size; ++i) {
        if (data[i] == 0xFE && i + 1 < size) {
            link.PollPort();
            clock.now += data[++i];
            link.PollPort();
            continue;
        }
        port.waiting.push_back(data[i]);
    }
    link.PollPort();
    clock.now += 1000;
    link.PollPort();
    return 0;
}

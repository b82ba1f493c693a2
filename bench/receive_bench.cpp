// The receive path: wave-data lines cut from raw bytes, turned into display
// text and dispatched. 115200 baud carries about 11,500 bytes, some 550
// wave-data lines, per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "link/device_link.h"
#include "link/dispatcher.h"
#include "support/silent_view.h"

namespace {

using QuietView = qmx5::testing::SilentView;

class BufferPort : public qmx5::Port {
public:
    bool Open(const std::string&, const qmx5::LineSettings&) override { return true; }
    void Close() override {}
    bool IsOpen() const override { return true; }
    bool Reconfigure(const qmx5::LineSettings&) override { return true; }
    std::size_t Write(const std::vector<std::uint8_t>& b) override { return b.size(); }
    // A capture's bytes once per refill, then nothing: the link reads until
    // the port has nothing more, as a real port runs dry.
    std::vector<std::uint8_t> TakeWaiting() override
    {
        if (!refilled)
            return {};
        refilled = false;
        return bytes;
    }
    bool TakeLineError() override { return false; }
    std::vector<std::uint8_t> bytes;
    bool refilled = false;
};

class ZeroClock : public qmx5::Clock {
public:
    std::uint32_t NowMs() const override { return 0; }
    std::uint32_t BusyMs() const override { return 0; }
};

void BM_ReceiveWaveLines(benchmark::State& state)
{
    BufferPort port;
    for (int i = 0; i < 512; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "[%03d],%05d,%06d\r\n", i, 560, i % 2 ? 1120 : 2250);
        port.bytes.insert(port.bytes.end(), line, line + std::string(line).size());
    }
    QuietView view;
    long lines = 0;
    qmx5::DispatchHooks hooks;
    hooks.addWaveLine = [&lines](const std::string& text) { lines += static_cast<long>(text.size() > 0); };
    qmx5::ReceiveLog log(&view);
    qmx5::Dispatcher dispatcher(log, hooks);
    qmx5::RS232C rs;
    ZeroClock clock;
    qmx5::DeviceLink link(rs, port, clock, view, view, dispatcher);
    link.OpenPort(true);
    for (auto _ : state) {
        port.refilled = true;
        link.PollPort();
    }
    if (lines != 512 * static_cast<long>(state.iterations()))
        state.SkipWithError("not every line was dispatched");
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReceiveWaveLines);

}  // namespace

#include "flash_command.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "console_view.h"
#include "job_loop.h"
#include "link/clock.h"
#include "posix_port.h"
#include "programming/flash_inputs.h"
#include "programming/flash_protocol.h"
#include "tool/tool.h"

namespace qmx5::ctl {
namespace {

volatile sig_atomic_t stopRequested = 0;

void OnInterrupt(int)
{
    stopRequested = 1;
}

// Ctrl-C asks the update to stop between two bytes, so that it still says
// where it stood.
class InterruptAsStop {
public:
    InterruptAsStop()
    {
        stopRequested = 0;
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigaction(SIGINT, &action, &previous_);
    }
    ~InterruptAsStop() { sigaction(SIGINT, &previous_, nullptr); }

private:
    struct sigaction previous_ {};
};

struct Options {
    std::string port, program, image;
};

bool ParseOptions(const Args& args, Options& options)
{
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        const std::string& value = args[i + 1];
        if (args[i] == "--port")
            options.port = value;
        else if (args[i] == "--program")
            options.program = value;
        else if (args[i] == "--image")
            options.image = value;
        else
            return false;
    }
    return args.size() % 2 == 0 && !options.port.empty() && !options.program.empty() && !options.image.empty();
}

// One line, rewritten in place: the program bytes, then the blocks with the
// rate and the time left.
class ProgressLine {
public:
    explicit ProgressLine(std::ostream& err) : err_(err) {}

    void Update(const FlashUpdate& update, std::uint32_t nowMs, bool force = false)
    {
        if (!force && nowMs - shownMs_ < 200)
            return;
        shownMs_ = nowMs;
        char text[128];
        if (update.State() < flash::kWaitBlockReady) {
            std::snprintf(text, sizeof text, "program %zu/%zu bytes", update.ProgramBytesSent(),
                          update.ProgramSize());
        } else {
            if (imageStartMs_ == 0)
                imageStartMs_ = nowMs == 0 ? 1 : nowMs;
            const double seconds = std::max(1u, nowMs - imageStartMs_) / 1000.0;
            const double rate = static_cast<double>(update.BlocksDone() * kRomBlockSize) / seconds;
            const std::size_t left = (update.BlockCount() - update.BlocksDone()) * kRomBlockSize;
            const int secondsLeft = rate > 0 ? static_cast<int>(static_cast<double>(left) / rate + 0.5) : 0;
            std::snprintf(text, sizeof text, "blocks %zu/%zu  %.0f B/s  %d:%02d left", update.BlocksDone(),
                          update.BlockCount(), rate, secondsLeft / 60, secondsLeft % 60);
        }
        err_ << '\r' << text << "\x1b[K" << std::flush;
        shown_ = true;
    }

    void End()
    {
        if (shown_)
            err_ << '\n';
    }

private:
    std::ostream& err_;
    std::uint32_t shownMs_ = 0;
    std::uint32_t imageStartMs_ = 0;
    bool shown_ = false;
};

// What the dialog would show, kept for the report at the end; the progress
// goes to its line as the update runs.
class Screen : public FlashScreen {
public:
    Screen(std::ostream& err, const Clock& clock) : progress_(err), clock_(clock) {}

    std::string panels[3];
    std::vector<std::string> log;
    std::string message;
    FlashEnd end = FlashEnd::Running;

    void Progress(const FlashUpdate& update) { progress_.Update(update, clock_.NowMs()); }
    void Ended(const FlashUpdate& update) override
    {
        progress_.Update(update, clock_.NowMs(), true);
        progress_.End();
        end = update.End();
    }

    void Show(const std::vector<FlashAction>& actions) override
    {
        for (const FlashAction& action : actions) {
            if (const auto* status = std::get_if<FlashStatus>(&action))
                panels[status->panel] = status->text;
            else if (const auto* line = std::get_if<FlashLog>(&action))
                log.push_back(line->line);
            else if (const auto* box = std::get_if<FlashMessage>(&action))
                message = box->text;
        }
    }

private:
    ProgressLine progress_;
    const Clock& clock_;
};

// The console's view with the tool's timers for the job loop.
class FlashView final : public ConsoleView {
public:
    FlashView(std::ostream& err, const Clock& clock) : ConsoleView(err), timers(clock) {}
    void StartTimer(ToolTimer timer, std::uint32_t ms) override { timers.Start(timer, ms); }
    void StopTimer(ToolTimer timer) override { timers.Stop(timer); }

    TimerDeadlines timers;
};

const char* EndName(FlashEnd end)
{
    switch (end) {
    case FlashEnd::TimedOut:
        return "the board did not answer in time";
    case FlashEnd::WrongByte:
        return "the board answered a wrong byte";
    case FlashEnd::Stopped:
        return "stopped";
    case FlashEnd::LineLost:
        return "the line was lost";
    default:
        return "";
    }
}

}  // namespace

int RunFlash(const Args& args)
{
    return RunFlashTo(args, std::cout, std::cerr);
}

int RunFlashTo(const Args& args, std::ostream& out, std::ostream& err)
{
    Options options;
    if (!ParseOptions(args, options)) {
        err << "usage: qmx5ctl flash " << kFlashUsage << '\n';
        return 2;
    }
    SteadyClock clock;
    FlashInputsResult inputs = LoadFlashInputs(options.program, options.image, clock, [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    });
    if (!inputs.loaded) {
        err << "qmx5ctl flash: " << inputs.message << '\n';
        return 1;
    }
    PosixPort port;
    InterruptAsStop interrupt;
    // The window's update job, run by the tool on the port it hands over.
    FlashView view(err, clock);
    Tool tool(view, port, clock);
    if (!tool.BeginFirmwareUpdate(options.port)) {
        err << "qmx5ctl flash: Can't Open " << options.port << " (" << port.LastError() << ")\n";
        return 1;
    }
    Screen screen(err, clock);
    if (!tool.StartFirmwareUpdate(std::move(inputs.inputs), screen))
        return 1;
    while (tool.FirmwareUpdateRunning()) {
        if (!RunJobTurn(tool, port, view.timers, 250, [] { return stopRequested != 0; })) {
            tool.StopFirmwareUpdate();
            break;
        }
        if (const FlashUpdate* update = tool.FirmwareUpdateProgress())
            screen.Progress(*update);
    }
    tool.ClosePort();

    if (screen.end == FlashEnd::Completed) {
        out << screen.message << '\n';
        return 0;
    }
    err << "qmx5ctl flash: failed: " << EndName(screen.end) << '\n';
    for (const std::string& panel : screen.panels) {
        if (!panel.empty())
            err << "  " << panel << '\n';
    }
    for (const std::string& line : screen.log)
        err << "  " << line << '\n';
    err << screen.message << '\n';
    return 1;
}

}  // namespace qmx5::ctl

#include "flash_command.h"

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "link/clock.h"
#include "posix_port.h"
#include "programming/flash_inputs.h"
#include "programming/flash_link.h"
#include "programming/flash_protocol.h"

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

// What the dialog would show, kept for the report at the end.
struct Screen {
    std::string panels[3];
    std::vector<std::string> log;
    std::string message;

    void Show(const std::vector<FlashAction>& actions)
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
};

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
    if (!port.Open(options.port, flash::kProgramLine)) {
        err << "qmx5ctl flash: Can't Open " << options.port << " (" << port.LastError() << ")\n";
        return 1;
    }

    InterruptAsStop interrupt;
    FlashUpdate update(std::move(inputs.inputs.program), std::move(inputs.inputs.image));
    FlashLink link(update, port);
    Screen screen;
    ProgressLine progress(err);
    screen.Show(link.Start(clock.NowMs()));
    while (update.Running()) {
        // Wake at the time-out at the latest; a byte wakes at once.
        port.WaitReadable(static_cast<int>(std::min<std::uint32_t>(update.MsUntilTimeout(clock.NowMs()) + 1, 250)));
        if (stopRequested)
            update.RequestStop();
        const std::uint32_t now = clock.NowMs();
        screen.Show(link.Poll(now));
        progress.Update(update, now);
    }
    progress.Update(update, clock.NowMs(), true);
    progress.End();
    port.Close();

    if (update.End() == FlashEnd::Completed) {
        out << screen.message << '\n';
        return 0;
    }
    err << "qmx5ctl flash: failed: " << EndName(update.End()) << '\n';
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

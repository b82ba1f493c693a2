// qmx5-sim: a Q-MX5 board on a pseudo-terminal.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "boot_loader.h"
#include "capture_player.h"
#include "paced_output.h"
#include "pty.h"
#include "qmx5_version.h"
#include "shell/standard_options.h"
#include "sim_board.h"
#include "slot_table.h"

namespace {

using qmx5::sim::PacedOutput;
using qmx5::sim::Pty;
using qmx5::sim::SimBoard;

struct Options {
    std::string linkPath;
    std::string dropOn;
    int noAckFrom = 0;
    int listErrorFrom = 0;
    bool bootLoader = false;
    bool playOnce = false;
    bool burst = false;
    int pressDelayMs = 0;
    qmx5::sim::BootLoaderOptions boot;
    std::vector<std::string> transcripts;
};

std::string Usage()
{
    return std::string(
               "usage: qmx5-sim [OPTION...] [TRANSCRIPT...]\n"
               "  Prints the path of its pseudo-terminal, then every line it receives.\n"
               "  On \"A\" it plays the next capture of the TRANSCRIPTs, in turn.\n"
               "  It sends at the line speed the tool set (ten bit times a byte; 115200 baud\n"
               "  when unknown), and a capture's lines as its pulses end, as a held button does.\n"
               "  --link PATH            also makes PATH a symbolic link to the terminal\n"
               "  --drop-on LINE         closes the line (a pulled cable) when LINE is received\n"
               "  --no-ack-from N        stores into slot N and later are neither kept nor acknowledged\n"
               "  --list-error-from N    lists of slot N and later answer with Error\n"
               "  --press-delay MS       plays a capture MS after \"A\", as if a button were pressed then\n"
               "  --play-once            plays each capture once; later learnings wait\n"
               "  --burst                sends everything at once, a capture included (fast tests)\n"
               "  --boot-loader          speaks the boot loader's byte protocol instead of lines,\n"
               "                         answering every byte at once (no wire time)\n")
           + qmx5::sim::kBootLoaderUsage
           + "  'drop' on standard input closes the line too.\n"
             "  --help, --version      print this text or the version\n";
}

bool ParseNumber(const std::string& text, int& value)
{
    try {
        std::size_t used = 0;
        value = std::stoi(text, &used);
        return used == text.size() && value >= 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    if (!qmx5::sim::TakeBootLoaderOptions(args, options.boot, error)) {
        std::fprintf(stderr, "qmx5-sim: %s\n", error.c_str());
        return false;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--link" && hasValue)
            options.linkPath = args[++i];
        else if (arg == "--drop-on" && hasValue)
            options.dropOn = args[++i];
        else if (arg == "--no-ack-from" && hasValue) {
            if (!ParseNumber(args[++i], options.noAckFrom))
                return false;
        } else if (arg == "--list-error-from" && hasValue) {
            if (!ParseNumber(args[++i], options.listErrorFrom))
                return false;
        } else if (arg == "--press-delay" && hasValue) {
            if (!ParseNumber(args[++i], options.pressDelayMs))
                return false;
        } else if (arg == "--play-once")
            options.playOnce = true;
        else if (arg == "--burst")
            options.burst = true;
        else if (arg == "--boot-loader")
            options.bootLoader = true;
        else if (arg.rfind("--", 0) == 0)
            return false;
        else
            options.transcripts.push_back(arg);
    }
    return true;
}

void SaveImage(const Options& options, const qmx5::sim::BootLoader& loader)
{
    if (options.boot.saveImagePath.empty())
        return;
    std::FILE* out = std::fopen(options.boot.saveImagePath.c_str(), "wb");
    if (out == nullptr)
        return;
    const std::string text = loader.ReceivedImageSRecords();
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
}

// Writes what the terminal takes now and keeps the rest.
void WriteSome(int fd, std::string& bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN)
                bytes.clear();  // the line is gone
            return;
        }
        bytes.erase(0, static_cast<std::size_t>(n));
    }
}

// Before a deliberate drop: what is already due still goes out.
void WriteAll(int fd, std::string& bytes)
{
    while (!bytes.empty()) {
        WriteSome(fd, bytes);
        pollfd p{fd, POLLOUT, 0};
        if (!bytes.empty() && poll(&p, 1, 1000) <= 0)
            return;
    }
}

// Milliseconds for poll() until `due`, rounded up; -1 for never.
int MillisecondsUntil(const std::optional<PacedOutput::Clock::time_point>& due, PacedOutput::Clock::time_point now)
{
    if (!due)
        return -1;
    if (*due <= now)
        return 0;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(*due - now).count();
    return static_cast<int>(left);
}

// Cuts what the tool sends at CR, LF or ETX; a leading STX is dropped.
class LineReader {
public:
    template <typename F>
    void Feed(const char* data, std::size_t size, F&& onLine)
    {
        for (std::size_t i = 0; i < size; ++i) {
            const char c = data[i];
            if (c == '\r' || c == '\n' || c == '\x03') {
                if (!line_.empty())
                    onLine(line_);
                line_.clear();
            } else if (c != '\x02') {
                line_ += c;
            }
        }
    }

private:
    std::string line_;
};

}  // namespace

int main(int argc, char** argv)
{
    const std::string usage = Usage();
    if (qmx5::AnswerStandardOptions(argc, argv, {"qmx5-sim", QMX5_VERSION, usage}))
        return 0;
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(usage.c_str(), stderr);
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    Pty pty;
    if (!pty.ok()) {
        std::perror("qmx5-sim: pseudo-terminal");
        return 1;
    }
    if (!options.linkPath.empty()) {
        std::error_code ec;
        std::filesystem::remove(options.linkPath, ec);
        std::filesystem::create_symlink(pty.slavePath(), options.linkPath, ec);
        if (ec) {
            std::fprintf(stderr, "qmx5-sim: cannot link %s: %s\n", options.linkPath.c_str(), ec.message().c_str());
            return 1;
        }
    }
    std::printf("%s\n", pty.slavePath().c_str());
    std::fflush(stdout);

    SimBoard board;
    qmx5::sim::CapturePlayer captures;
    for (const std::string& path : options.transcripts) {
        for (const std::string& problem : captures.LoadFile(path))
            std::fprintf(stderr, "qmx5-sim: %s\n", problem.c_str());
    }
    std::size_t played = 0;
    if (captures.Size() > 0) {
        board.nextCapture = [&] {
            if (options.playOnce && played >= captures.Size())
                return std::vector<std::string>();
            ++played;
            return captures.NextCapture();
        };
    }
    qmx5::sim::SlotTable slots;
    if (options.noAckFrom > 0)
        slots.SetSilentFrom(options.noAckFrom);
    if (options.listErrorFrom > 0)
        slots.SetListErrorFrom(options.listErrorFrom);
    board.AddHandler([&slots](const std::string& line, std::vector<std::string>& replies) {
        auto answer = slots.HandleLine(line);
        if (!answer)
            return false;
        replies = std::move(*answer);
        return true;
    });
    qmx5::sim::BootLoader loader(options.boot.faults);
    bool imageReported = false;
    LineReader reader;
    bool stdinOpen = true;
    // The board's words on their way: queued at their pace, then taken when
    // due into `unwritten` until the terminal accepts them. The boot loader
    // answers byte for byte as fast as it is spoken to.
    PacedOutput output;
    std::string unwritten;
    fcntl(pty.master(), F_SETFL, fcntl(pty.master(), F_GETFL) | O_NONBLOCK);
    const auto sendNow = [&](const std::string& bytes) {
        const auto now = PacedOutput::Clock::now();
        output.Add(bytes, now, now);
    };
    while (pty.ok()) {
        const auto now = PacedOutput::Clock::now();
        unwritten += output.TakeDue(now);
        WriteSome(pty.master(), unwritten);
        pollfd fds[2] = {{pty.master(), static_cast<short>(POLLIN | (unwritten.empty() ? 0 : POLLOUT)), 0},
                         {STDIN_FILENO, POLLIN, 0}};
        const int timeoutMs = unwritten.empty() ? MillisecondsUntil(output.NextDue(), now) : -1;
        if (poll(fds, stdinOpen ? 2 : 1, timeoutMs) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (stdinOpen && (fds[1].revents & (POLLIN | POLLHUP))) {
            char buf[256];
            const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
            if (n <= 0)
                stdinOpen = false;
            else if (std::string(buf, static_cast<std::size_t>(n)).find("drop") != std::string::npos)
                pty.Drop();
        }
        if (!pty.ok())
            break;
        if (fds[0].revents & POLLIN) {
            char buf[4096];
            const ssize_t n = read(pty.master(), buf, sizeof buf);
            if (n <= 0)
                continue;
            if (options.bootLoader) {
                std::string out;
                for (ssize_t i = 0; i < n; ++i) {
                    for (const std::uint8_t byte : loader.Feed(static_cast<std::uint8_t>(buf[i])))
                        out += static_cast<char>(byte);
                }
                sendNow(out);
                if (loader.Finished() && !imageReported) {
                    imageReported = true;
                    SaveImage(options, loader);
                    std::printf("image received: %zu blocks\n", loader.ReceivedBlocks().size());
                    std::fflush(stdout);
                }
                if (loader.LineDropRequested()) {
                    unwritten += output.TakeDue(PacedOutput::Clock::now());
                    WriteAll(pty.master(), unwritten);
                    pty.Drop();
                }
                continue;
            }
            // The tool may have changed the line speed since the last line.
            output.SetBaudRate(options.burst ? 0 : pty.BaudRate());
            reader.Feed(buf, static_cast<std::size_t>(n), [&](const std::string& line) {
                std::printf("< %s\n", line.c_str());
                std::fflush(stdout);
                if (!pty.ok())
                    return;
                if (!options.dropOn.empty() && line == options.dropOn) {
                    pty.Drop();
                    return;
                }
                if (line == "T")
                    output.DropCapture();  // learning switched off before the capture was out
                const auto replies = board.HandleLine(line);
                if (line != "A" || replies.size() < 2) {
                    std::string out;
                    for (const std::string& reply : replies)
                        out += reply + "\r\n";
                    sendNow(out);
                    return;
                }
                // After "A" the board reports its mode at once; the capture
                // follows when the button is pressed, each line as its pulse
                // ends.
                sendNow(replies.front() + "\r\n");
                const auto now = PacedOutput::Clock::now();
                const auto press = now + std::chrono::milliseconds(options.pressDelayMs);
                const std::vector<std::string> capture(replies.begin() + 1, replies.end());
                const auto times = qmx5::sim::CaptureLineTimes(capture);
                for (std::size_t k = 0; k < capture.size(); ++k)
                    output.Add(capture[k] + "\r\n", options.burst ? press : press + times[k], now, true);
            });
        }
    }
    if (options.bootLoader)
        SaveImage(options, loader);
    std::printf("line dropped\n");
    std::fflush(stdout);
    if (!options.linkPath.empty())
        std::filesystem::remove(options.linkPath);
    // Stay until stdin closes so that a parent can still talk to us.
    while (stdinOpen) {
        char buf[256];
        if (read(STDIN_FILENO, buf, sizeof buf) <= 0)
            break;
    }
    return 0;
}

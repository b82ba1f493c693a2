// qmx5-sim: a Q-MX5 board on a pseudo-terminal.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "boot_loader.h"
#include "capture_player.h"
#include "pty.h"
#include "qmx5_version.h"
#include "shell/standard_options.h"
#include "sim_board.h"
#include "slot_table.h"

namespace {

using qmx5::sim::Pty;
using qmx5::sim::SimBoard;

struct Options {
    std::string linkPath;
    std::string dropOn;
    int noAckFrom = 0;
    int listErrorFrom = 0;
    bool bootLoader = false;
    bool playOnce = false;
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
               "  --link PATH            also makes PATH a symbolic link to the terminal\n"
               "  --drop-on LINE         closes the line (a pulled cable) when LINE is received\n"
               "  --no-ack-from N        stores into slot N and later are neither kept nor acknowledged\n"
               "  --list-error-from N    lists of slot N and later answer with Error\n"
               "  --press-delay MS       plays a capture MS after \"A\", as if a button were pressed then\n"
               "  --play-once            plays each capture once; later learnings wait\n"
               "  --boot-loader          speaks the boot loader's byte protocol instead of lines\n")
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

void WriteAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN) {
                pollfd p{fd, POLLOUT, 0};
                poll(&p, 1, 100);
                continue;
            }
            return;
        }
        done += static_cast<std::size_t>(n);
    }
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
    // A capture waiting for its button press, and when it is due.
    std::string pendingCapture;
    std::chrono::steady_clock::time_point pendingDue;
    while (pty.ok()) {
        int timeoutMs = -1;
        if (!pendingCapture.empty()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                pendingDue - std::chrono::steady_clock::now()).count();
            if (left <= 0) {
                WriteAll(pty.master(), pendingCapture);
                pendingCapture.clear();
                continue;
            }
            timeoutMs = static_cast<int>(left);
        }
        pollfd fds[2] = {{pty.master(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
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
                if (!out.empty())
                    WriteAll(pty.master(), out);
                if (loader.Finished() && !imageReported) {
                    imageReported = true;
                    SaveImage(options, loader);
                    std::printf("image received: %zu blocks\n", loader.ReceivedBlocks().size());
                    std::fflush(stdout);
                }
                if (loader.LineDropRequested())
                    pty.Drop();
                continue;
            }
            reader.Feed(buf, static_cast<std::size_t>(n), [&](const std::string& line) {
                std::printf("< %s\n", line.c_str());
                std::fflush(stdout);
                if (!options.dropOn.empty() && line == options.dropOn) {
                    pty.Drop();
                    return;
                }
                if (line == "T")
                    pendingCapture.clear();  // learning switched off before the press
                const auto replies = board.HandleLine(line);
                std::string out;
                for (std::size_t i = 0; i < replies.size(); ++i) {
                    // After "A" the board reports its mode at once; the capture
                    // follows when the button is pressed.
                    if (i == 1 && line == "A" && options.pressDelayMs > 0) {
                        for (std::size_t k = 1; k < replies.size(); ++k)
                            pendingCapture += replies[k] + "\r\n";
                        pendingDue = std::chrono::steady_clock::now()
                                     + std::chrono::milliseconds(options.pressDelayMs);
                        break;
                    }
                    out += replies[i] + "\r\n";
                }
                if (pty.ok() && !out.empty())
                    WriteAll(pty.master(), out);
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

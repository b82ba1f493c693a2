// qmx5-sim: a Q-MX5 board on a pseudo-terminal.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "pty.h"
#include "sim_board.h"

namespace {

using qmx5::sim::Pty;
using qmx5::sim::SimBoard;

struct Options {
    std::string linkPath;
    std::string dropOn;
    std::vector<std::string> transcripts;
};

void Usage()
{
    std::fprintf(stderr,
                 "usage: qmx5-sim [--link PATH] [--drop-on LINE] [TRANSCRIPT...]\n"
                 "  Prints the path of its pseudo-terminal, then every line it receives.\n"
                 "  --link PATH     also makes PATH a symbolic link to the terminal\n"
                 "  --drop-on LINE  closes the line (a pulled cable) when LINE is received\n"
                 "  'drop' on standard input closes the line too.\n");
}

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--link" && hasValue)
            options.linkPath = argv[++i];
        else if (arg == "--drop-on" && hasValue)
            options.dropOn = argv[++i];
        else if (arg.rfind("--", 0) == 0)
            return false;
        else
            options.transcripts.push_back(arg);
    }
    return true;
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
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        Usage();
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
    LineReader reader;
    bool stdinOpen = true;
    while (pty.ok()) {
        pollfd fds[2] = {{pty.master(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        if (poll(fds, stdinOpen ? 2 : 1, -1) < 0) {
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
            reader.Feed(buf, static_cast<std::size_t>(n), [&](const std::string& line) {
                std::printf("< %s\n", line.c_str());
                std::fflush(stdout);
                if (!options.dropOn.empty() && line == options.dropOn) {
                    pty.Drop();
                    return;
                }
                std::string out;
                for (const std::string& reply : board.HandleLine(line))
                    out += reply + "\r\n";
                if (pty.ok() && !out.empty())
                    WriteAll(pty.master(), out);
            });
        }
    }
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

#pragma once
// A board in its boot loader on the far end of a pseudo-terminal, served by a
// thread: what the tool writes to the terminal goes to BootLoader, and its
// answers come back. It also notes every byte that arrived at a line speed
// other than the one the board listens at.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "sim/boot_loader.h"

namespace qmx5::testing {

class PtyBoard {
public:
    explicit PtyBoard(const sim::BootLoader::Faults& faults = {}) : loader_(faults)
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master_);
        unlockpt(master_);
        slavePath_ = ptsname(master_);
        // Keeps the terminal alive between the tool's close and reopen.
        keeper_ = open(slavePath_.c_str(), O_RDWR | O_NOCTTY);
        termios tio{};
        tcgetattr(keeper_, &tio);
        cfmakeraw(&tio);
        tcsetattr(keeper_, TCSANOW, &tio);
        thread_ = std::thread([this] { Serve(); });
    }

    ~PtyBoard() { Stop(); }

    const std::string& SlavePath() const { return slavePath_; }

    // Ends the board; only then may the test look at what it received.
    const sim::BootLoader& Stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        Drop();
        return loader_;
    }

    int speedMismatches() const { return speedMismatches_; }
    std::size_t bytesReceived() const { return bytesReceived_; }

private:
    void Serve()
    {
        // After a stop request the bytes already sent are still taken, so
        // that a tool which wrote its last byte and ended is heard out.
        while (master_ >= 0) {
            const bool stopping = stop_;
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, stopping ? 0 : 20) <= 0 || !(p.revents & POLLIN)) {
                if (stopping)
                    return;
                continue;
            }
            unsigned char buffer[4096];
            const ssize_t n = read(master_, buffer, sizeof buffer);
            if (n <= 0)
                continue;
            std::string answer;
            for (ssize_t i = 0; i < n; ++i) {
                ++bytesReceived_;
                termios tio{};
                tcgetattr(master_, &tio);
                if (static_cast<int>(cfgetospeed(&tio)) != SpeedCode(loader_.LineSpeed()))
                    ++speedMismatches_;
                for (const std::uint8_t b : loader_.Feed(buffer[i]))
                    answer.push_back(static_cast<char>(b));
                if (loader_.LineDropRequested()) {
                    Drop();
                    return;
                }
            }
            if (!answer.empty() && write(master_, answer.data(), answer.size()) < 0)
                return;
        }
    }

    static int SpeedCode(int rate) { return rate == 19200 ? B19200 : B57600; }

    void Drop()
    {
        if (master_ >= 0)
            close(master_);
        if (keeper_ >= 0)
            close(keeper_);
        master_ = keeper_ = -1;
    }

    sim::BootLoader loader_;
    int master_ = -1;
    int keeper_ = -1;
    std::string slavePath_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> speedMismatches_{0};
    std::atomic<std::size_t> bytesReceived_{0};
};

}  // namespace qmx5::testing

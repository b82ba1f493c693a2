#pragma once
// A board with its code slots on the far end of a pseudo-terminal, served by
// a thread: every line the tool writes goes to the simulator's SlotTable and
// its replies come back, as qmx5-sim answers them.
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "sim/pty.h"
#include "sim/slot_table.h"

namespace qmx5::testing {

class SlotPtyBoard {
public:
    // `slots` may come prepared (silent slots, stored codes).
    explicit SlotPtyBoard(sim::SlotTable slots = {}) : slots_(std::move(slots))
    {
        thread_ = std::thread([this] { Serve(); });
    }
    ~SlotPtyBoard() { Stop(); }

    const std::string& SlavePath() const { return pty_.slavePath(); }

    // Ends the board; only then may the test look at what it holds.
    const sim::SlotTable& Stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        return slots_;
    }
    // Every line received, in order (after Stop).
    const std::vector<std::string>& Received() const { return received_; }

private:
    void Serve()
    {
        std::string line;
        while (!stop_ && pty_.ok()) {
            pollfd p{pty_.master(), POLLIN, 0};
            if (poll(&p, 1, 20) <= 0 || !(p.revents & POLLIN))
                continue;
            char buffer[4096];
            const ssize_t n = read(pty_.master(), buffer, sizeof buffer);
            for (ssize_t i = 0; i < n; ++i) {
                const char c = buffer[i];
                if (c != '\r' && c != '\n') {
                    line += c;
                    continue;
                }
                if (!line.empty())
                    Answer(line);
                line.clear();
            }
        }
    }

    void Answer(const std::string& line)
    {
        received_.push_back(line);
        std::string out;
        if (const auto replies = slots_.HandleLine(line))
            for (const std::string& reply : *replies)
                out += reply + "\r\n";
        if (!out.empty() && write(pty_.master(), out.data(), out.size()) < 0)
            stop_ = true;
    }

    sim::Pty pty_;
    sim::SlotTable slots_;
    std::vector<std::string> received_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
};

}  // namespace qmx5::testing

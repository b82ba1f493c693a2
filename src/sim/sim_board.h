#pragma once
// The board's line protocol as the simulator speaks it: I/O-free, one
// received line in, the reply lines out.
#include <functional>
#include <string>
#include <vector>

namespace qmx5::sim {

class SimBoard {
public:
    // Further handlers asked, in order, for every line the board itself does
    // not answer; the first that returns true has answered.
    using LineHandler = std::function<bool(const std::string& line, std::vector<std::string>& replies)>;

    std::vector<std::string> HandleLine(const std::string& line);
    void AddHandler(LineHandler handler) { handlers_.push_back(std::move(handler)); }

    // Plays the lines of the next capture after "A"; empty: none.
    std::function<std::vector<std::string>()> nextCapture;

    std::string versionLine = "Q-MX5 Ver1.07 (simulator)";
    bool analyzing() const { return analyzing_; }

private:
    bool analyzing_ = false;
    std::vector<LineHandler> handlers_;
};

}  // namespace qmx5::sim

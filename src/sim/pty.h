#pragma once
// A pseudo-terminal pair for the simulator: the master is the board's end,
// the slave path is what the tool opens as its serial port.
#include <string>

namespace qmx5::sim {

class Pty {
public:
    Pty();
    ~Pty();
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    bool ok() const { return master_ >= 0; }
    int master() const { return master_; }
    const std::string& slavePath() const { return slavePath_; }
    // The line speed the tool set on its end (bits per second); the terminal
    // starts at 115200, which is also taken when the speed is not a known one.
    int BaudRate() const;
    // Closes the board's end: the tool sees its line drop.
    void Drop();

private:
    int master_ = -1;
    int slaveKeeper_ = -1;  // keeps the pair alive while the tool closes and reopens
    std::string slavePath_;
};

}  // namespace qmx5::sim

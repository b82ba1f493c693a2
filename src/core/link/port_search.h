#pragma once
// The search for the port the board answers on: each candidate is opened,
// probed with "V" and given 500 ms to answer, with a 100 ms pause between
// candidates. It runs as a machine advanced by time and received lines.
#include <cstdint>
#include <string>
#include <vector>

#include "link/clock.h"
#include "link/device_link.h"
#include "link/dispatcher.h"
#include "shell/settings.h"

namespace qmx5 {

class PortSearch {
public:
    static constexpr std::uint32_t kAnswerMs = 500;
    static constexpr std::uint32_t kPauseMs = 100;

    PortSearch(RS232C& rs, DeviceLink& link, Dispatcher& dispatcher, const Clock& clock,
               std::vector<std::string> candidates);

    // Starts with the first candidate.
    void Start();
    // Moves on as far as time and the acknowledgement flag allow; call it
    // after every received line and when the delay of WakeInMs has passed.
    void Advance();

    bool Done() const { return state_ == State::Done; }
    bool Found() const { return found_; }
    // How long until something is due; 0 when done.
    std::uint32_t WakeInMs() const;
    // Progress position (0..candidates) and the candidate being tried.
    int Position() const { return position_; }
    int Maximum() const { return static_cast<int>(candidates_.size()); }
    const std::string& CurrentName() const { return rs_.PortName; }

    // The closing message box: text, caption, icon.
    std::string ResultText() const;
    std::string ResultCaption() const;
    bool ResultIsWarning() const { return !found_; }

private:
    enum class State { Idle, Answer, Pause, Done };
    void TryCandidate();
    void Finish();

    RS232C& rs_;
    DeviceLink& link_;
    Dispatcher& dispatcher_;
    const Clock& clock_;
    std::vector<std::string> candidates_;
    RS232C saved_;
    std::string lastOpened_;
    State state_ = State::Idle;
    std::size_t index_ = 0;
    std::uint32_t since_ = 0;
    int position_ = 0;
    bool found_ = false;
};

// The candidates on Windows: COM1 to COM99.
std::vector<std::string> ComPortNames();

// The order a search tries: the configured port first (a board is most
// likely where the user set it, and a stable name or a pseudo-terminal is
// not among the ports the system lists), then the others, each device once.
std::vector<std::string> SearchCandidates(const std::vector<std::string>& candidates, const std::string& configured);

}  // namespace qmx5

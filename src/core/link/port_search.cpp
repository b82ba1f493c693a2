#include "link/port_search.h"

#include "shell/messages.h"

#include <algorithm>
#include <filesystem>

namespace qmx5 {
namespace {

// "ttyACM0" is the device /dev/ttyACM0; a path or a Windows name is itself.
std::string DevicePath(const std::string& name)
{
#ifdef _WIN32
    return name;
#else
    return name.find('/') == std::string::npos ? "/dev/" + name : name;
#endif
}

bool SameDevice(const std::string& a, const std::string& b)
{
    const std::string pathA = DevicePath(a);
    const std::string pathB = DevicePath(b);
    if (pathA == pathB)
        return true;
    std::error_code ec;
    return std::filesystem::equivalent(pathA, pathB, ec) && !ec;
}

}  // namespace

std::vector<std::string> SearchCandidates(const std::vector<std::string>& candidates, const std::string& configured)
{
    std::vector<std::string> order;
    if (!configured.empty())
        order.push_back(configured);
    for (const std::string& candidate : candidates) {
        if (std::none_of(order.begin(), order.end(),
                         [&candidate](const std::string& tried) { return SameDevice(tried, candidate); }))
            order.push_back(candidate);
    }
    return order;
}

std::vector<std::string> ComPortNames()
{
    std::vector<std::string> names;
    for (int n = 1; n <= 99; ++n)
        names.push_back("COM" + std::to_string(n));
    return names;
}

PortSearch::PortSearch(RS232C& rs, DeviceLink& link, Dispatcher& dispatcher, const Clock& clock,
                       std::vector<std::string> candidates)
    : rs_(rs), link_(link), dispatcher_(dispatcher), clock_(clock), candidates_(std::move(candidates))
{
}

void PortSearch::Start()
{
    saved_ = rs_;
    lastOpened_.clear();
    found_ = false;
    index_ = 0;
    position_ = 0;
    link_.ReportOpenErrors = false;
    TryCandidate();
}

void PortSearch::TryCandidate()
{
    if (index_ >= candidates_.size()) {
        position_ = static_cast<int>(candidates_.size());
        Finish();
        return;
    }
    position_ = static_cast<int>(index_);
    rs_.PortName = candidates_[index_];
    since_ = clock_.NowMs();
    if (link_.OpenPort(true)) {
        dispatcher_.SetAckFlag(false);
        link_.SendCommand("V");
        lastOpened_ = rs_.PortName;
        state_ = State::Answer;
    } else {
        state_ = State::Pause;
    }
}

void PortSearch::Advance()
{
    // Each pass may finish one wait; the loop lets a late call catch up.
    for (;;) {
        const std::uint32_t elapsed = clock_.NowMs() - since_;
        if (state_ == State::Answer) {
            if (!dispatcher_.AckFlag() && elapsed <= kAnswerMs)
                return;
            link_.ClosePort();
            if (dispatcher_.AckFlag()) {
                found_ = true;
                Finish();
                return;
            }
            state_ = State::Pause;
            since_ = clock_.NowMs();
            continue;
        }
        if (state_ == State::Pause) {
            if (!dispatcher_.AckFlag() && elapsed <= kPauseMs)
                return;
            ++index_;
            TryCandidate();
            continue;
        }
        return;
    }
}

std::uint32_t PortSearch::WakeInMs() const
{
    const std::uint32_t elapsed = clock_.NowMs() - since_;
    const std::uint32_t limit = state_ == State::Answer ? kAnswerMs : state_ == State::Pause ? kPauseMs : 0;
    if (state_ == State::Done || state_ == State::Idle)
        return 0;
    return elapsed > limit ? 0 : limit - elapsed + 1;
}

void PortSearch::Finish()
{
    state_ = State::Done;
    // Everything as before the search; the port name only when a board answered.
    const std::string name = found_ ? rs_.PortName : saved_.PortName;
    rs_ = saved_;
    rs_.PortName = name;
    link_.ReportOpenErrors = true;
}

std::string PortSearch::ResultText() const
{
    if (found_)
        return "A connection has been found on " + rs_.PortName;
    return PortSearchFailedText(rs_.PortName);
}

std::string PortSearch::ResultCaption() const
{
    return found_ ? "Completed" : "COM Port Search";
}

}  // namespace qmx5

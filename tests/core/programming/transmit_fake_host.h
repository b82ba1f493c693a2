#pragma once
// A TransmitHost that records what the programming commands do.
#include <string>
#include <vector>

#include "core/fakes.h"
#include "programming/transmit_host.h"

namespace qmx5::testing {

struct FakeTransmitHost {
    RecordingView view;
    bool portOpen = true;
    std::vector<std::string> sent;    // device bytes, one entry per line
    std::vector<std::string> logged;  // receive log, UTF-8
    int learnOffCount = 0;
    TransmitHost host{
        view,
        [this] { return portOpen; },
        [this](const std::string& line) { sent.push_back(line); },
        [this](const std::string& line) { logged.push_back(line); },
        [this] { ++learnOffCount; },
    };
};

}  // namespace qmx5::testing

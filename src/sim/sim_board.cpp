#include "sim_board.h"

namespace qmx5::sim {

std::vector<std::string> SimBoard::HandleLine(const std::string& line)
{
    if (line == "Version" || line == "Ver")
        return {versionLine};
    if (line == "V")
        return {"ACK"};
    if (line == "Mode?")
        return {analyzing_ ? "Analyze Mode" : "Trans Mode"};
    if (line == "T") {
        analyzing_ = false;
        return {"Trans Mode"};
    }
    if (line == "A") {
        analyzing_ = true;
        std::vector<std::string> replies = {"Analyze Mode"};
        if (nextCapture) {
            const auto capture = nextCapture();
            if (!capture.empty()) {
                replies.insert(replies.end(), capture.begin(), capture.end());
                replies.push_back("Trans Mode");
                analyzing_ = false;
            }
        }
        return replies;
    }
    std::vector<std::string> replies;
    for (const auto& handler : handlers_) {
        if (handler(line, replies))
            return replies;
    }
    return {};
}

}  // namespace qmx5::sim

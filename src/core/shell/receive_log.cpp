#include "shell/receive_log.h"

namespace qmx5 {

void ReceiveLog::Log(const std::string& line)
{
    if (LineCount() > kMaxLines)
        Clear();
    Append(line);
}

void ReceiveLog::Append(const std::string& line)
{
    lines_.push_back(line);
    if (view_)
        view_->LogLineAppended(line);
}

void ReceiveLog::Clear()
{
    if (lines_.empty())
        return;
    lines_.clear();
    if (view_)
        view_->LogCleared();
}

}  // namespace qmx5

#include "capture_player.h"

namespace qmx5::sim {

std::vector<std::string> CapturePlayer::AddTranscript(std::string_view text, const std::string& name)
{
    return Add(ParseTranscript(text), name);
}

std::vector<std::string> CapturePlayer::LoadFile(const std::string& path)
{
    return Add(LoadTranscript(path), path);
}

std::vector<std::string> CapturePlayer::Add(const Transcript& transcript, const std::string& name)
{
    captures_.insert(captures_.end(), transcript.Captures.begin(), transcript.Captures.end());
    return TranscriptErrorLines(name, transcript);
}

std::vector<std::string> CapturePlayer::NextCapture()
{
    if (captures_.empty())
        return {};
    const std::vector<std::string>& lines = captures_[next_].Lines;
    next_ = (next_ + 1) % captures_.size();
    return lines;
}

}  // namespace qmx5::sim

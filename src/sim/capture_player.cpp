#include "capture_player.h"

#include "learning/wave_line.h"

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

std::vector<std::chrono::microseconds> CaptureLineTimes(const std::vector<std::string>& lines)
{
    std::vector<std::chrono::microseconds> times;
    std::chrono::microseconds end{0};
    for (const std::string& line : lines) {
        if (line.starts_with('['))
            end += std::chrono::microseconds(ParseWaveLine(line).Width);
        times.push_back(end);
    }
    return times;
}

}  // namespace qmx5::sim

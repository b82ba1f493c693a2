#pragma once
// The captures the simulated board plays when it is asked to learn: taken
// from transcript files and handed out one after another, round and round.
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "learning/transcript.h"

namespace qmx5::sim {

class CapturePlayer {
public:
    // Adds the error-free captures of a transcript; returns its errors as
    // "name:line: message" texts (empty when it was clean).
    std::vector<std::string> AddTranscript(std::string_view text, const std::string& name);
    std::vector<std::string> LoadFile(const std::string& path);

    std::size_t Size() const { return captures_.size(); }

    // The lines of the next capture (wave-data lines, then the summary
    // line); after the last capture the first comes again. Empty when no
    // capture was loaded.
    std::vector<std::string> NextCapture();

private:
    std::vector<std::string> Add(const Transcript& transcript, const std::string& name);

    std::vector<TranscriptCapture> captures_;
    std::size_t next_ = 0;
};

// For each line a board sends after the button press, how long after the
// press it is sent: a wave-data line when its pulse has ended (the sum of
// the periods so far), any other line (the summary) with the line before.
std::vector<std::chrono::microseconds> CaptureLineTimes(const std::vector<std::string>& lines);

}  // namespace qmx5::sim

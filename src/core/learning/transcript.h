#pragma once
// Transcripts: captures as the board sends them, kept in text files. Each
// capture is its wave-data lines ("[000],00560,001120", index 000 first and
// counting up) followed by one summary line ("Ave.  Freq:38.0kHz"). "#"
// starts a comment; blank lines are skipped; captures follow one another.
#include <cstddef>
#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace qmx5 {

struct TranscriptCapture {
    int FirstLine = 0;               // file line (from 1) of its first wave-data line
    std::vector<std::string> Lines;  // the wave-data lines, then the summary line
};

struct TranscriptError {
    int Line = 0;  // file line from 1; 0 for the file as a whole
    std::string Message;
};

// A file of garbage would otherwise give a message per line.
inline constexpr std::size_t kTranscriptErrorsListed = 20;

struct Transcript {
    std::vector<TranscriptCapture> Captures;  // the captures without errors, in order
    std::vector<TranscriptError> Errors;      // the first kTranscriptErrorsListed errors
    std::size_t ErrorsNotListed = 0;          // the errors after those
};

Transcript ParseTranscript(std::string_view text);
// Reads line by line; only the captures and the listed errors are kept.
Transcript ReadTranscript(std::istream& in);
Transcript LoadTranscript(const std::string& path);

// As a stream: each capture without errors goes to `onCapture` as soon as
// its summary line is read, and is not kept (Captures stays empty), so a
// file of any length is read in the memory of one capture. A capture handed
// on may still be followed by errors further on.
using CaptureSink = std::function<void(const TranscriptCapture&)>;
Transcript ReadTranscript(std::istream& in, const CaptureSink& onCapture);
Transcript LoadTranscript(const std::string& path, const CaptureSink& onCapture);

// "name:line: message", or "name: message" for line 0.
std::string FormatTranscriptError(const std::string& name, const TranscriptError& error);
// Every listed error formatted, then "name: N more errors not listed" when
// there were more.
std::vector<std::string> TranscriptErrorLines(const std::string& name, const Transcript& transcript);

}  // namespace qmx5

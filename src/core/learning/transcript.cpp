/*
 * Cuts a character stream into numbered lines, strips comments and blanks, and groups what remains
 * into captures, each closed by a summary line. Reading runs through ReadWith, which makes one
 * Parser per call, passes it the lines in order and calls Finish once after the last. An error
 * does not stop the reading; one inside a capture drops that capture, and the parser goes on with
 * the next. A capture without errors goes either to the callback or into the result.
 */
#include "learning/transcript.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "learning/summary_line.h"
#include "base/text_number.h"
#include "base/wave_buffer.h"
#include "learning/wave_line.h"

namespace qmx5 {
namespace {

// "[iii],hhhhh,wwwwww" is 5 + 1 + 5 + 1 + 6 characters.
constexpr std::size_t kWaveLineLength = 18;
// Longer than any line a transcript needs; the rest of a longer line is
// passed over unread.
constexpr std::size_t kMaxLineLength = 4096;

// The result is a view into the argument, so it must be used before that buffer changes. Leading
// blanks go too, so field positions count from the first character that is left.
std::string_view Clean(std::string_view line)
{
    line = line.substr(0, line.find('#'));
    const char* blanks = " \t\r";
    const auto first = line.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return line.substr(first, line.find_last_not_of(blanks) - first + 1);
}

bool AllDigits(std::string_view field)
{
    return !field.empty() && field.find_first_not_of("0123456789") == std::string_view::npos;
}

// The index of a wave-data line written as the board writes it, or why not.
std::optional<int> WaveLineIndex(std::string_view line, std::string& why)
{
    // ParseWaveLine reads a bad field as 0, which would pass for a real index 0, so the digits are
    // checked before it is called.
    if (line.size() != kWaveLineLength || !AllDigits(FieldAt(line, 2, 4)) || !AllDigits(FieldAt(line, 7, 11))
        || !AllDigits(FieldAt(line, 13, 18))) {
        why = "wave-data line not in the form [iii],hhhhh,wwwwww";
        return std::nullopt;
    }
    const int index = ParseWaveLine(line).Index;
    // Three digits can reach 999, more than a slot holds.
    if (index >= kSlotPulses) {
        why = "pulse index above 511";
        return std::nullopt;
    }
    return index;
}

// open_ is true from a capture's first wave-data line to its summary line. broken_ records an
// error since then, and next_ is the index expected next.
class Parser {
public:
    explicit Parser(const CaptureSink* onCapture) : onCapture_(onCapture) {}

    void Line(int number, std::string_view line)
    {
        if (line.empty())
            return;
        if (line.front() == '[')
            Wave(number, line);
        else if (line.starts_with("Ave."))
            Summary(number, line);
        else
            Error(number, "neither a wave-data line nor a summary line");
    }

    Transcript Finish(int lastLine)
    {
        if (open_)
            Error(lastLine, "capture from line " + std::to_string(capture_.FirstLine) + " has no summary line");
        return std::move(result_);
    }

private:
    void Wave(int number, std::string_view line)
    {
        std::string why;
        const std::optional<int> index = WaveLineIndex(line, why);
        // Even a malformed wave-data line opens a capture, so its error counts against that
        // capture. Clearing broken_ here also forgets errors met between captures.
        if (!open_) {
            open_ = true;
            broken_ = false;
            capture_ = {number, {}};
            next_ = 0;
        }
        if (!index) {
            // Indexes 000, 001, 003, 004 give one message, at 003: after it the capture is broken
            // and its order is no longer checked.
            Error(number, why);
        } else if (!broken_ && *index != next_) {
            Error(number, "pulse index " + std::to_string(*index) + " where " + std::to_string(next_)
                              + " was expected");
        }
        next_ = index.value_or(next_) + 1;
        // A broken capture is dropped at its end; its lines need not be kept.
        if (!broken_)
            capture_.Lines.emplace_back(line);
    }

    void Summary(int number, std::string_view line)
    {
        // Checked before the capture is handed on, because a bad carrier must break it too.
        if (!ParseTenths(CarrierText(line)))
            Error(number, "carrier is not a number in kHz");
        if (!open_) {
            Error(number, "summary line without wave-data lines");
            return;
        }
        capture_.Lines.emplace_back(line);
        // The callback gets a reference to the parser's own capture, which the next capture
        // overwrites; a callback that needs it longer must copy it.
        if (!broken_ && onCapture_)
            (*onCapture_)(capture_);
        else if (!broken_)
            result_.Captures.push_back(std::move(capture_));
        open_ = false;
    }

    void Error(int number, std::string message)
    {
        // Errors past the limit are only counted but still break the capture: 23 errors leave 20
        // listed and 3 counted.
        if (result_.Errors.size() < kTranscriptErrorsListed)
            result_.Errors.push_back({number, std::move(message)});
        else
            ++result_.ErrorsNotListed;
        broken_ = true;
    }

    const CaptureSink* onCapture_;  // none: the captures are kept
    Transcript result_;
    TranscriptCapture capture_;
    bool open_ = false;
    bool broken_ = false;
    int next_ = 0;
};

Transcript ReadWith(std::istream& in, const CaptureSink* onCapture)
{
    Parser parser(onCapture);
    int number = 0;
    std::string line;
    std::streambuf& buffer = *in.rdbuf();
    for (int c = buffer.sbumpc(); c != std::char_traits<char>::eof();) {
        line.clear();
        for (; c != std::char_traits<char>::eof() && c != '\n'; c = buffer.sbumpc()) {
            if (line.size() < kMaxLineLength)
                line.push_back(static_cast<char>(c));
        }
        ++number;
        parser.Line(number, Clean(line));
        // Looking one character ahead keeps a final newline from counting as another, empty line:
        // "a\n" is one line.
        if (c == '\n')
            c = buffer.sbumpc();
    }
    return parser.Finish(number);
}

Transcript LoadWith(const std::string& path, const CaptureSink* onCapture)
{
    // Binary mode leaves line ends as stored; Clean removes the carriage return of a CR LF pair.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Transcript failed;
        failed.Errors.push_back({0, "cannot be read"});
        return failed;
    }
    return ReadWith(file, onCapture);
}

}  // namespace

Transcript ParseTranscript(std::string_view text)
{
    std::istringstream in{std::string(text)};
    return ReadTranscript(in);
}

Transcript ReadTranscript(std::istream& in)
{
    return ReadWith(in, nullptr);
}

Transcript ReadTranscript(std::istream& in, const CaptureSink& onCapture)
{
    // The callback's address is used only during this call, so a temporary will do.
    return ReadWith(in, &onCapture);
}

Transcript LoadTranscript(const std::string& path)
{
    return LoadWith(path, nullptr);
}

Transcript LoadTranscript(const std::string& path, const CaptureSink& onCapture)
{
    return LoadWith(path, &onCapture);
}

std::string FormatTranscriptError(const std::string& name, const TranscriptError& error)
{
    if (error.Line == 0)
        return name + ": " + error.Message;
    return name + ":" + std::to_string(error.Line) + ": " + error.Message;
}

std::vector<std::string> TranscriptErrorLines(const std::string& name, const Transcript& transcript)
{
    std::vector<std::string> lines;
    for (const TranscriptError& error : transcript.Errors)
        lines.push_back(FormatTranscriptError(name, error));
    if (transcript.ErrorsNotListed > 0)
        lines.push_back(name + ": " + std::to_string(transcript.ErrorsNotListed) + " more errors not listed");
    return lines;
}

}  // namespace qmx5

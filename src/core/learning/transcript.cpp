#include "learning/transcript.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "learning/summary_line.h"
#include "learning/text_number.h"
#include "learning/wave_buffer.h"
#include "learning/wave_line.h"

namespace qmx5 {
namespace {

constexpr std::size_t kWaveLineLength = 18;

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
    if (line.size() != kWaveLineLength || !AllDigits(FieldAt(line, 2, 4)) || !AllDigits(FieldAt(line, 7, 11))
        || !AllDigits(FieldAt(line, 13, 18))) {
        why = "wave-data line not in the form [iii],hhhhh,wwwwww";
        return std::nullopt;
    }
    const int index = ParseWaveLine(line).Index;
    if (index >= kSlotPulses) {
        why = "pulse index above 511";
        return std::nullopt;
    }
    return index;
}

class Parser {
public:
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
        if (!open_) {
            open_ = true;
            broken_ = false;
            capture_ = {number, {}};
            next_ = 0;
        }
        if (!index) {
            Error(number, why);
        } else if (!broken_ && *index != next_) {
            Error(number, "pulse index " + std::to_string(*index) + " where " + std::to_string(next_)
                              + " was expected");
        }
        next_ = index.value_or(next_) + 1;
        capture_.Lines.emplace_back(line);
    }

    void Summary(int number, std::string_view line)
    {
        if (!ParseTenths(CarrierText(line)))
            Error(number, "carrier is not a number in kHz");
        if (!open_) {
            Error(number, "summary line without wave-data lines");
            return;
        }
        capture_.Lines.emplace_back(line);
        if (!broken_)
            result_.Captures.push_back(std::move(capture_));
        open_ = false;
    }

    void Error(int number, std::string message)
    {
        result_.Errors.push_back({number, std::move(message)});
        broken_ = true;
    }

    Transcript result_;
    TranscriptCapture capture_;
    bool open_ = false;
    bool broken_ = false;
    int next_ = 0;
};

}  // namespace

Transcript ParseTranscript(std::string_view text)
{
    Parser parser;
    int number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        ++number;
        parser.Line(number, Clean(text.substr(0, end)));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return parser.Finish(number);
}

Transcript LoadTranscript(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Transcript failed;
        failed.Errors.push_back({0, "cannot be read"});
        return failed;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return ParseTranscript(text.str());
}

std::string FormatTranscriptError(const std::string& name, const TranscriptError& error)
{
    if (error.Line == 0)
        return name + ": " + error.Message;
    return name + ":" + std::to_string(error.Line) + ": " + error.Message;
}

}  // namespace qmx5

#pragma once
// Where a reader of another tool's file puts what it reads, one code or one
// error at a time, so that a file of any size is read in bounded memory: the
// sink decides what it keeps (the window and qmx5ctl keep at most the codes
// that fit the table and count the rest).
#include <algorithm>
#include <istream>
#include <string>
#include <utility>

#include "exchange/ir_signal.h"

namespace qmx5 {

class CodeSink {
public:
    virtual ~CodeSink() = default;
    virtual void Code(ImportedCode code) = 0;
    virtual void Error(ImportError error) = 0;
};

// Keeps everything: for small inputs and tests.
class CollectingSink : public CodeSink {
public:
    void Code(ImportedCode code) override { read_.Codes.push_back(std::move(code)); }
    void Error(ImportError error) override { read_.Errors.push_back(std::move(error)); }
    ImportedCodes Take() { return std::move(read_); }

private:
    ImportedCodes read_;
};

// The longest line a reader is given: no code a row can hold is written on
// a longer one, and what is longer is cut so that one line cannot take all
// memory (the cut line is refused by its reader).
inline constexpr std::size_t kMaxLineLength = 1 << 20;

// The next line of `in` into `text` without its line end (LF or CR LF), cut
// at kMaxLineLength; false at the end of the input.
inline bool ReadStreamLine(std::istream& in, std::string& text)
{
    text.clear();
    bool any = false;
    char chunk[4096];
    for (;;) {
        in.getline(chunk, sizeof chunk);
        const std::streamsize got = in.gcount();
        const bool full = in.fail() && !in.bad() && got == static_cast<std::streamsize>(sizeof chunk) - 1;
        if (in.fail() && !full)
            break;  // nothing more to read
        // Without a fail the line ended: at a delimiter, which gcount counts,
        // or at the end of the input.
        const std::size_t chars = full || in.eof() ? static_cast<std::size_t>(got) : static_cast<std::size_t>(got) - 1;
        if (text.size() < kMaxLineLength)
            text.append(chunk, std::min(chars, kMaxLineLength - text.size()));
        any = true;
        if (!full)
            break;
        in.clear();
    }
    if (!any)
        return false;
    if (!text.empty() && text.back() == '\r')
        text.pop_back();
    return true;
}

// Calls `line(number, text)` for every line of `in` (numbers from 1) without
// its line end, reading as it goes.
template <typename F>
void ForEachStreamLine(std::istream& in, F&& line)
{
    std::string text;
    int number = 0;
    while (ReadStreamLine(in, text))
        line(++number, std::string_view(text));
}

}  // namespace qmx5

#pragma once
// Where a reader of another tool's file puts what it reads, one code or one
// error at a time, so that a file of any size is read in bounded memory: the
// sink decides what it keeps (the window and qmx5ctl keep at most the codes
// that fit the table and count the rest).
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

// Calls `line(number, text)` for every line of `in` (numbers from 1) without
// its line end (LF or CR LF), reading as it goes.
template <typename F>
void ForEachStreamLine(std::istream& in, F&& line)
{
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        line(++number, std::string_view(text));
    }
}

}  // namespace qmx5

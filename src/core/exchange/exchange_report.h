#pragma once
// What an import or export could not take, and the one rule for a partial
// result that qmx5ctl and the window both follow: a refused code, or codes
// beyond the rows that hold them, means nothing is written, unless the user
// asked to keep going; then what could be taken is written. Either way every
// refused code is listed.
#include <cstdint>
#include <string>
#include <vector>

namespace qmx5 {

// A table row as reports and exported names give it: "No.005".
std::string RowName(int row);

struct RefusedCode {
    std::string File;  // the file read (an import), or the table file (an export)
    int Line = 0;      // the line it starts on; 0 for the file as a whole
    int Row = 0;       // the table row (an export); 0 for a code of a file
    std::string Name;  // empty when the code has none
    std::string Reason;
    std::string Japanese = {};  // the reason for the window; empty: the English is shown
};

class ExchangeReport {
public:
    // Refusals listed at most; further ones are only counted, so that a file
    // of any size is reported in bounded memory.
    static constexpr int kListed = 10'000;

    void Refuse(RefusedCode code);
    void AddLeftOut(std::int64_t count) { leftOut_ += count; }

    const std::vector<RefusedCode>& Refused() const { return refused_; }
    std::int64_t RefusedCount() const { return static_cast<std::int64_t>(refused_.size()) + unlisted_; }
    // Codes that came after the rows were full.
    std::int64_t LeftOut() const { return leftOut_; }
    bool Whole() const { return RefusedCount() == 0 && leftOut_ == 0; }

    // Whether the taken codes are written: always when the user keeps going,
    // otherwise only when nothing was refused or left out.
    bool Writes(bool keepGoing) const { return keepGoing || Whole(); }

    // One line a refusal ("FILE:LINE: NAME: REASON", "No.005 NAME: REASON"),
    // then the counts of unlisted refusals and left-out codes.
    std::vector<std::string> Lines() const;
    // The same for the window.
    std::vector<std::string> LinesJapanese() const;

private:
    std::vector<RefusedCode> refused_;
    std::int64_t unlisted_ = 0;
    std::int64_t leftOut_ = 0;
};

}  // namespace qmx5

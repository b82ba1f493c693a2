#pragma once
// Imported codes are learned: each becomes the capture the board would send
// for it and goes through the learning pipeline in a fresh wave buffer, so
// it gets Carry, Frames, Result, patterns and symbols by the same rules as a
// code learned from the board.
#include <memory>
#include <string>
#include <vector>

#include "exchange/ir_signal.h"
#include "tool/capture_learner.h"
#include "table/learn_table.h"

namespace qmx5 {

struct LearnedCode {
    std::string Name;  // as the Comments cell takes it
    std::string Carry, Frames, Result;
    CodeRecord Record;
};

// Learns the codes a few at a time, so that a window can show progress
// between the steps.
class CodeLearning {
public:
    explicit CodeLearning(std::vector<ImportedCode> codes);
    ~CodeLearning();

    // Learns up to `count` more codes; returns whether any are left.
    bool LearnNext(int count);
    int Done() const { return static_cast<int>(learned_.size()); }
    int Total() const { return static_cast<int>(codes_.size()); }
    const std::vector<LearnedCode>& Learned() const { return learned_; }

private:
    std::vector<ImportedCode> codes_;
    std::vector<LearnedCode> learned_;
    std::unique_ptr<CaptureLearner> learner_;
};

std::vector<LearnedCode> LearnCodes(std::vector<ImportedCode> codes);

// Rows from `firstRow` on that `count` codes would fill (fewer at the end
// of the table).
int RowsFor(int firstRow, int count);
// How many of the rows firstRow .. firstRow + count - 1 hold a code.
int NonEmptyRows(const LearnTable& table, int firstRow, int count);

// Writes the codes into rows firstRow, firstRow + 1, ... (cells and record,
// the name into Comments) as far as the table reaches; returns how many
// were written.
int PutLearnedCodes(LearnTable& table, int firstRow, const std::vector<LearnedCode>& codes);

}  // namespace qmx5

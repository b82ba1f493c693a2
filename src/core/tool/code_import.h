#pragma once
// Imported codes are learned: each is grouped from its exact durations into
// the table's patterns (exchange/pulse_grouping.h), becomes the capture the
// board would send with every pulse its pattern, and goes through the
// learning pipeline, so it gets Carry, Frames, Result, patterns and symbols
// by the same rules as a code learned from the board. What the learned row
// sends is then checked against the file: a code is stored whole or refused
// with its reason.
#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "exchange/code_sink.h"
#include "exchange/exchange_format.h"
#include "exchange/exchange_report.h"
#include "exchange/ir_signal.h"
#include "tool/capture_learner.h"
#include "table/learn_table.h"

namespace qmx5 {

// A code as read, with the file it came from (as the report names it).
struct SourcedCode {
    std::string File;
    ImportedCode Code;
};

// Keeps the first `capacity` codes read, counts those after them as left
// out, and puts every error into the report: a file of any size is read in
// bounded memory.
class ImportSink : public CodeSink {
public:
    ImportSink(int capacity, ExchangeReport& report) : capacity_(capacity), report_(report) {}
    // The file the following codes and errors come from.
    void SetFile(std::string file) { file_ = std::move(file); }

    void Code(ImportedCode code) override;
    void Error(ImportError error) override;

    std::vector<SourcedCode>& Codes() { return codes_; }

private:
    int capacity_;
    ExchangeReport& report_;
    std::string file_;
    std::vector<SourcedCode> codes_;
};

// Reads the file at `path` into the sink, named `label` in the report; a
// file that cannot be opened is refused as a whole.
void ReadCodeFile(const std::string& path, const std::string& label, std::optional<ExchangeFormat> format,
                  ImportSink& sink);

struct LearnedCode {
    std::string Name;  // as the Comments cell takes it
    std::string Carry, Frames, Result;
    CodeRecord Record;
};

// Why what the learned code sends is not what the source says, or nothing
// when every mark and space of the held pulses the row sends is within
// max(60 us, 10 %) of the source's, the lead-out of the first frame within
// 10 %, and the row holds at least that first frame.
std::optional<Reason> SentUnlikeSource(const IrSignal& source, const LearnedCode& code);

// Learns the codes a few at a time, so that a window can show progress
// between the steps; a code that cannot be stored as its file says is
// refused into the report.
class CodeLearning {
public:
    CodeLearning(std::vector<SourcedCode> codes, ExchangeReport& report);
    ~CodeLearning();

    // Learns up to `count` more codes; returns whether any are left.
    bool LearnNext(int count);
    int Done() const { return next_; }
    int Total() const { return static_cast<int>(codes_.size()); }
    const std::vector<LearnedCode>& Learned() const { return learned_; }

private:
    std::optional<LearnedCode> Learn(const ImportedCode& code, Reason& why);

    std::vector<SourcedCode> codes_;
    ExchangeReport& report_;
    int next_ = 0;
    std::vector<LearnedCode> learned_;
    std::unique_ptr<CaptureLearner> learner_;
};

// The codes learned; those refused go into `report` when one is given.
std::vector<LearnedCode> LearnCodes(std::vector<ImportedCode> codes, ExchangeReport* report = nullptr);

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

#include "exchange/code_import.h"

#include <algorithm>

#include "exchange/text_lines.h"

namespace qmx5 {

CodeLearning::CodeLearning(std::vector<ImportedCode> codes) : codes_(std::move(codes))
{
    learned_.reserve(codes_.size());
}

CodeLearning::~CodeLearning() = default;

bool CodeLearning::LearnNext(int count)
{
    for (int i = 0; i < count && learned_.size() < codes_.size(); ++i) {
        // A session's table has kTableRows rows; a new session takes over
        // when they are used up, so no code lands on a row used before.
        if (!learner_ || learner_->Table().Row() >= kTableRows)
            learner_ = std::make_unique<CaptureLearner>();
        const ImportedCode& code = codes_[learned_.size()];
        learner_->ClearWave();
        const int row = learner_->Learn(CaptureOf(code.Signal));
        const LearnTable& table = learner_->Table();
        learned_.push_back({CommentName(code.Name), table.Cell(ColCarry, row), table.Cell(ColFrames, row),
                            table.Cell(ColResult, row), table.Record(row)});
    }
    return learned_.size() < codes_.size();
}

std::vector<LearnedCode> LearnCodes(std::vector<ImportedCode> codes)
{
    CodeLearning learning(std::move(codes));
    learning.LearnNext(learning.Total());
    return learning.Learned();
}

int RowsFor(int firstRow, int count)
{
    return std::clamp(kTableRows - firstRow + 1, 0, std::max(count, 0));
}

int NonEmptyRows(const LearnTable& table, int firstRow, int count)
{
    int taken = 0;
    for (int row = firstRow; row < firstRow + RowsFor(firstRow, count); ++row)
        taken += table.IsEmptyRow(row) ? 0 : 1;
    return taken;
}

int PutLearnedCodes(LearnTable& table, int firstRow, const std::vector<LearnedCode>& codes)
{
    const int rows = RowsFor(firstRow, static_cast<int>(codes.size()));
    for (int i = 0; i < rows; ++i) {
        const LearnedCode& code = codes[i];
        const int row = firstRow + i;
        table.SetCell(ColCarry, row, code.Carry);
        table.SetCell(ColFrames, row, code.Frames);
        table.SetCell(ColComments, row, code.Name);
        table.SetCell(ColResult, row, code.Result);
        table.SetRecord(row, code.Record);
    }
    return rows;
}

}  // namespace qmx5

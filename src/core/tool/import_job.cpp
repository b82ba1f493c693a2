#include "tool/import_job.h"

namespace qmx5 {

std::string Listed(const ExchangeReport& report)
{
    std::string text;
    for (const std::string& line : report.LinesJapanese())
        text += "\n" + line;
    return text;
}

ImportJob::ImportJob(std::string fileName, std::vector<SourcedCode> codes, ExchangeReport report, int firstRow)
    : fileName_(std::move(fileName)), report_(std::move(report)), learning_(std::move(codes), report_),
      firstRow_(firstRow)
{
}

bool ImportJob::Step(const Clock& clock)
{
    // Code after code until the step has used its time, so that even codes
    // that take long to learn leave the screen free to answer.
    const std::uint32_t start = clock.NowMs();
    bool more = true;
    do
        more = learning_.LearnNext(1);
    while (more && clock.NowMs() - start < kStepMs);
    return more;
}

ImportJob::End ImportJob::Finish(LearnTable& table) const
{
    const int written = PutLearnedCodes(table, firstRow_, learning_.Learned());
    std::string text = fileName_ + " から " + std::to_string(written) + " 件のコードを " + std::to_string(firstRow_)
                       + " 行目から取り込みました。";
    if (!report_.Whole())
        text += "\n取り込めなかったもの:" + Listed(report_);
    return {text, !report_.Whole(), written};
}

std::string ImportUnreadableText(const std::string& fileName, const ExchangeReport& report)
{
    return fileName + " からはコードを取り込めません。" + Listed(report);
}

std::string ImportOverwriteQuestion(int firstRow, int rows, int taken)
{
    return std::to_string(firstRow) + " 行目から " + std::to_string(firstRow + rows - 1) + " 行目まで（"
           + std::to_string(rows) + " 行）に取り込みます。コードのある "
           + std::to_string(taken) + " 行は上書きされます。よろしいですか？";
}

}  // namespace qmx5

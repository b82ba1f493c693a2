#include "tool/import_job.h"

#include "shell/messages.h"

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
    std::string text = ImportDoneText(fileName_, written, firstRow_);
    if (!report_.Whole())
        text += kImportMissedHeading + Listed(report_);
    return {text, !report_.Whole(), written};
}

std::string ImportUnreadableText(const std::string& fileName, const ExchangeReport& report)
{
    return ImportNothingReadText(fileName) + Listed(report);
}

std::string ImportOverwriteQuestion(int firstRow, int rows, int taken)
{
    return ImportRowsQuestion(firstRow, rows, taken);
}

}  // namespace qmx5

#include "tool/import_job.h"

namespace qmx5 {
namespace {

std::string Where(int line)
{
    return line > 0 ? std::to_string(line) + "行目: " : std::string();
}

std::string Listed(const std::vector<ImportError>& errors)
{
    std::string text;
    for (const ImportError& error : errors)
        text += "\n" + Where(error.Line) + error.Message;
    return text;
}

}  // namespace

ImportJob::ImportJob(std::string fileName, std::vector<ImportedCode> codes, std::vector<ImportError> refused,
                     int firstRow)
    : fileName_(std::move(fileName)), learning_(std::move(codes)), refused_(std::move(refused)), firstRow_(firstRow)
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
    if (!refused_.empty())
        text += "\n取り込めなかったもの:" + Listed(refused_);
    return {text, !refused_.empty()};
}

std::string ImportUnreadableText(const std::string& fileName, const std::vector<ImportError>& errors)
{
    return fileName + " からはコードを取り込めません。" + Listed(errors);
}

std::string ImportOverwriteQuestion(int firstRow, int rows, int taken)
{
    return std::to_string(firstRow) + " 行目から " + std::to_string(rows) + " 行に取り込みます。コードのある "
           + std::to_string(taken) + " 行は上書きされます。よろしいですか？";
}

}  // namespace qmx5

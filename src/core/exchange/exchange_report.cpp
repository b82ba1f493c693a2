#include "exchange/exchange_report.h"

#include "shell/messages.h"

#include <cstdio>

namespace qmx5 {
std::string RowName(int row)
{
    char name[16];
    std::snprintf(name, sizeof name, "No.%03d", row);
    return name;
}

void ExchangeReport::Refuse(RefusedCode code)
{
    if (static_cast<int>(refused_.size()) < kListed)
        refused_.push_back(std::move(code));
    else
        ++unlisted_;
}

std::vector<std::string> ExchangeReport::Lines() const
{
    std::vector<std::string> lines;
    for (const RefusedCode& code : refused_) {
        std::string line;
        if (code.Row > 0)
            line = RowName(code.Row) + (code.Name.empty() ? "" : " " + code.Name) + ": ";
        else
            line = code.File + (code.Line > 0 ? ":" + std::to_string(code.Line) : "") + ": "
                   + (code.Name.empty() ? "" : code.Name + ": ");
        lines.push_back(line + code.Reason);
    }
    if (unlisted_ > 0)
        lines.push_back("and " + std::to_string(unlisted_) + " more refused codes");
    if (leftOut_ > 0)
        lines.push_back(std::to_string(leftOut_) + " codes more than the table's rows hold");
    return lines;
}

std::vector<std::string> ExchangeReport::LinesJapanese() const
{
    std::vector<std::string> lines;
    for (const RefusedCode& code : refused_) {
        std::string line;
        if (code.Row > 0)
            line = ReportRowText(code.Row);
        else
            line = code.File + (code.Line > 0 ? ReportLineText(code.Line) : "");
        if (!code.Name.empty())
            line += ReportNameText(code.Name);
        lines.push_back(line + ": " + (code.Japanese.empty() ? code.Reason : code.Japanese));
    }
    if (unlisted_ > 0)
        lines.push_back(ReportUnlistedText(unlisted_));
    if (leftOut_ > 0)
        lines.push_back(ReportLeftOutText(leftOut_));
    return lines;
}

}  // namespace qmx5

#pragma once
// The import of codes from another IR tool's file as a job of the tool: the
// codes are learned a step at a time (each step as long as the clock allows,
// so that the screen answers between steps), and only at the end written
// into the table from the row the cursor was on when it started. Cancelled,
// it leaves the table as it was.
#include <cstdint>
#include <string>
#include <vector>

#include "tool/code_import.h"
#include "exchange/exchange_report.h"
#include "link/clock.h"
#include "shell/messages.h"
#include "table/learn_table.h"

namespace qmx5 {


class ImportJob {
public:
    // Milliseconds of learning per step.
    static constexpr std::uint32_t kStepMs = 20;

    // `codes` are those that find a row from `firstRow` on; `report` holds
    // what the file held that is not imported, each with its reason, and the
    // learning adds the codes it refuses.
    ImportJob(std::string fileName, std::vector<SourcedCode> codes, ExchangeReport report, int firstRow);

    // Learns codes until a step's time has passed; false once all are learned.
    bool Step(const Clock& clock);
    int Done() const { return learning_.Done(); }
    int Total() const { return learning_.Total(); }

    // Writes the learned codes into the table; the closing message and
    // whether it is a warning (something was refused).
    struct End {
        std::string text;
        bool warning = false;
        int written = 0;  // rows written
    };
    End Finish(LearnTable& table) const;
    // What was refused or left out, by the reading and the learning.
    const ExchangeReport& Report() const { return report_; }

private:
    std::string fileName_;
    ExchangeReport report_;  // before the learning, which refers to it
    CodeLearning learning_;
    int firstRow_;
};

// The report's lines for the window, each on a line of its own after a line
// break.
std::string Listed(const ExchangeReport& report);

// The texts of the import's boxes.
std::string ImportUnreadableText(const std::string& fileName, const ExchangeReport& report);
std::string ImportOverwriteQuestion(int firstRow, int rows, int taken);

}  // namespace qmx5

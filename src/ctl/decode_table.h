#pragma once
// qmx5ctl decode --table: the codes learned from the transcripts, in order,
// as rows 1 to n of a table file the tool can open and write into the board.
#include <string>

#include "table/learn_table.h"

namespace qmx5::ctl {

class LearnedTable {
public:
    // Takes the cells and the record of `row` of a learning session's table
    // when a code was learned there (its Carry cell is not blank). Returns
    // false when the code was learned but the 250 rows are already taken.
    bool Add(const LearnTable& session, int row);
    bool Empty() const { return next_ == 1; }

    // Writes all 250 rows with the tool's table file writer; the reason of a
    // failure, empty on success.
    std::string Write(const std::string& path) const;

private:
    LearnTable table_;
    int next_ = 1;
};

}  // namespace qmx5::ctl

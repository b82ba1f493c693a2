#pragma once
// A copy of the table that the program writes by itself when something went
// wrong while the user's changes were not yet saved.
#include <string>

#include "table/learn_table.h"

namespace qmx5 {

// Where the copy goes: beside the table file as "NAME-recovered.Csv" (NAME
// without its extension), or in `otherFolder` as "QMX5-recovered.Csv" when the
// table has no file yet. An existing copy is never replaced: "-2", "-3", ...
// are added before the extension until the name is free.
std::string RecoveryCopyPath(const std::string& tableFileName, const std::string& otherFolder);

// Writes the table to the first of those places that can be written (beside
// the table file, then `otherFolder`). Returns the path written, empty when
// neither could be.
std::string WriteRecoveryCopy(const LearnTable& table, const std::string& tableFileName,
                              const std::string& otherFolder);

}  // namespace qmx5

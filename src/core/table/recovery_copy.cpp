#include "table/recovery_copy.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "table/table_file.h"

namespace qmx5 {
namespace {

namespace fs = std::filesystem;

std::string FreeName(const fs::path& folder, const std::string& stem)
{
    std::error_code ec;
    for (int n = 1;; ++n) {
        const std::string name = stem + "-recovered" + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".Csv";
        const fs::path candidate = folder / name;
        if (!fs::exists(fs::symlink_status(candidate, ec)))
            return candidate.string();
    }
}

}  // namespace

std::string RecoveryCopyPath(const std::string& tableFileName, const std::string& otherFolder)
{
    if (tableFileName.empty())
        return FreeName(fs::path(otherFolder), "QMX5");
    const fs::path table(tableFileName);
    return FreeName(table.parent_path(), table.stem().string());
}

std::string WriteRecoveryCopy(const LearnTable& table, const std::string& tableFileName,
                              const std::string& otherFolder)
{
    std::vector<std::string> places;
    if (!tableFileName.empty())
        places.push_back(RecoveryCopyPath(tableFileName, otherFolder));
    if (!otherFolder.empty())
        places.push_back(RecoveryCopyPath({}, otherFolder));
    for (const std::string& path : places) {
        if (WriteTableFile(path, table).empty())
            return path;
    }
    return {};
}

}  // namespace qmx5

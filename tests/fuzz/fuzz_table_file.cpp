// Arbitrary bytes as a table file: the reader must neither overrun nor break
// the record invariants, and whatever it read must be writable again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "table/table_file.h"
#include "support/silent_view.h"

namespace {

using NullView = qmx5::testing::SilentView;

// The reader takes a path: each input goes through one scratch file, removed at exit.
struct ScratchFile {
    std::string path = "/tmp/qmx5-fuzz-table-" + std::to_string(::getpid()) + ".csv";
    ~ScratchFile() { std::remove(path.c_str()); }
};

const std::string& ScratchPath()
{
    static const ScratchFile file;
    return file.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(ScratchPath().c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    qmx5::LearnTable table;
    NullView view;
    qmx5::ReceiveLog log(&view);
    qmx5::ReadTableFile(ScratchPath(), table, view, log, true);
    for (int row = 1; row <= qmx5::kTableRows; ++row) {
        const int count = table.Record(row).DataSize;
        if (count < 0 || count > qmx5::kRecordData)
            std::abort();
    }
    if (qmx5::TableFileText(table).empty())
        std::abort();
    return 0;
}

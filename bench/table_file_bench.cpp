// Saving and reopening a table of 250 full entries.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "shell/view.h"
#include "table/table_file.h"
#include "support/silent_view.h"

namespace {

using namespace qmx5;

using QuietView = qmx5::testing::SilentView;

// Builds the same table on every run, so timings stay comparable. Every row from 1 to kTableRows
// gets its four text cells and a record, and the row number at the end of the comment cell keeps
// the rows distinct.
LearnTable FullTable()
{
    LearnTable table;
    for (int row = 1; row <= kTableRows; ++row) {
        table.SetCell(ColCarry, row, "38.0kHz");
        table.SetCell(ColFrames, row, "3");
        table.SetCell(ColComments, row, "テレビ 電源 ｵﾝ " + std::to_string(row));
        table.SetCell(ColResult, row, "NEC  Cust:40BF Data:12ED ﾃﾞｰﾀ");
        CodeRecord r;
        r.Carrier = 380;
        r.DataSize = kRecordData;
        r.Repeat = 67;
        for (int k = 0; k < kRecordPatterns; ++k) {
            r.PatternHigh[k] = 560 + 10 * k;
            r.PatternWidth[k] = 1120 + 100 * k;
        }
        // As 7 and 16 share no factor, 16 entries in a row take each value from 0 to 15 once: 0,
        // 7, 14, 5, 12 and so on.
        for (int i = 0; i < kRecordData; ++i)
            r.Data[i] = static_cast<std::uint8_t>((i * 7) % 16);
        table.SetRecord(row, r);
    }
    return table;
}

void BM_TableFileWriteAndRead(benchmark::State& state)
{
    // The process id keeps two runs at the same time from overwriting each other's file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("qmx5-bench-table-" + std::to_string(::getpid()) + ".csv");
    const LearnTable written = FullTable();
    LearnTable read;
    QuietView view;
    ReceiveLog log(&view);
    for (auto _ : state) {
        // The write reports success by an empty result; after a failed write the read is not
        // tried.
        if (!WriteTableFile(path.string(), written).empty() ||
            ReadTableFile(path.string(), read, view, log, true) != TableReadResult::Read)
            state.SkipWithError("table file round trip failed");
        benchmark::DoNotOptimize(read.Record(kTableRows).Data[kRecordData - 1]);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_TableFileWriteAndRead)->Unit(benchmark::kMillisecond);

}  // namespace

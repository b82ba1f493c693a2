// Import of Pronto Hex codes: each code read, turned into its capture and
// learned through the whole pipeline, then put into a table; files of 250
// codes, as a table holds them.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tool/code_import.h"
#include "exchange/pronto_format.h"

namespace {

using namespace qmx5;

constexpr int kCodesPerFile = 250;

// An NEC frame of address 0x10 and command `command`, then repeat codes.
std::string NecLine(int number, std::uint8_t command)
{
    std::string line = "key " + std::to_string(number) + "\t0000 006D 0022 0002 0156 00AB";
    const std::uint8_t bytes[] = {0x10, 0xEF, command, static_cast<std::uint8_t>(~command)};
    for (std::uint8_t byte : bytes) {
        for (int bit = 0; bit < 8; ++bit)
            line += (byte >> bit) & 1 ? " 0015 0040" : " 0015 0015";
    }
    return line + " 0015 05ED 0156 0055 0015 0E47\n";
}

std::vector<std::string> ProntoFiles(int codes)
{
    std::vector<std::string> files((codes + kCodesPerFile - 1) / kCodesPerFile);
    for (int i = 0; i < codes; ++i)
        files[i / kCodesPerFile] += NecLine(i + 1, static_cast<std::uint8_t>(i));
    return files;
}

void ImportFiles(benchmark::State& state, int codes)
{
    const std::vector<std::string> files = ProntoFiles(codes);
    for (auto _ : state) {
        for (const std::string& file : files) {
            LearnTable table;
            ImportedCodes read = ReadPronto(file);
            PutLearnedCodes(table, 1, LearnCodes(std::move(read.Codes)));
            benchmark::DoNotOptimize(table.Cell(ColResult, kCodesPerFile));
        }
    }
    state.SetItemsProcessed(state.iterations() * codes);
}

void BM_ImportPronto10000InTablesOf250(benchmark::State& state)
{
    ImportFiles(state, 10'000);
}
BENCHMARK(BM_ImportPronto10000InTablesOf250)->Unit(benchmark::kMillisecond);

void BM_ImportProntoFileOf250(benchmark::State& state)
{
    ImportFiles(state, kCodesPerFile);
}
BENCHMARK(BM_ImportProntoFileOf250)->Unit(benchmark::kMillisecond);

}  // namespace

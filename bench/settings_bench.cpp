// Saving the settings into a file that holds many keys of others: the time
// should grow with the number of keys, not with its square.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shell/settings.h"

namespace {

void SaveSettingsBesideForeignKeys(benchmark::State& state)
{
    const auto keys = static_cast<int>(state.range(0));
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("qmx5-bench-settings-" + std::to_string(::getpid()) + ".ini");
    {
        std::ofstream out(path, std::ios::binary);
        out << "[OTHER]\r\n";
        for (int k = 0; k < keys; ++k)
            out << "Key" << k << "=value " << k << "\r\n";
    }
    const qmx5::Settings settings = qmx5::LoadSettings(path.string(), "/opt/qmx5/");
    for (auto _ : state)
        benchmark::DoNotOptimize(qmx5::SaveSettings(path.string(), settings));
    state.SetComplexityN(keys);
    std::filesystem::remove(path);
}
BENCHMARK(SaveSettingsBesideForeignKeys)->RangeMultiplier(4)->Range(625, 40000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace

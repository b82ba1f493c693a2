// One whole learning in the core: 512 wave-data lines and the summary line,
// grouped, judged, recognised and stored, with every screen effect a no-op.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "link/clock.h"
#include "tool/headless_view.h"
#include "tool/tool.h"

namespace {

using namespace qmx5;

std::string Line(int index, int high, int width)
{
    char text[40];
    std::snprintf(text, sizeof text, "[%03d],%05d,%06d", index, high, width);
    return text;
}

// An NEC frame (custom code 40 BF, data 12 ED) and 239 repeat codes: the
// button held for 26 s, 512 pulses. Six repeat codes decide at pulse 49.
std::vector<std::string> NecHeld()
{
    std::vector<std::string> lines{Line(0, 9000, 13500)};
    const unsigned char bytes[] = {0x40, 0xBF, 0x12, 0xED};
    int time = 13500;
    for (int i = 0; i < 32; ++i) {
        const int width = (bytes[i / 8] >> (i % 8)) & 1 ? 2250 : 1125;
        lines.push_back(Line(1 + i, 560, width));
        time += width;
    }
    lines.push_back(Line(33, 560, 108000 - time));
    for (int index = 34; index < 512; index += 2) {
        lines.push_back(Line(index, 9000, 11250));
        lines.push_back(Line(index + 1, 560, 96750));
    }
    return lines;
}

// 512 pulses of an ever-changing bit pattern that never repeats to the end
// and never pauses: the judgement runs on every line after the first and
// only the summary closes the capture. The worst case for the judgement.
std::vector<std::string> NeverDecided()
{
    std::vector<std::string> lines;
    unsigned state = 12345;
    for (int index = 0; index < 512; ++index) {
        state = state * 1103515245u + 12345u;
        lines.push_back(Line(index, 560, (state >> 16) & 1 ? 2250 : 1125));
    }
    return lines;
}

// `decidedAt`: the DataEnd the judgement must have set before the summary
// (0: undecided), so that the benchmark measures the case it names.
void Learn(benchmark::State& state, const std::vector<std::string>& lines, const char* learnTimeMs, int decidedAt)
{
    // The log of a whole learning is small; keeping it costs nothing worth measuring.
    HeadlessView host;
    NullPort port;
    SteadyClock clock;
    Tool tool(host, port, clock);
    // The port that is always there opens as any port does.
    tool.OpenPort();
    tool.SetBoxText(Tool::TextBox::Ltime, learnTimeMs);
    const WaveBuffer& wave = tool.Wave();
    for (auto _ : state) {
        tool.EnterCell(ColCarry, 1, "");
        tool.MoveToRow(1);
        tool.StopLearning();
        tool.pnlAnalyzeClick();
        for (const std::string& line : lines)
            tool.HandleLine(line);
        if (wave.DataEnd != decidedAt) {
            state.SkipWithError("the judgement did not behave as this case assumes");
            break;
        }
        tool.HandleLine("Ave.  Freq:38.0kHz");
        benchmark::DoNotOptimize(tool.Table().Record(1));
    }
}

void BM_LearnNecHeld(benchmark::State& state) { Learn(state, NecHeld(), "500", 36); }
// A learning time above every pulse's width keeps the long-gap rule quiet.
void BM_LearnNeverDecided(benchmark::State& state) { Learn(state, NeverDecided(), "3", 0); }

}  // namespace

BENCHMARK(BM_LearnNecHeld)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LearnNeverDecided)->Unit(benchmark::kMicrosecond);

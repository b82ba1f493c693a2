// Format recognition of one learning: a full capture of 512 NEC-timed
// pulses whose symbols fit no frame structure, so all 30 templates are
// tried (four of them match and their format tests run) before the fallback
// text is made.
#include <benchmark/benchmark.h>

#include <string>

#include "learning/code_text.h"
#include "decode/recognition.h"
#include "base/wave_buffer.h"

namespace {

class QuietSink : public qmx5::DecodeSink {
public:
    void ShowDecodeResult(int, const std::string& text) override { benchmark::DoNotOptimize(text.data()); }
    void AppendLog(const std::string&) override {}
};

qmx5::WaveBuffer UnknownCapture()
{
    qmx5::WaveBuffer wave;
    wave.CurrentSlot = 0;
    qmx5::WaveSlot& slot = wave.Slots[0];
    slot.Patterns[0] = {9000, 13500};
    slot.Patterns[1] = {560, 1120};
    slot.Patterns[2] = {560, 2250};
    slot.PatternCount = 3;
    unsigned seed = 12345;
    for (int i = 1; i < qmx5::kSlotPulses; ++i) {
        seed = seed * 1103515245u + 12345u;
        slot.Symbols[i] = 1 + static_cast<int>((seed >> 16) & 1u);
    }
    for (int i = 0; i < qmx5::kSlotPulses; ++i)
        slot.Pulses[i] = slot.Patterns[slot.Symbols[i]];
    slot.LastIndex = qmx5::kSlotPulses - 1;
    wave.DataEnd = qmx5::kSlotPulses;
    return wave;
}

void BM_RecogniseUnknownCapture(benchmark::State& state)
{
    qmx5::WaveBuffer wave = UnknownCapture();
    const qmx5::DecoderControls controls;
    QuietSink sink;
    if (qmx5::RecognisePulseFormats(wave, controls, sink)) {
        state.SkipWithError("the capture was recognised");
        return;
    }
    for (auto _ : state) {
        const bool found = qmx5::RecognisePulseFormats(wave, controls, sink);
        std::string text = found ? std::string() : qmx5::FormatCodeText(wave.Slots[0], wave.DataEnd);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_RecogniseUnknownCapture);

// The 30 template tests and format tests alone, without the fallback text.
void BM_PulseFormatsOfUnknownCapture(benchmark::State& state)
{
    qmx5::WaveBuffer wave = UnknownCapture();
    const qmx5::DecoderControls controls;
    QuietSink sink;
    for (auto _ : state)
        benchmark::DoNotOptimize(qmx5::RecognisePulseFormats(wave, controls, sink));
}
BENCHMARK(BM_PulseFormatsOfUnknownCapture);

}  // namespace

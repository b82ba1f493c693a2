// A zoom change redraws both lanes: 2 x 512 pulses of geometry, painted into
// an offscreen image of the view's size. The budget is one frame, 16 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "wave/wave_view_geometry.h"

namespace {

using namespace qmx5;

// The lanes' image, 32 bits a pixel. Every wave segment is horizontal or
// vertical, so painting one is a run of stores, as in the widget's raster.
class LaneImage {
public:
    LaneImage() : pixels_(std::size_t{kWaveImageWidth} * kWaveImageHeight, kWhite) {}

    void ClearLanes(int which)
    {
        const int first = which >= 2 ? 0 : which;
        const int last = which >= 2 ? 1 : which;
        for (int lane = first; lane <= last; ++lane) {
            const int bottom = std::min(LaneBottom(lane), kWaveImageHeight);
            std::fill(Row(LaneTop(lane)), Row(bottom), kWhite);
        }
    }

    void Draw(const WaveSegment& s)
    {
        const int x0 = std::clamp(std::min(s.X0, s.X1), 0, kWaveImageWidth - 1);
        const int x1 = std::clamp(std::max(s.X0, s.X1), 0, kWaveImageWidth - 1);
        for (int y = std::min(s.Y0, s.Y1); y <= std::max(s.Y0, s.Y1); ++y)
            std::fill(Row(y) + x0, Row(y) + x1 + 1, kGreen);
    }

    const std::uint32_t* Data() const { return pixels_.data(); }

private:
    static constexpr std::uint32_t kWhite = 0xffffffff;
    static constexpr std::uint32_t kGreen = 0xff008000;
    std::uint32_t* Row(int y) { return pixels_.data() + std::size_t{static_cast<unsigned>(y)} * kWaveImageWidth; }
    std::vector<std::uint32_t> pixels_;
};

// Two full captures of NEC-like bits: 560 us marks, 1120 or 2250 us periods.
WaveBuffer FullCaptures()
{
    WaveBuffer wave;
    for (WaveSlot& slot : wave.Slots) {
        for (int k = 0; k < kSlotPulses; ++k)
            slot.Pulses[k] = {560, (k * 7) % 3 == 0 ? 2250 : 1120};
        slot.LastIndex = kSlotPulses - 1;
    }
    return wave;
}

void BM_ZoomRedrawsTwoFullLanes(benchmark::State& state)
{
    const WaveBuffer wave = FullCaptures();
    WaveLanes lanes;
    LaneImage image;
    // Alternate the finest scale, where the captures are widest, with the start scale.
    const int scales[] = {ZoomTable.front(), kStartZoomDivisor};
    int n = 0;
    for (auto _ : state) {
        lanes.SetZoomDivisor(scales[n++ & 1]);
        for (int slot = 0; slot < 2; ++slot) {
            for (int i = 0; i <= wave.Slots[slot].LastIndex; ++i) {
                const PulseStroke stroke = lanes.DrawWaveSlot(wave, slot, i);
                if (stroke.ClearLanes >= 0)
                    image.ClearLanes(stroke.ClearLanes);
                for (int j = 0; j < stroke.Count; ++j)
                    image.Draw(stroke.Segments[j]);
            }
        }
        benchmark::DoNotOptimize(image.Data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ZoomRedrawsTwoFullLanes)->Unit(benchmark::kMillisecond);

}  // namespace

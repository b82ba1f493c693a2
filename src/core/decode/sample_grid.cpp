/*
 * Steps through a slot's lane at the checked mode's sample times and records a line and a digit
 * for each sample taken. The settings give the first time, step and frame length, while the
 * Sampler follows the pulses and realigns the time after each full frame.
 */
#include "decode/sample_grid.h"

#include <cstdint>

#include "decode/decode_controls.h"
#include "decode/timeslice_sampler.h"

namespace qmx5 {
namespace {

constexpr int kFinestUndrawnZoom = 150;
constexpr int kLeadIn = 10;     // x of time 0
constexpr int kLanePitch = 50;  // lane s starts at y = 50 s
constexpr int kLineTop = 10;
constexpr int kLineBottom = 50;
constexpr int kLabelDx = -2;
constexpr int kLabelDy = 41;

// Time 1000 at 100 microseconds per pixel lands at x = 1000 / 100 + 10 = 20.
int TimeX(std::int64_t t, int zoomDivisor)
{
    return static_cast<int>(t / zoomDivisor + kLeadIn);
}

}  // namespace

std::vector<SampleMark> SampleGrid(const WaveBuffer& wave, int slot, const DecoderControls& controls,
                                   int zoomDivisor, int imageWidth, const std::string& rowResult)
{
    std::vector<SampleMark> marks;
    // The slot test comes first because it guards the index into Slots; a divisor of 0 would break
    // the division in TimeX.
    if ((slot != 0 && slot != 1) || wave.Slots[slot].LastIndex == 0 || rowResult.find("Tm:") != std::string::npos
        || zoomDivisor < 1 || zoomDivisor >= kFinestUndrawnZoom)
        return marks;
    TimesliceSettings settings{};
    if (controls.Eiritsu)
        settings = EiritsuSettings();
    else if (controls.Philips)
        settings = PhilipsSettings(controls);
    else if (controls.Serial)
        settings = SerialSettings(controls);
    else
        return marks;
    // Eiritsu reads a space as 1, the other modes a mark.
    const char markLabel = controls.Eiritsu ? '0' : '1';
    const char spaceLabel = controls.Eiritsu ? '1' : '0';

    Sampler sampler(wave.Slots[slot]);
    const int laneTop = slot * kLanePitch;
    int j = 0;
    std::int64_t t = settings.FirstSample;
    for (int x = TimeX(t, zoomDivisor); x < imageWidth; x = TimeX(t, zoomDivisor)) {
        // Stored before the sample is tried, so the line stays, unlabelled, when the sampler has
        // run out of pulses.
        SampleMark& mark = marks.emplace_back();
        mark.X = x;
        mark.Top = laneTop + kLineTop;
        mark.Bottom = laneTop + kLineBottom;
        const std::optional<bool> level = sampler.Sample(t);
        if (!level)
            break;
        mark.Label.assign(1, *level ? markLabel : spaceLabel);
        mark.LabelX = x + kLabelDx;
        mark.LabelY = laneTop + kLabelDy;
        t += settings.Step;
        if (++j == settings.FrameSamples) {
            // By now t is one step past the last sample, as AlignFrame expects; the next frame
            // begins at the first pulse starting there or later.
            t = sampler.AlignFrame(t) + settings.FirstSample;
            if (sampler.FramePulse() > sampler.LastIndex())
                break;
            j = 0;
        }
    }
    return marks;
}

}  // namespace qmx5

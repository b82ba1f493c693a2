/*
 * Converts lanes, times and zoom steps to pixel positions and turns pulses into line segments.
 * DrawWaveSlot handles one pulse per call and keeps time, pen position and baseline between calls,
 * so a slot has to be drawn from index 0 upward before the other slot is started.
 */
#include "wave/wave_view_geometry.h"

#include <algorithm>

namespace qmx5 {

int LaneTop(int lane) { return kLanePitch * lane + 1; }
int LaneBottom(int lane) { return kLanePitch * lane + kLanePitch + 1; }
int LaneBaseline(int lane) { return kLanePitch * lane + 40; }

int TimeToX(std::int64_t t, int zoomDivisor)
{
    // The limit is applied in 64 bits before the cast, so late times stop at the right edge.
    return static_cast<int>(std::min<std::int64_t>(t / zoomDivisor + kWaveLeadIn, kWaveImageWidth));
}

int ZoomIndex(int divisor)
{
    const auto it = std::find(ZoomTable.begin(), ZoomTable.end(), divisor);
    // An unlisted divisor gives the table size, one past the last index; ZoomFiner and ZoomCoarser
    // both turn that into the last entry.
    return static_cast<int>(it - ZoomTable.begin());
}

int ZoomFiner(int divisor)
{
    const int k = ZoomIndex(divisor);
    if (k == static_cast<int>(ZoomTable.size()))
        return ZoomTable.back();
    return ZoomTable[std::max(k - 1, 0)];
}

int ZoomCoarser(int divisor)
{
    const int last = static_cast<int>(ZoomTable.size()) - 1;
    return ZoomTable[std::min(ZoomIndex(divisor) + 1, last)];
}

std::string ZoomLabel(int divisor) { return "1/" + std::to_string(divisor); }

int ScrollExtentFor(int scrollBarWidth) { return scrollBarWidth - kWaveImageWidth - 20; }

int ImageOffset(int position, int scrollExtent) { return position * scrollExtent / kScrollPositions; }

void WaveLanes::SetZoomDivisor(int divisor)
{
    if (divisor >= 1)
        zoomDivisor_ = divisor;
}

PulseStroke WaveLanes::DrawWaveSlot(const WaveBuffer& wave, int slot, int index)
{
    PulseStroke stroke;
    if (slot < 0 || slot > 1 || index < 0 || index > kSlotPulses)
        return stroke;
    if (index == 0) {
        stroke.ClearLanes = slot == 0 ? 2 : 1;
        time_ = 0;
        y_ = LaneBaseline(slot);
        stroke.Segments[stroke.Count++] = {0, y_, kWaveLeadIn, y_};
        x_ = kWaveLeadIn;
    } else if (x_ >= kWaveImageWidth) {
        // Past the right edge nothing is drawn until index 0 resets the pen.
        return stroke;
    }
    const Pulse& pulse = wave.Slots[slot].Pulses[index];
    const int high = y_ - kPulseRise;
    stroke.Segments[stroke.Count++] = {x_, y_, x_, high};
    const int fall = TimeToX(time_ + pulse.High, zoomDivisor_);
    stroke.Segments[stroke.Count++] = {x_, high, fall, high};
    stroke.Segments[stroke.Count++] = {fall, high, fall, y_};
    // Scaling the running total keeps rounding from adding up: at divisor 200, three widths of 300
    // advance 4 pixels, not 3.
    time_ += pulse.Width;
    x_ = TimeToX(time_, zoomDivisor_);
    stroke.Segments[stroke.Count++] = {fall, y_, x_, y_};
    return stroke;
}

}  // namespace qmx5

#pragma once
// Geometry of the two waveform lanes on the 20000 x 108 image: the time
// scale, where each lane lies, and the line segments that draw a pulse.
#include <array>
#include <cstdint>
#include <string>

#include "base/wave_buffer.h"

namespace qmx5 {

constexpr int kWaveImageWidth = 20000;
constexpr int kWaveImageHeight = 108;
constexpr int kWaveLeadIn = 10;          // x of time 0 in every lane
constexpr int kLanePitch = 50;           // lane s starts at y = 50 s + 1
constexpr int kPulseRise = 25;           // high level above the baseline
constexpr int kStartZoomDivisor = 200;   // microseconds per pixel at start
constexpr int kStartScrollExtent = -1500;
constexpr int kScrollPositions = 100;    // scroll bar runs 0..100

// Allowed time scales in microseconds per pixel, finest first.
inline constexpr std::array<int, 20> ZoomTable{
    25, 50, 100, 150, 200, 250, 300, 350, 400, 450,
    500, 600, 700, 800, 900, 1000, 1200, 1500, 2000, 3000};

int LaneTop(int lane);       // first row of the lane's band
int LaneBottom(int lane);    // one past the last row cleared for the lane
int LaneBaseline(int lane);  // signal off

// x of time t (microseconds from the capture's start), at most the image width.
int TimeToX(std::int64_t t, int zoomDivisor);

// Index of the divisor in ZoomTable, ZoomTable.size() when it is not listed.
int ZoomIndex(int divisor);
int ZoomFiner(int divisor);    // button "＜"
int ZoomCoarser(int divisor);  // button "＞"
std::string ZoomLabel(int divisor);  // pnlZoom: "1/200"

// How far the image can move left for a scroll bar of the given width (negative).
int ScrollExtentFor(int scrollBarWidth);
// The image's left edge for a scroll bar position 0..100.
int ImageOffset(int position, int scrollExtent);

struct WaveSegment {
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    bool operator==(const WaveSegment&) const = default;
};

// What one call of DrawWaveSlot asks of the image, in this order: clear the
// lanes (ClearWaveLanes with that argument, when ClearLanes >= 0), then draw
// the segments with the wave pen.
struct PulseStroke {
    int ClearLanes = -1;
    int Count = 0;
    std::array<WaveSegment, 5> Segments{};  // lead-in plus the pulse's four lines
};

// The drawing state shared by both lanes: the time scale and where the last
// pulse ended.
class WaveLanes {
public:
    int ZoomDivisor() const { return zoomDivisor_; }
    // Divisors below 1 are refused: they would divide by zero.
    void SetZoomDivisor(int divisor);

    PulseStroke DrawWaveSlot(const WaveBuffer& wave, int slot, int index);

private:
    int zoomDivisor_ = kStartZoomDivisor;
    int x_ = 0;
    int y_ = LaneBaseline(0);
    std::int64_t time_ = 0;  // sum of the widths drawn so far in the lane
};

}  // namespace qmx5

#pragma once
// The two measurement markers on the waveform image and the time span
// measured between them.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/wave_buffer.h"
#include "shell/view.h"

namespace qmx5 {

class WaveDataGrid;

constexpr int kMarkerTop = 2;
constexpr int kMarkerBottom = 96;

class WaveMarkers {
public:
    int StartMarker() const { return start_; }  // x on the image, -1 for none
    int EndMarker() const { return end_; }

    // which 0 places the StartMarker (right button), 1 the EndMarker (left
    // button). Returns the lines to toggle, in order.
    std::vector<MarkerToggle> PlaceMarker(int which, int x);
    // Erases the markers right of x = 0 and forgets them; one at x = 0 keeps
    // its value.
    std::vector<MarkerToggle> RemoveMarkers();

private:
    int start_ = -1;
    int end_ = -1;
};

// Lanes cleared: the marker lines are erased first (clearing one lane
// leaves the other lane's part of a line standing) and the markers
// forgotten, then the lanes emptied.
void ClearLanesAndMarkers(WaveDrawing& view, WaveMarkers& markers, LaneId which);

struct MarkerSpan {
    std::int64_t Micros = 0;  // measured time, never negative
    int PulseIndex = 0;       // pulse under the release point, or one past the last
};

// Time from the first pulse starting after the StartMarker to the last signal
// edge at or before x, over the pulses as listed.
MarkerSpan MeasureSpan(int startMarker, int releaseX, int zoomDivisor, std::span<const Pulse> pulses);

// The slot a release at image row y measures.
int MeasureSlot(int y);

// "tw:1.005mS" for 1005 microseconds.
std::string TwLogLine(std::int64_t micros);

// A mouse release on the image: only the left button, only while an
// EndMarker exists. Selects the pulse's row in the wave data grid and returns
// the line for the receive log.
std::optional<std::string> MeasureMarkers(const WaveMarkers& markers, int zoomDivisor, bool leftButton,
                                          int x, int y, WaveDataGrid& grid);

}  // namespace qmx5

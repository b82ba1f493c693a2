#include "wave/wave_view_markers.h"

#include <algorithm>
#include <cstdio>

#include "wave/wave_data_grid.h"
#include "wave/wave_view_geometry.h"

namespace qmx5 {

void ClearLanesAndMarkers(WaveDrawing& view, WaveMarkers& markers, LaneId which)
{
    const std::vector<MarkerToggle> lines = markers.RemoveMarkers();
    if (!lines.empty())
        view.ToggleMarkerLines(lines);
    view.ClearWaveLanes(which);
}

std::vector<MarkerToggle> WaveMarkers::PlaceMarker(int which, int x)
{
    std::vector<MarkerToggle> toggles;
    if (which == 0) {
        if (start_ == -1) {
            start_ = 0;
        } else {
            if (end_ > 0) {
                toggles.push_back({end_, MarkerKind::End});
                end_ = -1;
            }
            toggles.push_back({start_, MarkerKind::Start});
        }
        toggles.push_back({x, MarkerKind::Start});
        start_ = x;
    } else if (which == 1) {
        if (end_ == -1) {
            if (start_ == -1) {
                start_ = 0;
                toggles.push_back({0, MarkerKind::Start});
            }
        } else {
            if (x <= start_) {
                toggles.push_back({start_, MarkerKind::Start});
                start_ = 0;
                toggles.push_back({0, MarkerKind::Start});
            }
            toggles.push_back({end_, MarkerKind::End});
        }
        toggles.push_back({x, MarkerKind::End});
        end_ = x;
    }
    return toggles;
}

std::vector<MarkerToggle> WaveMarkers::RemoveMarkers()
{
    std::vector<MarkerToggle> toggles;
    if (start_ > 0) {
        toggles.push_back({start_, MarkerKind::Start});
        start_ = -1;
    }
    if (end_ > 0) {
        toggles.push_back({end_, MarkerKind::End});
        end_ = -1;
    }
    return toggles;
}

MarkerSpan MeasureSpan(int startMarker, int releaseX, int zoomDivisor, std::span<const Pulse> pulses)
{
    std::int64_t start = 0;
    if (startMarker > kWaveLeadIn) {
        const std::int64_t limit = std::int64_t{startMarker - kWaveLeadIn} * zoomDivisor;
        for (const Pulse& pulse : pulses) {
            start += pulse.Width;
            if (start > limit)
                break;
        }
    }

    const std::int64_t point = std::int64_t{releaseX - kWaveLeadIn} * zoomDivisor;
    MarkerSpan span;
    std::int64_t begin = 0;
    std::int64_t end = -1;
    for (const Pulse& pulse : pulses) {
        if (begin + pulse.Width > point) {
            const std::int64_t fall = begin + pulse.High;
            end = fall <= point ? fall : begin;
            break;
        }
        begin += pulse.Width;
        ++span.PulseIndex;
    }
    if (end < 0)
        end = begin;  // the release lies beyond the last pulse
    span.Micros = std::max<std::int64_t>(end - start, 0);
    return span;
}

int MeasureSlot(int y) { return std::clamp(y / 60, 0, 1); }

std::string TwLogLine(std::int64_t micros)
{
    char line[48];
    std::snprintf(line, sizeof line, "tw:%lld.%03lldmS", static_cast<long long>(micros / 1000),
                  static_cast<long long>(micros % 1000));
    return line;
}

std::optional<std::string> MeasureMarkers(const WaveMarkers& markers, int zoomDivisor, bool leftButton,
                                          int x, int y, WaveDataGrid& grid)
{
    if (!leftButton || markers.EndMarker() == -1)
        return std::nullopt;
    const int slot = MeasureSlot(y);
    const std::vector<Pulse> pulses = grid.ListedPulses(slot);
    const MarkerSpan span = MeasureSpan(markers.StartMarker(), x, zoomDivisor, pulses);
    grid.SetCurrent(grid.Col(), std::min(span.PulseIndex + 1, kWaveGridRows - 1));
    return TwLogLine(span.Micros);
}

}  // namespace qmx5

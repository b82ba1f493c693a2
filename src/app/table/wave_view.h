#pragma once
// The waveform view: the 20000 x 108 image imgWave with both capture lanes,
// its scroll bar scrBar, the two measurement markers and the time scale. The
// geometry and the markers come from the core; this widget only paints them
// and forwards the mouse.
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>
#include <string>

#include "tool/tool.h"
#include "wave/wave_view_geometry.h"
#include "wave/wave_view_markers.h"

class WaveView : public QWidget {
    Q_OBJECT
public:
    // The tool holds the captures, the time scale and the drawing position;
    // the "tw:" measurement goes to `appendLog`.
    WaveView(qmx5::Tool& tool, std::function<void(const std::string&)> appendLog, QWidget* parent = nullptr);

    // Drawing asked for by the wave intake and the decoders.
    void DrawWaveSlot(int slot, int index);
    void ClearWaveLanes(int which);  // 0, 1, or 2 for both
    void DrawLaneCaption(int slot, const std::string& text);
    void DrawSampleGrid(int slot);

    int ZoomDivisor() const { return tool_.Lanes().ZoomDivisor(); }

    // The markers as the tool tells them: each line exclusive-or, in order.
    void ToggleMarkerLines(const std::vector<qmx5::MarkerToggle>& lines);

    int ScrollExtent() const { return scrollExtent_; }
    QScrollBar* scrBar() const { return scrBar_; }
    // imgWave's left edge within this widget.
    int ImageLeft() const;
    // The lanes' colour at image position (x, y): white where nothing was drawn.
    QRgb Pixel(int x, int y) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QRect ImageRect() const;
    // The lanes' image is kept in tiles of kTileWidth pixels, each made (white)
    // when something is first drawn on it: drawing further right never
    // copies or fills what exists, so no pulse waits for megabytes of pixels.
    static constexpr int kTileWidth = 1000;
    static constexpr int kTiles = (qmx5::kWaveImageWidth + kTileWidth - 1) / kTileWidth;
    QImage& Tile(int index);
    // Calls `draw` on every tile that `area` (image coordinates) touches, the
    // painter set to image coordinates; `tileArea` is the tile's part of the image.
    void PaintOn(const QRect& area, const std::function<void(QPainter& painter, const QRect& tileArea)>& draw);

    qmx5::Tool& tool_;
    std::function<void(const std::string&)> appendLog_;

    std::vector<QImage> tiles_;  // left to right; a null image is all white
    int scrollExtent_ = qmx5::kStartScrollExtent;
    QScrollBar* scrBar_;
};

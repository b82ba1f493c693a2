#pragma once
// The waveform view: the 20000 x 108 image imgWave with both capture lanes,
// its scroll bar scrBar, the two measurement markers and the time scale. The
// geometry comes from the core; this widget only paints it and forwards the
// mouse.
#include <QImage>
#include <QScrollBar>
#include <QString>
#include <QWidget>
#include <functional>
#include <string>

#include "learning/recognition.h"
#include "learning/wave_buffer.h"
#include "table/learn_table.h"
#include "table/wave_data_grid.h"
#include "table/wave_view_geometry.h"
#include "table/wave_view_markers.h"

// What the view needs from the window around it. Every hook may be left empty.
struct WaveViewHooks {
    std::function<void(const std::string& line)> AppendLog;  // the "tw:" measurement
    std::function<void()> ClearLog;                          // the Clear button empties the receive log
    std::function<void()> LanesCleared;                      // empties status panel 1
    std::function<bool()> CodeCheck;                         // ckCodeCheck is checked
    // After a zoom change: write the lane caption of `slot` as the decoders'
    // common output does, for `text` (the row's Result, or empty in CodeCheck
    // mode).
    std::function<void(int slot, const std::string& text)> RedrawLaneCaption;
};

class WaveView : public QWidget {
    Q_OBJECT
public:
    WaveView(qmx5::WaveBuffer& wave, qmx5::WaveDataGrid& grid, const qmx5::LearnTable& table,
             const qmx5::DecoderControls& decoders, WaveViewHooks hooks, QWidget* parent = nullptr);

    // Drawing asked for by the wave intake and the decoders.
    void DrawWaveSlot(int slot, int index);
    void ClearWaveLanes(int which);  // 0, 1, or 2 for both
    void DrawLaneCaption(int slot, const std::string& text);
    void DrawSampleGrid(int slot);

    // Time scale; pnlZoom shows ZoomText().
    int ZoomDivisor() const { return lanes_.ZoomDivisor(); }
    QString ZoomText() const;
    void SetZoom(int divisor);

    void PlaceMarker(int which, int x);  // 0 StartMarker, 1 EndMarker
    void RemoveMarkers();
    int StartMarker() const { return markers_.StartMarker(); }
    int EndMarker() const { return markers_.EndMarker(); }

    int ScrollExtent() const { return scrollExtent_; }
    QScrollBar* scrBar() const { return scrBar_; }
    // imgWave's left edge within this widget.
    int ImageLeft() const;
    const QImage& Image() const { return image_; }

public slots:
    void btnZoomLeftClick();   // "＜": finer scale
    void btnZoomRightClick();  // "＞": coarser scale
    void btnWaveClearClick();  // "Clear"

signals:
    void zoomChanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ToggleMarkers(const std::vector<qmx5::MarkerToggle>& toggles);
    QRect ImageRect() const;

    qmx5::WaveBuffer& wave_;
    qmx5::WaveDataGrid& grid_;
    const qmx5::LearnTable& table_;
    const qmx5::DecoderControls& decoders_;
    WaveViewHooks hooks_;

    QImage image_;
    qmx5::WaveLanes lanes_;
    qmx5::WaveMarkers markers_;
    int scrollExtent_ = qmx5::kStartScrollExtent;
    QScrollBar* scrBar_;
};

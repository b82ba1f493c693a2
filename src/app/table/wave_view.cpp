/*
 * Keeps the drawn waveform as a row of image tiles and shows the part the scroll bar selects. The
 * drawing methods turn strokes, captions, sample marks and marker toggles into pixels on the tiles
 * and ask for a repaint; paintEvent only copies tiles to the screen, so scrolling recomputes
 * nothing. ImageLeft ties image coordinates to widget coordinates, for painting as well as for the
 * mouse. Presses and releases reach the tool as image positions, and a measurement it returns goes
 * to the log callback.
 */
#include "app/table/wave_view.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "decode/sample_grid.h"

using namespace qmx5;

namespace {

// The pens of the lanes, in the colours of the original image.
const QColor kWaveColour(0, 128, 0);
const QColor kStartMarkerColour(255, 255, 0);
const QColor kEndMarkerColour(0, 128, 0);
const QColor kCaptionColour(0, 0, 255);
const QColor kGridColour(192, 192, 192);
const QColor kGridLabelColour(128, 128, 128);

constexpr int kImageGap = 2;  // between the image and the scroll bar
constexpr int kCaptionX = 10;
constexpr int kCaptionDy = 2;

QFont LaneFont(int pixelSize)
{
    QFont font;
    font.setPixelSize(pixelSize);
    return font;
}

// The Result cell of the table row a slot's capture was analysed for; empty
// while the capture has no row.
std::string SlotResult(const WaveBuffer& wave, const LearnTable& table, int slot)
{
    const int row = wave.Slots[slot].SlotRow;
    return row >= 1 && row <= kTableRows ? table.Cell(ColResult, row) : std::string();
}

}  // namespace

WaveView::WaveView(Tool& tool, std::function<void(const std::string&)> appendLog, QWidget* parent)
    : QWidget(parent),
      tool_(tool),
      appendLog_(std::move(appendLog)),
      tiles_(kTiles),
      scrBar_(new QScrollBar(Qt::Horizontal, this))
{
    setObjectName("imgWave");
    scrBar_->setObjectName("scrBar");
    scrBar_->setRange(0, kScrollPositions);
    // Image, gap and bar fix the height, so a resize changes only the width and with it the scroll
    // extent.
    setFixedHeight(kWaveImageHeight + kImageGap + scrBar_->sizeHint().height());
    setMinimumWidth(100);
    connect(scrBar_, &QScrollBar::valueChanged, this, [this] { update(); });
}

// Gives a tile to draw on, made white at its first use. Code that only reads looks at tiles_
// directly and takes a null tile as white, so that reading allocates nothing. The index must lie
// in 0..kTiles - 1.
QImage& WaveView::Tile(int index)
{
    QImage& tile = tiles_[index];
    if (tile.isNull()) {
        // The last tile is cut to what remains of the image: a width of 2500 would give tiles of
        // 1000, 1000 and 500.
        tile = QImage(std::min(kTileWidth, kWaveImageWidth - index * kTileWidth), kWaveImageHeight, QImage::Format_RGB32);
        tile.fill(Qt::white);
    }
    return tile;
}

void WaveView::PaintOn(const QRect& area, const std::function<void(QPainter&, const QRect&)>& draw)
{
    // Clipping first keeps the tile numbers in range. An area from x 995 to 1003 touches tiles 0
    // and 1, so draw runs twice; on tile 1 the origin moves by -1000 and image x 1003 lands on the
    // tile's x 3. The area only chooses tiles, it does not clip what draw paints, so draw must
    // give the same picture on each call.
    const QRect inside = area & QRect(0, 0, kWaveImageWidth, kWaveImageHeight);
    if (inside.isEmpty())
        return;
    for (int index = inside.left() / kTileWidth; index <= inside.right() / kTileWidth; ++index) {
        QImage& tile = Tile(index);
        QPainter painter(&tile);
        painter.translate(-index * kTileWidth, 0);
        draw(painter, QRect(index * kTileWidth, 0, tile.width(), tile.height()));
    }
}

QRgb WaveView::Pixel(int x, int y) const
{
    const QImage& tile = tiles_[x / kTileWidth];
    return tile.isNull() ? QColor(Qt::white).rgb() : tile.pixel(x % kTileWidth, y);
}

int WaveView::ImageLeft() const
{
    return 1 + ImageOffset(scrBar_->value(), scrollExtent_);
}

QRect WaveView::ImageRect() const
{
    return {ImageLeft(), 0, kWaveImageWidth, kWaveImageHeight};
}

void WaveView::ClearWaveLanes(int which)
{
    if (which < 0)
        return;
    // Any number from 2 up means both lanes, a negative one none.
    const int first = which >= 2 ? 0 : which;
    const int last = which >= 2 ? 1 : which;
    for (QImage& tile : tiles_) {
        if (tile.isNull())
            continue;
        // Bytes of 0xff are white pixels. Whole rows are overwritten, so whatever else was drawn
        // in them, such as a caption, goes with the wave.
        for (int lane = first; lane <= last; ++lane)
            for (int y = LaneTop(lane); y < std::min(LaneBottom(lane), tile.height()); ++y)
                std::memset(tile.scanLine(y), 0xff, tile.bytesPerLine());
    }
    update();
}

void WaveView::DrawWaveSlot(int slot, int index)
{
    const PulseStroke stroke = tool_.NextStroke(slot, index);
    // Clearing comes before the drawing, or it would wipe the new pulse, and it is done even when
    // the stroke has no segments.
    if (stroke.ClearLanes >= 0)
        ClearWaveLanes(stroke.ClearLanes);
    if (stroke.Count == 0)
        return;
    // The corners are sorted because a segment may run either way and a rectangle with swapped
    // corners would be empty. They are inclusive: an upright line from y 10 to 40 gives a
    // rectangle 1 wide and 31 high, so it is not lost from the union.
    QRect drawn;
    for (int i = 0; i < stroke.Count; ++i) {
        const WaveSegment& s = stroke.Segments[i];
        drawn |= QRect(QPoint(std::min(s.X0, s.X1), std::min(s.Y0, s.Y1)),
                       QPoint(std::max(s.X0, s.X1), std::max(s.Y0, s.Y1)));
    }
    PaintOn(drawn, [&stroke](QPainter& painter, const QRect&) {
        painter.setPen(QPen(kWaveColour, 1, Qt::SolidLine));
        for (int i = 0; i < stroke.Count; ++i) {
            const WaveSegment& s = stroke.Segments[i];
            painter.drawLine(s.X0, s.Y0, s.X1, s.Y1);
        }
    });
    // Only the new pulse is painted again, not the whole lane and its bar.
    update(drawn.translated(ImageLeft(), 0) & ImageRect());
}

void WaveView::DrawLaneCaption(int slot, const std::string& text)
{
    if (slot < 0 || slot > 1)
        return;
    const QFont font = LaneFont(11);
    const QString caption = QString::fromStdString(text);
    // The text's right end decides how many tiles are painted; a caption that passes x 999
    // continues on the next tile.
    const int right = kCaptionX + QFontMetrics(font).horizontalAdvance(caption);
    PaintOn(QRect(QPoint(0, 0), QPoint(right, kWaveImageHeight - 1)), [&](QPainter& painter, const QRect&) {
        painter.setFont(font);
        painter.setPen(kCaptionColour);
        // Opaque, so that the caption stays readable over the wave.
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(Qt::white);
        painter.drawText(QPoint(kCaptionX, kLanePitch * slot + kCaptionDy + QFontMetrics(font).ascent()), caption);
    });
    update();
}

void WaveView::DrawSampleGrid(int slot)
{
    if (slot < 0 || slot > 1)
        return;
    const std::vector<SampleMark> marks =
        SampleGrid(tool_.Wave(), slot, tool_.Decoders(), ZoomDivisor(), kWaveImageWidth,
                   SlotResult(tool_.Wave(), tool_.Table(), slot));
    if (marks.empty())
        return;
    const QFont font = LaneFont(9);
    const QFontMetrics metrics(font);
    // Each mark's reach across the image, so that a tile draws only its own.
    std::vector<std::pair<int, int>> spans;
    int left = kWaveImageWidth, right = 0;
    for (const SampleMark& mark : marks) {
        // A label can reach past its line and into the next tile: a mark at x 990 with a label 30
        // wide from x 985 spans 985 to 1015 and is drawn on tiles 0 and 1.
        std::pair<int, int> span{mark.X, mark.X};
        if (!mark.Label.empty()) {
            span.first = std::min(span.first, mark.LabelX);
            span.second = std::max(span.second, mark.LabelX + metrics.horizontalAdvance(QString::fromStdString(mark.Label)));
        }
        spans.push_back(span);
        left = std::min(left, span.first);
        right = std::max(right, span.second);
    }
    const int ascent = metrics.ascent();
    const QPen linePen(kGridColour, 1, Qt::DotLine);
    PaintOn(QRect(QPoint(left, 0), QPoint(right, kWaveImageHeight - 1)), [&](QPainter& painter, const QRect& tileArea) {
        painter.setFont(font);
        for (std::size_t i = 0; i < marks.size(); ++i) {
            if (spans[i].second < tileArea.left() || spans[i].first > tileArea.right())
                continue;
            const SampleMark& mark = marks[i];
            painter.setPen(linePen);
            painter.drawLine(mark.X, mark.Top, mark.X, mark.Bottom);
            if (mark.Label.empty())
                continue;
            painter.setPen(kGridLabelColour);
            painter.drawText(QPoint(mark.LabelX, mark.LabelY + ascent), QString::fromStdString(mark.Label));
        }
    });
    update();
}

void WaveView::ToggleMarkerLines(const std::vector<MarkerToggle>& toggles)
{
    for (const MarkerToggle& toggle : toggles) {
        // A marker outside the image has no tile, so it is passed over.
        if (toggle.X < 0 || toggle.X >= kWaveImageWidth)
            continue;
        QImage& tile = Tile(toggle.X / kTileWidth);
        // The mask spares the top byte, which stays 0xff. On white the start marker gives ffffff
        // xor ffff00 = 0000ff, a blue line, and the second pass gives ffffff again.
        const QRgb colour = (toggle.Kind == MarkerKind::Start ? kStartMarkerColour : kEndMarkerColour).rgb();
        // Exclusive or: the same line drawn twice leaves the image as it was.
        for (int y = kMarkerTop; y < kMarkerBottom; ++y)
            reinterpret_cast<QRgb*>(tile.scanLine(y))[toggle.X % kTileWidth] ^= colour & 0x00ffffff;
    }
    if (!toggles.empty())
        update();
}

void WaveView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect target = event->rect() & ImageRect();
    if (target.isEmpty())
        return;
    const int left = ImageLeft();
    // With the image's left edge at -1499, widget x 0 is image x 1499, so painting starts with
    // tile 1. That tile's left edge is at widget x -499, and the copy begins at its own x 499.
    const int first = std::max(0, (target.left() - left) / kTileWidth);
    const int last = std::min(kTiles - 1, (target.right() - left) / kTileWidth);
    for (int index = first; index <= last; ++index) {
        const QRect tileRect(left + index * kTileWidth, 0, std::min(kTileWidth, kWaveImageWidth - index * kTileWidth),
                             kWaveImageHeight);
        const QRect part = target & tileRect;
        if (part.isEmpty())
            continue;
        // A tile never drawn on is blank.
        if (tiles_[index].isNull())
            painter.fillRect(part, Qt::white);
        else
            painter.drawImage(part, tiles_[index], part.translated(-tileRect.left(), 0));
    }
}

void WaveView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int barHeight = scrBar_->sizeHint().height();
    scrBar_->setGeometry(0, kWaveImageHeight + kImageGap, width(), barHeight);
    // Taken after setGeometry because it depends on the bar's new width. ImageLeft uses it, so the
    // image may shift and the whole widget is repainted.
    scrollExtent_ = ScrollExtentFor(scrBar_->width());
    update();
}

void WaveView::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (!ImageRect().contains(at))
        return;
    // Markers are placed in image pixels, so the same x means the same pulse wherever the view is
    // scrolled. The left button places marker 1, the right one marker 0.
    const int x = at.x() - ImageLeft();
    if (event->button() == Qt::LeftButton)
        tool_.PlaceMarker(1, x);
    else if (event->button() == Qt::RightButton)
        tool_.PlaceMarker(0, x);
}

void WaveView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (!ImageRect().contains(at))
        return;
    // The tool learns whether the left button was released and where; without a text in return
    // nothing is logged.
    const std::optional<std::string> line =
        tool_.MeasureMarkers(event->button() == Qt::LeftButton, at.x() - ImageLeft(), at.y());
    if (line && appendLog_)
        appendLog_(*line);
}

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
// The lanes' image grows to the right in steps of this many pixels.
constexpr int kCanvasStep = 2048;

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
      scrBar_(new QScrollBar(Qt::Horizontal, this))
{
    setObjectName("imgWave");
    scrBar_->setObjectName("scrBar");
    scrBar_->setRange(0, kScrollPositions);
    setFixedHeight(kWaveImageHeight + kImageGap + scrBar_->sizeHint().height());
    setMinimumWidth(100);
    connect(scrBar_, &QScrollBar::valueChanged, this, [this] { update(); });
}

// Nothing is allocated until something is drawn, and then only as far to the
// right as the drawing reaches: most captures cover a small part of the
// 20000 pixels, and a window that shows none needs no image at all.
QImage& WaveView::Canvas(int right) const
{
    right = std::clamp(right, 0, kWaveImageWidth - 1);
    if (image_.width() > right)
        return image_;
    const int width = std::min(kWaveImageWidth, std::max(2 * image_.width(), (right / kCanvasStep + 1) * kCanvasStep));
    QImage grown(width, kWaveImageHeight, QImage::Format_RGB32);
    grown.fill(Qt::white);
    for (int y = 0; y < image_.height(); ++y)
        std::memcpy(grown.scanLine(y), image_.constScanLine(y), image_.bytesPerLine());
    image_ = std::move(grown);
    return image_;
}

const QImage& WaveView::Image() const
{
    return Canvas(kWaveImageWidth - 1);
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
    RemoveMarkers();
    const int first = which >= 2 ? 0 : which;
    const int last = which >= 2 ? 1 : which;
    for (int lane = first; lane <= last; ++lane)
        for (int y = LaneTop(lane); y < std::min(LaneBottom(lane), image_.height()); ++y)
            std::memset(image_.scanLine(y), 0xff, image_.bytesPerLine());
    update();
}

void WaveView::DrawWaveSlot(int slot, int index)
{
    const PulseStroke stroke = tool_.NextStroke(slot, index);
    if (stroke.ClearLanes >= 0)
        ClearWaveLanes(stroke.ClearLanes);
    if (stroke.Count == 0)
        return;
    QRect drawn;
    for (int i = 0; i < stroke.Count; ++i) {
        const WaveSegment& s = stroke.Segments[i];
        drawn |= QRect(QPoint(std::min(s.X0, s.X1), std::min(s.Y0, s.Y1)),
                       QPoint(std::max(s.X0, s.X1), std::max(s.Y0, s.Y1)));
    }
    QPainter painter(&Canvas(drawn.right()));
    painter.setPen(QPen(kWaveColour, 1, Qt::SolidLine));
    for (int i = 0; i < stroke.Count; ++i) {
        const WaveSegment& s = stroke.Segments[i];
        painter.drawLine(s.X0, s.Y0, s.X1, s.Y1);
    }
    // Only the new pulse is painted again, not the whole lane and its bar.
    update(drawn.translated(ImageLeft(), 0) & ImageRect());
}

void WaveView::DrawLaneCaption(int slot, const std::string& text)
{
    if (slot < 0 || slot > 1)
        return;
    const QFont font = LaneFont(11);
    const QString caption = QString::fromStdString(text);
    QPainter painter(&Canvas(kCaptionX + QFontMetrics(font).horizontalAdvance(caption)));
    painter.setFont(font);
    painter.setPen(kCaptionColour);
    // Opaque, so that the caption stays readable over the wave.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    painter.drawText(QPoint(kCaptionX, kLanePitch * slot + kCaptionDy + QFontMetrics(font).ascent()), caption);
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
    int right = 0;
    for (const SampleMark& mark : marks) {
        right = std::max(right, mark.X);
        if (!mark.Label.empty())
            right = std::max(right, mark.LabelX + QFontMetrics(font).horizontalAdvance(QString::fromStdString(mark.Label)));
    }
    QPainter painter(&Canvas(right));
    painter.setFont(font);
    const int ascent = QFontMetrics(font).ascent();
    const QPen linePen(kGridColour, 1, Qt::DotLine);
    for (const SampleMark& mark : marks) {
        painter.setPen(linePen);
        painter.drawLine(mark.X, mark.Top, mark.X, mark.Bottom);
        if (mark.Label.empty())
            continue;
        painter.setPen(kGridLabelColour);
        painter.drawText(QPoint(mark.LabelX, mark.LabelY + ascent), QString::fromStdString(mark.Label));
    }
    update();
}

void WaveView::ToggleMarkers(const std::vector<MarkerToggle>& toggles)
{
    for (const MarkerToggle& toggle : toggles) {
        if (toggle.X < 0 || toggle.X >= kWaveImageWidth)
            continue;
        Canvas(toggle.X);
        const QRgb colour = (toggle.Kind == MarkerKind::Start ? kStartMarkerColour : kEndMarkerColour).rgb();
        // Exclusive or: the same line drawn twice leaves the image as it was.
        for (int y = kMarkerTop; y < kMarkerBottom; ++y)
            reinterpret_cast<QRgb*>(image_.scanLine(y))[toggle.X] ^= colour & 0x00ffffff;
    }
    if (!toggles.empty())
        update();
}

void WaveView::PlaceMarker(int which, int x) { ToggleMarkers(markers_.PlaceMarker(which, x)); }

void WaveView::RemoveMarkers() { ToggleMarkers(markers_.RemoveMarkers()); }

void WaveView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect target = event->rect() & ImageRect();
    if (target.isEmpty())
        return;
    const QRect drawn = target & QRect(ImageLeft(), 0, image_.width(), image_.height());
    if (!drawn.isEmpty())
        painter.drawImage(drawn, image_, drawn.translated(-ImageLeft(), 0));
    // Right of what was ever drawn the lanes are blank.
    const QRect blank = target.adjusted(drawn.isEmpty() ? 0 : drawn.right() + 1 - target.left(), 0, 0, 0);
    if (!blank.isEmpty())
        painter.fillRect(blank, Qt::white);
}

void WaveView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int barHeight = scrBar_->sizeHint().height();
    scrBar_->setGeometry(0, kWaveImageHeight + kImageGap, width(), barHeight);
    scrollExtent_ = ScrollExtentFor(scrBar_->width());
    update();
}

void WaveView::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (!ImageRect().contains(at))
        return;
    const int x = at.x() - ImageLeft();
    if (event->button() == Qt::LeftButton)
        PlaceMarker(1, x);
    else if (event->button() == Qt::RightButton)
        PlaceMarker(0, x);
}

void WaveView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (!ImageRect().contains(at))
        return;
    const std::optional<std::string> line =
        tool_.MeasureMarkers(markers_, event->button() == Qt::LeftButton, at.x() - ImageLeft(), at.y());
    if (line && appendLog_)
        appendLog_(*line);
}

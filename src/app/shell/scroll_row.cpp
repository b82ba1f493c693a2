#include "app/shell/scroll_row.h"

#include <QEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

namespace {

QToolButton* Arrow(Qt::ArrowType type, const QString& tip, QWidget* parent)
{
    auto* arrow = new QToolButton(parent);
    arrow->setArrowType(type);
    arrow->setAutoRepeat(true);
    arrow->setAutoRaise(true);
    arrow->setFocusPolicy(Qt::NoFocus);
    arrow->setToolTip(tip);
    arrow->hide();
    return arrow;
}

}  // namespace

ScrollRow::ScrollRow(QWidget* parent) : QWidget(parent)
{
    area_ = new QScrollArea(this);
    area_->setFrameShape(QFrame::NoFrame);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area_->setWidgetResizable(false);
    area_->setBackgroundRole(QPalette::Window);
    area_->viewport()->setAutoFillBackground(false);
    content_ = new QWidget();
    content_->setAutoFillBackground(false);
    row_ = new QHBoxLayout(content_);
    row_->setContentsMargins(0, 0, 0, 0);
    area_->setWidget(content_);
    content_->installEventFilter(this);
    left_ = Arrow(Qt::LeftArrow, "左へスクロールします", this);
    right_ = Arrow(Qt::RightArrow, "右へスクロールします", this);
    connect(left_, &QToolButton::clicked, this, [this] { ScrollBy(-area_->viewport()->width() / 2); });
    connect(right_, &QToolButton::clicked, this, [this] { ScrollBy(area_->viewport()->width() / 2); });
    connect(area_->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &ScrollRow::ShowArrowStates);
    connect(area_->horizontalScrollBar(), &QScrollBar::valueChanged, this, &ScrollRow::ShowArrowStates);
}

QSize ScrollRow::sizeHint() const
{
    return content_->sizeHint();
}

int ScrollRow::ArrowWidth() const
{
    return left_->minimumSizeHint().width();
}

QSize ScrollRow::minimumSizeHint() const
{
    return {2 * ArrowWidth(), content_->minimumSizeHint().height()};
}

void ScrollRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Refit();
}

void ScrollRow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Refit();
}

void ScrollRow::wheelEvent(QWheelEvent* event)
{
    if (!Overflows()) {
        event->ignore();
        return;
    }
    const QPoint delta = event->angleDelta();
    ScrollBy(-(delta.x() != 0 ? delta.x() : delta.y()) / 2);
    event->accept();
}

// A control shown or hidden changes the row's width: fit it again once the
// row's layout has settled.
bool ScrollRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == content_ && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        QTimer::singleShot(0, this, &ScrollRow::Refit);
    }
    return QWidget::eventFilter(watched, event);
}

// Every control keeps at least its minimum width; what does not fit is
// reached by scrolling.
void ScrollRow::Refit()
{
    const int needed = content_->minimumSizeHint().width();
    const bool overflow = needed > width();
    const int arrow = ArrowWidth();
    const int areaWidth = overflow ? width() - 2 * arrow : width();
    area_->setGeometry(0, 0, areaWidth, height());
    left_->setGeometry(areaWidth, 0, arrow, height());
    right_->setGeometry(areaWidth + arrow, 0, arrow, height());
    left_->setVisible(overflow);
    right_->setVisible(overflow);
    content_->resize(std::max(needed, areaWidth), height());
    ShowArrowStates();
}

void ScrollRow::ScrollBy(int dx)
{
    QScrollBar* bar = area_->horizontalScrollBar();
    bar->setValue(bar->value() + dx);
}

void ScrollRow::ShowArrowStates()
{
    const QScrollBar* bar = area_->horizontalScrollBar();
    left_->setEnabled(bar->value() > bar->minimum());
    right_->setEnabled(bar->value() < bar->maximum());
}

#include "app/shell/window_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

// The title bar and borders a window manager draws around a window; the
// frame is not known before the first showing.
constexpr int kFrameTop = 32;
constexpr int kFrameSide = 6;

const QScreen* ScreenAt(const QWidget* window, const QPoint& point)
{
    if (const QScreen* screen = QGuiApplication::screenAt(point))
        return screen;
    return window->screen() != nullptr ? window->screen() : QGuiApplication::primaryScreen();
}

// Shrinks the window so that it fits `area` with its frame.
void Shrink(QWidget* window, const QRect& area)
{
    const QSize room(area.width() - 2 * kFrameSide, area.height() - kFrameTop - kFrameSide);
    const QSize size = window->size().boundedTo(room);
    window->setMinimumSize(window->minimumSize().boundedTo(size));
    window->resize(size);
}

// Moves the window's frame (a top-level widget's position is that of its
// frame) to `wanted`, or as near as the frame lies wholly on `area`.
void MoveInto(QWidget* window, const QRect& area, const QPoint& wanted)
{
    const QSize frame = window->size() + QSize(2 * kFrameSide, kFrameTop + kFrameSide);
    const int x = std::clamp(wanted.x(), area.left(), area.right() + 1 - frame.width());
    const int y = std::clamp(wanted.y(), area.top(), area.bottom() + 1 - frame.height());
    window->move(x, y);
}

}  // namespace

void FitOnScreen(QWidget* window, const QWidget* over)
{
    const bool overShown = over != nullptr && over->isVisible();
    const QScreen* screen = overShown ? ScreenAt(window, over->geometry().center()) : ScreenAt(window, window->pos());
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    Shrink(window, area);
    QRect frame(QPoint(0, 0), window->size() + QSize(2 * kFrameSide, kFrameTop + kFrameSide));
    frame.moveCenter(overShown ? over->frameGeometry().center() : area.center());
    MoveInto(window, area, frame.topLeft());
}

void PlaceOnScreen(QWidget* window, const QPoint& wanted)
{
    const QScreen* screen = ScreenAt(window, wanted);
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    Shrink(window, area);
    MoveInto(window, area, wanted);
}

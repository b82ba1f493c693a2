#include "shell/window_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

// The title bar and borders a window manager draws around a window; the
// frame is not known before the first showing.
constexpr int kFrameTop = 32;
constexpr int kFrameSide = 6;

}  // namespace

void FitOnScreen(QWidget* window, const QWidget* over)
{
    const QScreen* screen = over != nullptr && over->isVisible() ? over->screen() : window->screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect room = screen->availableGeometry().adjusted(kFrameSide, kFrameTop, -kFrameSide, -kFrameSide);
    const QSize size = window->size().boundedTo(room.size());
    window->setMinimumSize(window->minimumSize().boundedTo(size));
    window->resize(size);
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(over != nullptr && over->isVisible() ? over->geometry().center() : room.center());
    const int x = std::clamp(placed.x(), room.left(), room.right() + 1 - size.width());
    const int y = std::clamp(placed.y(), room.top(), room.bottom() + 1 - size.height());
    // A top-level widget's position is that of its frame.
    window->move(x - kFrameSide, y - kFrameTop);
}

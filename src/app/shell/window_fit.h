#pragma once
// Every window of the tool opens on the screen and fits it: on a small
// screen (1024 x 576, 800 x 600) a window larger than the room is shrunk,
// and one placed over its parent or beside a cell is kept, title bar and
// all, on the screen.
class QPoint;
class QWidget;

// Shrinks `window` to the screen's free area (less room for the frame the
// window manager adds) and places it centred over `over` when that is shown,
// else centred on the screen, moved as little as needed to lie on it.
void FitOnScreen(QWidget* window, const QWidget* over = nullptr);

// The same, with the window's frame wanted at `wanted` (global).
void PlaceOnScreen(QWidget* window, const QPoint& wanted);

#pragma once
// Top-level windows placed by their outer rectangle, title bar and borders included, in the room the
// screen leaves to windows (its available area, without the desktop's panels). A window placed by
// its inner rectangle at the screen's top would have its title bar above the screen.

#include <QMargins>
#include <QRect>

class QWidget;

namespace ui {

/// The room for windows on the window's screen (the primary screen when it has none yet).
QRect freeScreenArea(const QWidget* window);

/// The frame the window manager draws around a window (title bar on top): measured on the window
/// when it is shown, else on reference (a shown window of the program), else none.
QMargins windowFrameMargins(const QWidget* window, const QWidget* reference = nullptr);

/// Places a top-level window so that its frame covers outer, with the margins of windowFrameMargins.
void placeOuter(QWidget* window, const QRect& outer, const QWidget* reference = nullptr);

}  // namespace ui

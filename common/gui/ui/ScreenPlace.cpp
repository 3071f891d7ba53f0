/*
 * Fits a top-level window, frame included, into a given rectangle by measuring the frame and
 * taking it off the size.
 */
#include "common/gui/ui/ScreenPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace ui {

QRect freeScreenArea(const QWidget* window) {
  const QScreen* screen = window ? window->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

QMargins windowFrameMargins(const QWidget* window, const QWidget* reference) {
  // The window's own frame comes first; if it is hidden or measures no frame, the reference is
  // tried, and its result stands even when zero.
  for (const QWidget* w : {window, reference}) {
    if (!w || !w->isVisible()) continue;
    const QRect frame = w->frameGeometry();
    const QRect inner = w->geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                           frame.bottom() - inner.bottom());
    if (!margins.isNull() || w == reference) return margins;
  }
  return {};
}

void placeOuter(QWidget* window, const QRect& outer, const QWidget* reference) {
  const QMargins margins = windowFrameMargins(window, reference);
  // With margins of 4 left, right and bottom and 30 on top, an outer 800 x 600 leaves 792 x 566.
  window->resize(outer.size().shrunkBy(margins));
  // A window's position is that of its frame.
  window->move(outer.topLeft());
}

}  // namespace ui

/*
 * Subtracts the window's own centre from that of the primary screen's available area, and leaves
 * the window alone when there is no screen.
 */
#include "veltrane/fees/CentreOnScreen.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace fees {

void centreOnScreen(QWidget* window) {
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    window->move(screen->availableGeometry().center() - window->rect().center());
}

}  // namespace fees

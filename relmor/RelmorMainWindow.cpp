/*
 * Gives an empty main window its title and starting size.
 */
#include "relmor/RelmorMainWindow.h"

RelmorMainWindow::RelmorMainWindow(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("RELMOR"));
  resize(640, 480);
}

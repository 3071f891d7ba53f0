/*
 * Sets the main window's title and its starting size.
 */
#include "veridane/shell/VeridaneMainWindow.h"

VeridaneMainWindow::VeridaneMainWindow(QWidget* parent) : QMainWindow(parent) {
  setWindowTitle(QStringLiteral("Veridane"));
  resize(800, 600);
}

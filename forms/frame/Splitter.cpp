#include "forms/frame/Splitter.h"

#include <QMouseEvent>

namespace forms {

Splitter::Splitter(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TEMPPIC"));
  setCursor(Qt::SplitHCursor);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
}

void Splitter::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) mDragging = true;
}

void Splitter::mouseMoveEvent(QMouseEvent* event) {
  if (!mDragging) return;
  move(x() + int(event->position().x()), y());
}

void Splitter::mouseReleaseEvent(QMouseEvent* event) {
  if (!mDragging) return;
  const int dropX = x() + int(event->position().x());
  emit dropped(dropX);
  mDragging = false;
}

}  // namespace forms

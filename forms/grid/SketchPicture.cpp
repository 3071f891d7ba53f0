/*
 * Draws the sketch into an image once and copies from that image on repaint.
 */
#include "forms/grid/SketchPicture.h"

#include "forms/grid/SketchRenderer.h"

#include <QPaintEvent>
#include <QPainter>

namespace forms {

SketchPicture::SketchPicture(QWidget* parent) : QWidget(parent) {
  // paintEvent covers its whole region from the image, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void SketchPicture::setPictureSize(const QSize& size) {
  resize(size);
  mImage = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  clear();
}

void SketchPicture::clear() {
  mImage.fill(Qt::white);
  update();
}

bool SketchPicture::drawSketch(const SketchRenderer& renderer, SketchTransform* transform) {
  // Tested before the fill, so a refused drawing keeps the old image.
  if (!renderer.guardPasses()) return false;
  mImage.fill(Qt::white);
  QPainter painter(&mImage);
  painter.setFont(font());
  renderer.draw(painter, QRectF(QPointF(0, 0), QSizeF(mImage.size())), transform);
  painter.end();
  update();
  return true;
}

void SketchPicture::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect(), mImage, event->rect());
}

}  // namespace forms

/*
 * Turns a pan into a move of the frame already drawn plus a redraw of its uncovered edges. A shift
 * has to come from reusableShift first, as draw checks none of its conditions itself. The old
 * pixels are copied to their new place, then up to two strips are cleared and rendered straight
 * into the new image's memory.
 */
#include "mapcanvas/PanFrame.h"

#include "mapcanvas/MapRenderer.h"

#include <QPainter>
#include <cmath>

namespace mapcanvas {

namespace {

bool sameLayer(const SceneLayer& a, const SceneLayer& b, double scaleA, double scaleB) {
  // Figures are compared by pointer and images by cache key, so no content is read; an equal image
  // loaded separately counts as changed.
  return a.config == b.config && a.figures == b.figures && a.image.cacheKey() == b.image.cacheKey() &&
         a.imageToDisplay == b.imageToDisplay &&
         MapRenderer::inScaleRange(a.config, scaleA) == MapRenderer::inScaleRange(b.config, scaleB);
}

bool hasTexts(const SceneLayer& layer) {
  for (const mapengine::AnnotationStyle& annotation : layer.config.annotations)
    if (annotation.enabled && !annotation.texts.isEmpty()) return true;
  return false;
}

/// Draws the view's pixels of a rectangle of the target into those pixels (on white), through an
/// image over the target's own memory, so that a large layer still goes over the cores.
void drawStrip(QImage& target, const QRect& strip, const MapRenderView& view, double resolution,
               const std::atomic<bool>* cancel) {
  if (strip.isEmpty()) return;
  // Four bytes a pixel, as in draw's image; the part keeps the target's line length, so its rows
  // fall on the target's rows.
  uchar* first = target.bits() + qsizetype(strip.top()) * target.bytesPerLine() + qsizetype(strip.left()) * 4;
  QImage part(first, strip.width(), strip.height(), target.bytesPerLine(), target.format());
  part.fill(Qt::white);
  MapRenderView partView = view;
  partView.transform.size = strip.size();
  // Only size and centre change: the whole view's scale stays, so the strip shows the same layers
  // as the moved pixels.
  partView.transform.centre =
      view.transform.toDisplay(QPointF(strip.left() + strip.width() / 2.0, strip.top() + strip.height() / 2.0));
  QPainter painter(&part);
  painter.setRenderHint(QPainter::Antialiasing);
  MapRenderer::render(painter, partView, resolution, cancel);
}

}  // namespace

std::optional<QPoint> PanFrame::reusableShift(const MapRenderView& before, const MapRenderView& after) {
  const ViewTransform& a = before.transform;
  const ViewTransform& b = after.transform;
  if (a.size != b.size || a.dpi != b.dpi || a.unitsPerPixel != b.unitsPerPixel) return std::nullopt;
  if (before.layers.size() != after.layers.size()) return std::nullopt;
  for (size_t i = 0; i < before.layers.size(); ++i)
    if (!sameLayer(before.layers[i], after.layers[i], before.scale, after.scale) || hasTexts(after.layers[i]))
      return std::nullopt;
  const QPointF moved = b.toWindow(a.toDisplay(QPointF(0, 0)));
  const QPoint shift(int(std::lround(moved.x())), int(std::lround(moved.y())));
  // Whole pixels only: a fraction would blur or misplace the moved pixels.
  constexpr double kSlack = 1e-3;
  if (std::abs(moved.x() - shift.x()) > kSlack || std::abs(moved.y() - shift.y()) > kSlack) return std::nullopt;
  // At least one row and column must overlap, which also keeps the width left in draw above zero.
  if (std::abs(shift.x()) >= b.size.width() || std::abs(shift.y()) >= b.size.height()) return std::nullopt;
  return shift;
}

QImage PanFrame::draw(const QImage& previous, QPoint shift, const MapRenderView& after, double resolution,
                      const std::atomic<bool>* cancel) {
  const QSize size = after.transform.size;
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  {
    QPainter painter(&image);
    // The new image starts uninitialised, so the old pixels replace its contents instead of
    // blending with them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(shift, previous.convertToFormat(QImage::Format_ARGB32_Premultiplied));
  }
  const int w = size.width(), h = size.height(), dx = shift.x(), dy = shift.y();
  // The columns uncovered on the left or right, then the rows above or below between them.
  const QRect columns = dx > 0 ? QRect(0, 0, dx, h) : QRect(w + dx, 0, -dx, h);
  // The rows leave out the columns' part, so no pixel is drawn twice: at 800 by 600 with a shift
  // of (30, -20), the columns are x 0 to 29 at full height, the rows x 30 to 799, y 580 to 599.
  const int left = dx > 0 ? dx : 0, width = w - std::abs(dx);
  const QRect rows = dy > 0 ? QRect(left, 0, width, dy) : QRect(left, h + dy, width, -dy);
  drawStrip(image, columns, after, resolution, cancel);
  drawStrip(image, rows, after, resolution, cancel);
  return image;
}

}  // namespace mapcanvas

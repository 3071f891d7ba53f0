/*
 * Draws the preview map and the legend into rectangles of a sheet's painter, handing the work to
 * map canvases. Each draw saves the painter, moves and clips it through enter, renders, and
 * restores it, so the caller's origin and clip survive.
 */
#include "veltrane/mapprint/CanvasSheetMap.h"

#include "mapcanvas/MapCanvas.h"

#include <QPainter>

namespace mapprint {

namespace {

// Puts the painter's origin on the rectangle's corner, clipped to it; the size in whole pixels.
QSize enter(QPainter& painter, const QRectF& device) {
  painter.translate(device.topLeft());
  // Set after the move, so the rectangle starts at 0,0; intersecting keeps a clip the caller
  // already had.
  painter.setClipRect(QRectF(QPointF(0, 0), device.size()), Qt::IntersectClip);
  return device.size().toSize();
}

}  // namespace

void CanvasSheetMap::drawAtScale(QPainter& painter, const QRectF& device, double dpi, double x, double y,
                                 double scale) {
  if (!mMap) return;
  painter.save();
  const QSize size = enter(painter, device);
  mMap->renderAtScale(painter, size, dpi, mapengine::MapPoint{x, y}, scale);
  painter.restore();
}

void CanvasSheetMap::drawExtent(QPainter& painter, const QRectF& device, double dpi, const mapengine::MapRect& extent) {
  if (!mMap) return;
  painter.save();
  const QSize size = enter(painter, device);
  mMap->renderExtent(painter, size, dpi, extent);
  painter.restore();
}

void CanvasSheetMap::drawLegend(QPainter& painter, const QRectF& device, double dpi) {
  if (!mLegend) return;
  painter.save();
  const QSize size = enter(painter, device);
  // The legend has no extent argument: it prints whatever its canvas shows at that moment.
  mLegend->renderExtent(painter, size, dpi, mLegend->visibleExtent());
  painter.restore();
}

}  // namespace mapprint

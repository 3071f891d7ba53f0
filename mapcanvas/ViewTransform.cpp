/*
 * Converts between window pixels and display units for a whole view: the rectangle it shows, the
 * same view on another device, and the view that fits a rectangle.
 */
#include "mapcanvas/ViewTransform.h"

#include <algorithm>

namespace mapcanvas {

using mapengine::MapPoint;
using mapengine::MapRect;

MapRect ViewTransform::visibleRect() const {
  MapRect rect;
  rect.include(toDisplay(QPointF(0, 0)));
  rect.include(toDisplay(QPointF(size.width(), size.height())));
  return rect;
}

ViewTransform ViewTransform::resized(const QSize& newSize, double newDpi) const {
  ViewTransform view = *this;
  view.size = newSize.isEmpty() ? QSize(1, 1) : newSize;
  view.dpi = newDpi;
  // The width sets the scale: 800 pixels at 2 units become 1600 pixels at 1 unit.
  view.unitsPerPixel = unitsPerPixel * std::max(1, size.width()) / std::max(1, view.size.width());
  return view;
}

ViewTransform ViewTransform::fitting(const MapRect& rect, const QSize& size, double dpi) {
  ViewTransform view;
  view.size = size.isEmpty() ? QSize(1, 1) : size;
  view.dpi = dpi;
  if (rect.empty) return view;
  view.centre = rect.centre();
  const double w = rect.width() / view.size.width();
  const double h = rect.height() / view.size.height();
  // The tighter direction wins: 1000 by 300 units on 100 by 100 pixels gives max(10, 3) = 10.
  view.unitsPerPixel = std::max(w, h);
  if (view.unitsPerPixel <= 0) view.unitsPerPixel = 1e-6;
  return view;
}

}  // namespace mapcanvas

#pragma once
// The view of a map on a device: which display point lies at the centre of the device, how many
// display units one device pixel covers, the device's size in pixels and its resolution. Window
// y grows downwards, display y upwards.

#include "mapengine/MapTypes.h"

#include <QPointF>
#include <QRectF>
#include <QSize>

namespace mapcanvas {

struct ViewTransform {
  mapengine::MapPoint centre;  // display coordinates at the middle of the device
  double unitsPerPixel = 1;    // display units per device pixel (above 0)
  QSize size{1, 1};            // device pixels
  double dpi = 96;             // device pixels per inch

  QPointF toWindow(const mapengine::MapPoint& display) const {
    return {size.width() / 2.0 + (display.x - centre.x) / unitsPerPixel,
            size.height() / 2.0 - (display.y - centre.y) / unitsPerPixel};
  }
  mapengine::MapPoint toDisplay(const QPointF& window) const {
    return {centre.x + (window.x() - size.width() / 2.0) * unitsPerPixel,
            centre.y - (window.y() - size.height() / 2.0) * unitsPerPixel};
  }
  /// The display rectangle the device shows.
  mapengine::MapRect visibleRect() const;
  /// Scale denominator: ground metres per metre of the device at the centre, given the ground
  /// metres of one display unit there.
  double scale(double groundPerUnit) const { return unitsPerPixel * groundPerUnit * dpi / 0.0254; }
  /// The same view on another device: same centre, the same ground width across the device.
  ViewTransform resized(const QSize& newSize, double newDpi) const;

  /// A view that shows a display rectangle whole, centred, on a device of the size (a view of
  /// one unit per pixel for an empty rectangle).
  static ViewTransform fitting(const mapengine::MapRect& rect, const QSize& size, double dpi);
};

}  // namespace mapcanvas

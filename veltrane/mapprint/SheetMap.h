#pragma once
// The maps a sheet prints, drawn into rectangles of the printer's device (device pixels): the main
// map at a scale about a centre or as a given extent, and the legend sample as its extent.

#include "mapengine/MapTypes.h"

#include <QRectF>

class QPainter;

namespace mapprint {

class SheetMap {
 public:
  virtual ~SheetMap() = default;
  /// The sheet's map at 1 : scale centred on (x, y), map units, clipped to the rectangle.
  virtual void drawAtScale(QPainter& painter, const QRectF& device, double dpi, double x, double y, double scale) = 0;
  /// The sheet's map showing the extent whole in the rectangle.
  virtual void drawExtent(QPainter& painter, const QRectF& device, double dpi, const mapengine::MapRect& extent) = 0;
  /// The legend sample's view in the rectangle; nothing when there is no legend.
  virtual void drawLegend(QPainter& painter, const QRectF& device, double dpi) = 0;
};

}  // namespace mapprint

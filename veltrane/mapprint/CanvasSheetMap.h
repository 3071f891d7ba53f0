#pragma once
// The maps of a sheet drawn by the composer's map canvases: the preview map and the legend sample
// (either may be missing, which draws nothing). The canvases are not owned.

#include "veltrane/mapprint/SheetMap.h"

namespace mapcanvas {
class MapCanvas;
}

namespace mapprint {

class CanvasSheetMap : public SheetMap {
 public:
  CanvasSheetMap(mapcanvas::MapCanvas* map, mapcanvas::MapCanvas* legend) : mMap(map), mLegend(legend) {}

  void drawAtScale(QPainter& painter, const QRectF& device, double dpi, double x, double y, double scale) override;
  void drawExtent(QPainter& painter, const QRectF& device, double dpi, const mapengine::MapRect& extent) override;
  void drawLegend(QPainter& painter, const QRectF& device, double dpi) override;

 private:
  mapcanvas::MapCanvas* mMap;
  mapcanvas::MapCanvas* mLegend;
};

}  // namespace mapprint

// The map canvas's prints of a chosen view (at a scale about a centre, or of an extent), through
// the one renderer; kept apart from the canvas's own drawing and caching.
#include "mapcanvas/MapCanvas.h"

#include "mapcanvas/MapRenderer.h"

namespace mapcanvas {

namespace {
// A print is a page at full size: annotations at their sheet sizes, no screen minimum.
MapRenderView paper(MapRenderView view) {
  view.textScale = 1;
  view.minTextMm = 0;
  return view;
}
}  // namespace

void MapCanvas::renderAtScale(QPainter& painter, const QSize& deviceSize, double dpi, const mapengine::MapPoint& centre,
                              double scale) {
  mapengine::MapPoint display;
  if (scale <= 0 || dpi <= 0 || deviceSize.isEmpty() || !toDisplay(centre, display)) return;
  ViewTransform view;
  view.centre = display;
  view.size = deviceSize;
  view.dpi = dpi;
  view.unitsPerPixel = scale * 0.0254 / (dpi * mProjection->groundPerUnit(display));
  MapRenderer::render(painter, paper(renderView(view)), dpi);
}

void MapCanvas::renderExtent(QPainter& painter, const QSize& deviceSize, double dpi, const mapengine::MapRect& extent) {
  if (extent.empty || dpi <= 0 || deviceSize.isEmpty()) return;
  mapengine::MapRect display;
  for (const mapengine::MapPoint& corner :
       {mapengine::MapPoint{extent.minX, extent.minY}, mapengine::MapPoint{extent.maxX, extent.maxY},
        mapengine::MapPoint{extent.minX, extent.maxY}, mapengine::MapPoint{extent.maxX, extent.minY}}) {
    mapengine::MapPoint point;
    if (toDisplay(corner, point)) display.include(point);
  }
  if (display.empty) return;
  MapRenderer::render(painter, paper(renderView(ViewTransform::fitting(display, deviceSize, dpi))), dpi);
}

}  // namespace mapcanvas

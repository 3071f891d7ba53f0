#pragma once
// What one drawing of a map needs, gathered on the thread that owns the map library so that the
// drawing itself touches no engine state: the layers from the bottom of the drawing order to the
// top with their configurations and projected figures, the view and its scale.

#include "mapcanvas/LayerFigures.h"
#include "mapcanvas/ViewTransform.h"
#include "mapengine/LayerConfig.h"

#include <QImage>
#include <QTransform>
#include <memory>
#include <vector>

namespace mapcanvas {

struct SceneLayer {
  mapengine::LayerConfig config;
  std::shared_ptr<const LayerFigures> figures;  // null for an image layer
  QImage image;                                 // an image layer's raster
  QTransform imageToDisplay;                    // pixel (column, row) → display coordinates
};

struct MapRenderView {
  std::vector<SceneLayer> layers;  // bottom first: the last position of the map's configurations
  ViewTransform transform;
  double scale = 0;  // scale denominator at the centre, which decides the layers' scale ranges
  // Annotation sizes are millimetres on the sheet, drawn at textScale device millimetres each (below
  // 1 on a page shown reduced) and at no less than minTextMm device millimetres (the map window keeps
  // its labels readable; a page, printed or previewed, keeps the sizes as they are).
  double textScale = 1;
  double minTextMm = 2.5;
};

}  // namespace mapcanvas

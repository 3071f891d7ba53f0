#pragma once
// One step of the mouse capture window's keyboard browsing: a move by a share of the visible
// extent or a zoom, refused on a plane map (or a small one) when it would take a centre that lies
// inside the full extent out of it.

#include "mapengine/MapTypes.h"

#include <optional>

namespace mapwindow {

struct ScrollStep {
  mapengine::MapPoint centre;
  double scale = 0;
};

/// nDir: 1 up, 2 down, 3 right, 4 left, 5 up right, 6 up left, 7 down right, 8 down left, 9 zoom
/// in (scale × 0.8), 10 zoom out (× 1.25); any other value keeps the view. nullopt: refused.
std::optional<ScrollStep> ScrollMap(int nDir, double fProportion, const mapengine::MapRect& visible,
                                    const mapengine::MapPoint& centre, double scale, const mapengine::MapRect& full,
                                    int projectionCode);

}  // namespace mapwindow

#pragma once
// The sharp frame after a pan: the previous frame moved by whole pixels, with only the strips it no
// longer covers drawn anew. A pan does not change what any pixel shows, only where, so the moved
// pixels are those a full drawing would give.

#include "mapcanvas/RenderScene.h"

#include <QImage>
#include <QPoint>
#include <atomic>
#include <optional>

namespace mapcanvas {

class PanFrame {
 public:
  /// Where the top-left pixel of a frame drawn for `before` lands in the view `after`, when that
  /// frame can be moved instead of drawn anew: the same layers (configurations, figure caches,
  /// images) with the same layers inside their scale ranges, the same device size, resolution and
  /// display units per pixel, a shift by whole pixels smaller than the device both ways, and no
  /// point texts (a text reaches beyond its figure). nullopt otherwise.
  static std::optional<QPoint> reusableShift(const MapRenderView& before, const MapRenderView& after);

  /// The frame of `after`: `previous` (drawn for the view before, of after's size, opaque) moved
  /// by shift, and the uncovered strips drawn on white. resolution and cancel as
  /// MapRenderer::render; a cancelled drawing leaves the strips unfinished.
  static QImage draw(const QImage& previous, QPoint shift, const MapRenderView& after, double resolution,
                     const std::atomic<bool>* cancel = nullptr);
};

}  // namespace mapcanvas

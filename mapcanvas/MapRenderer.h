#pragma once
// The one drawing of a map, used for the canvas's back buffer, the printer (vector output) and
// image export: the layers of a scene from the bottom up, each when it is visible and the view's
// scale lies in its display range, with its style; point texts of its annotation styles; image
// layers through their georeferencing. Figures smaller than a pixel are drawn as dots. On a plain
// image a large layer is drawn in horizontal bands over the cores, each band straight into its rows;
// there, in a view of thousands of figures, areas below two pixels both ways are drawn as blots (their
// box and the outline's reach, in the outline's colour, by the share of each pixel covered), which
// look as the areas drawn whole at that size at a fraction of the cost.

#include "mapcanvas/RenderScene.h"

#include <QPainter>
#include <atomic>

namespace mapcanvas {

class MapRenderer {
 public:
  /// Draws the view on the painter, whose device coordinates are the view's pixels. resolution:
  /// device pixels per inch (line widths are screen pixels at 96 per inch, symbols millimetres).
  /// cancel, when given and set, ends the drawing early (a newer view makes it useless).
  static void render(QPainter& painter, const MapRenderView& view, double resolution,
                     const std::atomic<bool>* cancel = nullptr);

  /// True when the view's scale lies within the layer's display range.
  /// Where an annotation's text starts (baseline left) relative to its point, in device pixels, by
  /// the style's placement code: 0 standing on the point, from it rightwards; 1 standing on it,
  /// centred; 5 hanging below it, centred; 6 hanging below it, rightwards; 7 centred on it
  /// vertically, rightwards; 8 centred on it both ways; 9 above and to the right of the point, clear
  /// of its symbol (clearance: the symbol's radius and a gap, device pixels). Other codes as 0.
  static QPointF textOffset(int placement, double width, double ascent, double descent, double clearance = 0);
  static bool inScaleRange(const mapengine::LayerConfig& config, double scale);
  /// The pen and brush of a style at a resolution.
  static QPen pen(const mapengine::DrawingStyle& style, double resolution);
  static QBrush brush(const mapengine::DrawingStyle& style);
};

}  // namespace mapcanvas

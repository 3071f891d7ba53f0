/*
 * Checks when the last frame may be shifted under a pan instead of being drawn anew, and that the
 * shifted frame then looks right. A crowded view is copied and panned, and the pair goes to
 * PanFrame::reusableShift. A shift it returns goes with the old frame to PanFrame::draw, whose
 * result is compared with the panned view drawn whole. The second test also starts from a pan by
 * whole pixels, then brings in one obstacle per case, after which no shift may be offered.
 */
#include "CanvasFixture.h"

#include "mapcanvas/PanFrame.h"

#include <functional>

namespace mapcanvas::test {
namespace {

/// A crowded layer (drawn over the cores) under a view of 700 × 480 pixels.
MapRenderView crowdedView(bool withLines) {
  static const DisplayProjection plane;
  SceneLayer layer;
  layer.config.style.fillColour = QColor(255, 200, 200);
  layer.config.style.lineColour = QColor(160, 0, 0);
  layer.figures = std::make_shared<LayerFigures>(crowdedLayer(withLines), mapengine::ProjType::Geographic, plane);
  MapRenderView view;
  view.layers.push_back(layer);
  view.transform = ViewTransform::fitting({-5, -5, 680, 470, false}, QSize(700, 480), 96);
  view.scale = view.transform.scale(1);
  return view;
}

QImage drawWhole(const MapRenderView& view) {
  QImage image(view.transform.size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  MapRenderer::render(painter, view, 96);
  return image;
}

/// The view moved as a drag of the mouse by (dx, dy) window pixels moves it.
MapRenderView panned(MapRenderView view, double dx, double dy) {
  const ViewTransform& t = view.transform;
  // The window point (dx, dy) short of the middle becomes the new centre, so the picture itself
  // moves by (dx, dy): for (37, -20) in 700 × 480 pixels that is the point (313, 260). The right
  // side is worked out with the old centre, before the assignment through the same object.
  view.transform.centre = t.toDisplay(QPointF(t.size.width() / 2.0 - dx, t.size.height() / 2.0 - dy));
  return view;
}

TEST(PanFrameTest, APanByWholePixelsMovesTheLastFrameAndLooksAsDrawnWhole) {
  // Lines clipped at a strip's edge move their antialiasing a little, as they do at a band's.
  const struct {
    int dx, dy;
    bool withLines;
    double allowed;
  } cases[] = {{37, -20, false, 0}, {-150, 0, false, 0},   {0, 45, false, 0},
               {-3, 211, false, 0}, {64, 17, true, 0.005}, {0, 0, false, 0}};
  for (const auto& c : cases) {
    const MapRenderView before = crowdedView(c.withLines);
    const MapRenderView after = panned(before, c.dx, c.dy);
    const std::optional<QPoint> shift = PanFrame::reusableShift(before, after);
    ASSERT_TRUE(shift) << c.dx << ',' << c.dy;
    EXPECT_EQ(*shift, QPoint(c.dx, c.dy));
    const QImage moved = PanFrame::draw(drawWhole(before), *shift, after, 96);
    EXPECT_LE(differingShare(moved, drawWhole(after)), c.allowed) << c.dx << ',' << c.dy;
  }
}

TEST(PanFrameTest, AnythingButAPanByWholePixelsDrawsTheFrameAnew) {
  const struct {
    const char* what;
    std::function<void(MapRenderView&)> change;  // of the view after the pan
    bool textsOnBoth = false;
  } cases[] = {
      {"a fraction of a pixel", [](MapRenderView& v) { v = panned(v, 10.5, 0); }},
      {"a zoom", [](MapRenderView& v) { v.transform.unitsPerPixel *= 0.8; }},
      {"the whole width", [](MapRenderView& v) { v = panned(v, 700, 0); }},
      {"another device size", [](MapRenderView& v) { v.transform.size = QSize(640, 480); }},
      {"another style", [](MapRenderView& v) { v.layers[0].config.style.fillColour = Qt::green; }},
      {"changed figures", [](MapRenderView& v) { v.layers[0].figures = crowdedView(false).layers[0].figures; }},
      {"a layer out of its scale range",
       [](MapRenderView& v) {
         // The limit is taken before the scale doubles: from a scale s it stands at 1.5 s while
         // the view goes to 2 s, past it.
         v.layers[0].config.maxScale = v.scale * 1.5;
         v.scale *= 2;
       }},
      {"point texts, which reach beyond their figures", [](MapRenderView&) {}, true},
  };
  for (const auto& c : cases) {
    MapRenderView before = crowdedView(false);
    // The texts go in before the pan, so both views carry the same ones and a difference between
    // the views cannot be the reason for the refusal.
    if (c.textsOnBoth) {
      mapengine::AnnotationStyle texts;
      texts.texts.insert(1, QStringLiteral("甲"));
      before.layers[0].config.annotations.insert(QStringLiteral("名称"), texts);
    }
    MapRenderView after = panned(before, 10, 4);
    // The change comes on top of the pan by (10, 4): the half pixel case adds up to 20.5 pixels
    // across, the whole width case to 710 of 700. The changed figures are built from the same
    // arguments but are another object, which must be enough to refuse.
    c.change(after);
    EXPECT_FALSE(PanFrame::reusableShift(before, after)) << c.what;
  }
}

}  // namespace
}  // namespace mapcanvas::test

#pragma once
// A small map library for the canvas tests: red squares in 采矿申请登记 and a blue one in
// 划定矿区范围, on the compound map "矿业权图" with solid fills.

#include "mapcanvas/DisplayProjection.h"
#include "mapcanvas/FigureCache.h"
#include "mapcanvas/MapRenderer.h"
#include "mapengine/CompoundMap.h"
#include "mapengine/EmptyLibrary.h"
#include "mapengine/MapTestSupport.h"

#include <QImage>

namespace mapcanvas::test {

class CanvasFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(map.attach(temp.library.handle()));
    ASSERT_TRUE(map.open(mapengine::EmptyLibrary::rightsMap()));
    rights = temp.library.layer(QStringLiteral("采矿申请登记"));
    areas = temp.library.layer(QStringLiteral("划定矿区范围"));
    first = mapengine::test::addSquare(rights, 110.0, 30.0, 0.1);
    second = mapengine::test::addSquare(rights, 110.3, 30.0, 0.1);
    setFill(QStringLiteral("采矿申请登记"), Qt::red);
    setFill(QStringLiteral("划定矿区范围"), Qt::blue);
  }

  void setFill(const QString& layer, const QColor& colour) {
    mapengine::DrawingStyle style;
    style.fillColour = colour;
    style.lineColour = colour;
    ASSERT_TRUE(map.setStyle(layer, style));
  }

  /// The map rendered on an image of the size, showing the display rectangle whole.
  QImage render(const DisplayProjection& projection, const mapengine::MapRect& display, QSize size = {400, 200}) {
    MapRenderView view;
    view.layers = cache.scene(map, projection);
    view.transform = ViewTransform::fitting(display, size, 96);
    view.scale = view.transform.scale(projection.groundPerUnit(view.transform.centre));
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    MapRenderer::render(painter, view, 96);
    return image;
  }

  static mapengine::MapRect rect(double x0, double y0, double x1, double y1) { return {x0, y0, x1, y1, false}; }

  mapengine::test::TempLibrary temp;
  mapengine::CompoundMap map;
  mapengine::MapLayer rights;
  mapengine::MapLayer areas;
  qint64 first = 0;
  qint64 second = 0;
  FigureCache cache;
};

}  // namespace mapcanvas::test

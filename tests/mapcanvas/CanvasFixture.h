#pragma once
// A small map library for the canvas tests: red squares in 采矿申请登记 and a blue one in
// 划定矿区范围, on the compound map "矿业权图" with solid fills.

#include "common/core/db/SchemaNames.h"
#include "mapcanvas/DisplayProjection.h"
#include "mapcanvas/FigureCache.h"
#include "mapcanvas/MapRenderer.h"
#include "mapengine/CompoundMap.h"
#include "mapengine/EmptyLibrary.h"
#include "mapengine/MapTestSupport.h"

#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

namespace mapcanvas::test {

class CanvasFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(map.attach(temp.library.handle()));
    ASSERT_TRUE(map.open(mapengine::EmptyLibrary::rightsMap()));
    rights = temp.library.layer(schema::kRegisterTable);
    areas = temp.library.layer(schema::kDelineationTable);
    first = mapengine::test::addSquare(rights, 110.0, 30.0, 0.1);
    second = mapengine::test::addSquare(rights, 110.3, 30.0, 0.1);
    setFill(schema::kRegisterTable, Qt::red);
    setFill(schema::kDelineationTable, Qt::blue);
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

/// Many small squares, some with a hole, points and, when asked, lines, overlapping their
/// neighbours: enough for a layer to be drawn over the cores.
inline std::map<qint64, mapengine::Figure> crowdedLayer(bool withLines) {
  const auto square = [](double x0, double y0, double s) {
    return mapengine::Ring{{x0, y0}, {x0 + s, y0}, {x0 + s, y0 + s}, {x0, y0 + s}, {x0, y0}};
  };
  std::map<qint64, mapengine::Figure> figures;
  qint64 oid = 0;
  for (int row = 0; row < 90; ++row)
    for (int column = 0; column < 90; ++column) {
      const double x = column * 7.3, y = row * 5.1, side = 3 + (row * 7 + column * 3) % 11;
      mapengine::Figure f;
      if (withLines && (row + column) % 13 == 0) {
        f.type = mapengine::EntityType::Line;
        f.points = {{x, y}, {x + side * 2, y + side}};
      } else if ((row + column) % 17 == 0) {
        f.type = mapengine::EntityType::Point;
        f.points = {{x, y}};
      } else {
        f.type = mapengine::EntityType::Area;
        mapengine::Polygon polygon{square(x, y, side), {}};
        if (column % 5 == 0) polygon.holes.push_back(square(x + 1, y + 1, side / 3));
        f.polygons.push_back(polygon);
      }
      figures[++oid] = f;
    }
  return figures;
}

/// The share of pixels of two images of one size whose colours differ by more than a few levels.
inline double differingShare(const QImage& a, const QImage& b) {
  int differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      const int most =
          std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
      if (most > 12) ++differing;
    }
  return double(differing) / (a.width() * a.height());
}

/// For each block of side × side pixels, the largest difference, in levels of any channel, between
/// the block's mean colours in the two images: how far apart they look from a little way off.
inline std::vector<double> blockDifferences(const QImage& a, const QImage& b, int side) {
  std::vector<double> differences;
  for (int top = 0; top + side <= a.height(); top += side)
    for (int left = 0; left + side <= a.width(); left += side) {
      int sums[2][3] = {};
      for (int y = top; y < top + side; ++y)
        for (int x = left; x < left + side; ++x)
          for (int i = 0; i < 2; ++i) {
            const QRgb p = (i == 0 ? a : b).pixel(x, y);
            sums[i][0] += qRed(p);
            sums[i][1] += qGreen(p);
            sums[i][2] += qBlue(p);
          }
      int most = 0;
      for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(sums[0][c] - sums[1][c]));
      differences.push_back(double(most) / (side * side));
    }
  return differences;
}

}  // namespace mapcanvas::test

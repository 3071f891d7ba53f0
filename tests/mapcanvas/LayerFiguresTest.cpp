// The display cache of a layer: a stored set carried into a projection holds what projecting its
// figures one by one gives, whether every figure comes through or some are left out.
#include "mapcanvas/DisplayProjection.h"
#include "mapcanvas/LayerFigures.h"

#include <gtest/gtest.h>

namespace {

using mapcanvas::LayerFigures;
using mapengine::EntityType;
using mapengine::Figure;
using mapengine::MapPoint;

mapengine::Ring square(double x, double y, double side) {
  return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
}

/// An area, an area with a hole, a compound of two areas and a line; the line's last point lies
/// at the latitude given.
std::map<qint64, Figure> someFigures(double lastLatitude) {
  std::map<qint64, Figure> figures;
  figures[3] = {EntityType::Area, {}, {{square(110.1, 30.1, 0.05), {}}}};
  figures[5] = {EntityType::Area, {}, {{square(110.3, 30.2, 0.1), {square(110.32, 30.22, 0.02)}}}};
  figures[8] = {EntityType::Area, {}, {{square(109.8, 29.9, 0.03), {}}, {square(109.9, 29.95, 0.04), {}}}};
  figures[9] = {EntityType::Line, {{110.0, 30.0}, {110.2, 30.3}, {110.4, lastLatitude}}, {}};
  return figures;
}

void expectSame(const LayerFigures& a, const LayerFigures& b) {
  ASSERT_EQ(a.figures().size(), b.figures().size());
  for (size_t i = 0; i < a.figures().size(); ++i) {
    SCOPED_TRACE(i);
    const mapcanvas::CachedFigure& x = a.figures()[i];
    const mapcanvas::CachedFigure& y = b.figures()[i];
    EXPECT_EQ(x.oid, y.oid);
    EXPECT_EQ(x.type, y.type);
    EXPECT_EQ(x.box, y.box);
    EXPECT_EQ(x.firstRing, y.firstRing);
    EXPECT_EQ(x.ringCount, y.ringCount);
    EXPECT_EQ(x.firstPoint, y.firstPoint);
  }
  EXPECT_EQ(a.points(), b.points());
  EXPECT_EQ(a.ringSizes(), b.ringSizes());
  EXPECT_EQ(a.bounds(), b.bounds());
}

TEST(LayerFiguresTest, ASetCarriedIntoAProjectionIsItsFiguresProjectedOneByOne) {
  const mapcanvas::DisplayProjection projection(1, {110, 30});
  for (const double lastLatitude : {30.5, 300.0}) {  // the second leaves the line out
    SCOPED_TRACE(lastLatitude);
    const std::map<qint64, Figure> figures = someFigures(lastLatitude);
    const LayerFigures stored([&figures](const LayerFigures::FigureVisitor& visit) {
      for (const auto& [oid, figure] : figures) visit(oid, figure);
      return true;
    });
    ASSERT_TRUE(stored.ok());
    const LayerFigures carried(stored, mapengine::ProjType::Geographic, projection);
    const LayerFigures direct(figures, mapengine::ProjType::Geographic, projection);
    expectSame(carried, direct);
    EXPECT_EQ(carried.figures().size(), lastLatitude < 90 ? 4u : 3u);
    EXPECT_EQ(carried.find(9) != nullptr, lastLatitude < 90);
  }
}

}  // namespace

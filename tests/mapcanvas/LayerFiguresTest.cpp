// The display cache of a layer: a stored set carried into a projection, and figures projected as
// they are read, hold what projecting the figures one by one gives, whether every figure comes
// through or some are left out.
#include "mapcanvas/DisplayProjection.h"
#include "mapcanvas/LayerFigures.h"
#include "mapcanvas/ProjectionGrid.h"
#include "mapengine/GaussKruger.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>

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

/// A reader handing the figures over flattened, as a layer's pass over its rows does.
LayerFigures::FigureReader readerOf(const std::map<qint64, Figure>& figures) {
  return [&figures](const LayerFigures::FigureVisitor& visit) {
    mapengine::FlatFigure flat;
    for (const auto& [oid, figure] : figures) {
      flat.assign(figure);
      visit(oid, flat);
    }
    return true;
  };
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
    const auto reader = readerOf(figures);
    const LayerFigures stored(reader);
    ASSERT_TRUE(stored.ok());
    const LayerFigures carried(stored, mapengine::ProjType::Geographic, projection);
    const LayerFigures direct(figures, mapengine::ProjType::Geographic, projection);
    const LayerFigures projectedAsRead(reader, mapengine::ProjType::Geographic, projection);
    ASSERT_TRUE(projectedAsRead.ok());
    expectSame(carried, direct);
    expectSame(projectedAsRead, direct);
    EXPECT_EQ(carried.figures().size(), lastLatitude < 90 ? 4u : 3u);
    EXPECT_EQ(carried.find(9) != nullptr, lastLatitude < 90);
  }
}

// A large layer read into lists sized from its first figures, whose pages are set up ahead while
// it is read, holds what the figures give one by one: also when later figures have more points
// than the first ones foretold, or the layer more figures than expected (the lists then grow).
TEST(LayerFiguresTest, ALargeLayerReadIntoListsSizedAheadHoldsItsFigures) {
  std::map<qint64, Figure> figures;
  for (int i = 0; i < 150'000; ++i) {
    const double x = 100 + (i % 400) * 0.01, y = 20 + (i / 400) * 0.01;
    Figure figure{EntityType::Area, {}, {{square(x, y, 0.005), {}}}};
    if (i >= 100'000) {  // a ring of 41 points
      mapengine::Ring& ring = figure.polygons[0].outer;
      ring.clear();
      for (int k = 0; k <= 40; ++k) ring.push_back({x + 0.004 * std::cos(k * 0.157), y + 0.004 * std::sin(k * 0.157)});
    }
    figures[i + 1] = figure;
  }
  const auto reader = readerOf(figures);
  const mapcanvas::DisplayProjection plane;
  const LayerFigures oneByOne(figures, mapengine::ProjType::Geographic, plane);
  for (const size_t expected : {size_t(150'000), size_t(60'000)}) {
    SCOPED_TRACE(expected);
    const LayerFigures read(reader, expected);
    ASSERT_TRUE(read.ok());
    expectSame(read, oneByOne);
  }
}

/// What projecting each figure's points one by one gives: the projected points of the figures
/// whose points all come through, by OID.
std::map<qint64, std::vector<QPointF>> projectedOneByOne(const std::map<qint64, Figure>& figures,
                                                         mapengine::ProjType kind,
                                                         const mapcanvas::DisplayProjection& projection) {
  std::map<qint64, std::vector<QPointF>> projected;
  for (const auto& [oid, figure] : figures) {
    std::vector<QPointF> points;
    bool whole = true;
    for (MapPoint p : figure.polygons[0].outer) {
      whole = whole && projection.forward(p, kind);
      points.emplace_back(p.x, p.y);
    }
    if (whole) projected[oid] = points;
  }
  return projected;
}

// A large layer projected while it is read, in runs on other threads through a grid laid over
// where its first figures lie, holds each figure's points within the grid's tolerance of their
// exact projection: also the many figures far from the first ones (projected after the read, through
// a grid of their own), a figure that cannot be projected (left out), and on a Gauss plane layer; a
// read that fails leaves nothing.
TEST(LayerFiguresTest, ALargeLayerProjectedAsItIsReadHoldsItsFiguresProjectedOneByOne) {
  const mapcanvas::DisplayProjection projection(1, {110, 30});
  std::map<qint64, Figure> geographic, gauss;
  for (int i = 0; i < 60'000; ++i) {
    // The first third within a degree of 110° 30°, the rest over twenty degrees each way.
    const double x = i < 20'000 ? 110 + (i % 200) * 0.005 : 100 + (i * 7919 % 20'000) * 0.001;
    const double y = i < 20'000 ? 30 + (i / 200) * 0.005 : 20 + (i * 104'729 % 20'000) * 0.001;
    geographic[i + 1] = {EntityType::Area, {}, {{square(x, y, 0.004), {}}}};
  }
  geographic[45'000].polygons[0].outer[2].y = 300;  // no latitude
  for (const auto& [oid, figure] : geographic) {
    Figure plane = figure;
    for (MapPoint& p : plane.polygons[0].outer) {
      mapengine::GaussKruger zone;
      std::optional<mapengine::PlaneCoord> projected;
      if (zone.configure(p.x, 3)) projected = zone.forward({p.x, p.y});
      p = projected ? MapPoint{projected->y, projected->x} : MapPoint{500, 0};  // no zone digits: left out
    }
    gauss[oid] = plane;
  }
  for (const auto& [kind, figures] :
       {std::pair(mapengine::ProjType::Geographic, &geographic), std::pair(mapengine::ProjType::GaussPlane, &gauss)}) {
    SCOPED_TRACE(int(kind));
    const auto reader = readerOf(*figures);
    const LayerFigures read(reader, kind, projection, figures->size());
    ASSERT_TRUE(read.ok());
    const std::map<qint64, std::vector<QPointF>> expected = projectedOneByOne(*figures, kind, projection);
    ASSERT_EQ(read.figures().size(), expected.size());
    EXPECT_EQ(read.find(45'000), nullptr);
    auto oneByOne = expected.begin();
    for (const mapcanvas::CachedFigure& figure : read.figures()) {
      ASSERT_EQ(figure.oid, oneByOne->first);
      ASSERT_EQ(figure.ringCount, 1);
      ASSERT_EQ(read.ringSizes()[size_t(figure.firstRing)], 5);
      const QPointF* points = read.points().data() + figure.firstPoint;
      double left = points->x(), right = left, top = points->y(), bottom = top;
      for (int k = 0; k < 5; ++k) {
        const QPointF p = points[k], exactly = oneByOne->second[size_t(k)];
        ASSERT_NEAR(p.x(), exactly.x(), mapcanvas::ProjectionGrid::kTolerance) << figure.oid;
        ASSERT_NEAR(p.y(), exactly.y(), mapcanvas::ProjectionGrid::kTolerance) << figure.oid;
        left = std::min(left, p.x()), right = std::max(right, p.x());
        top = std::min(top, p.y()), bottom = std::max(bottom, p.y());
      }
      EXPECT_EQ(figure.box, QRectF(QPointF(left, top), QPointF(right, bottom)));
      ++oneByOne;
    }
    // A read that fails at its end, with runs still out, leaves the set empty.
    const LayerFigures failed([&reader](const LayerFigures::FigureVisitor& visit) { return !reader(visit); }, kind,
                              projection, figures->size());
    EXPECT_FALSE(failed.ok());
    EXPECT_TRUE(failed.figures().empty() && failed.points().empty());
  }
}

// A figure held one by one before: its box and points in the projection are those of its own
// projected points, also after a figure left out before it.
TEST(LayerFiguresTest, AFigureAfterOneLeftOutKeepsItsOwnPointsAndBox) {
  const mapcanvas::DisplayProjection projection(1, {110, 30});
  std::map<qint64, Figure> figures = someFigures(300.0);
  figures[12] = {EntityType::Area, {}, {{square(110.5, 30.5, 0.01), {}}}};
  const LayerFigures set(figures, mapengine::ProjType::Geographic, projection);
  const LayerFigures alone(std::map<qint64, Figure>{{12, figures[12]}}, mapengine::ProjType::Geographic, projection);
  const mapcanvas::CachedFigure* found = set.find(12);
  ASSERT_NE(found, nullptr);
  ASSERT_EQ(alone.figures().size(), 1u);
  EXPECT_EQ(found->box, alone.figures()[0].box);
  const auto first = set.points().begin() + found->firstPoint;
  EXPECT_EQ(std::vector<QPointF>(first, first + 5), alone.points());
  EXPECT_EQ(set.ringSizes()[size_t(found->firstRing)], 5);
}

// A set brought up to date with the entities changed since holds what a set read afresh holds: the
// figures of the removed entities gone, those of new entities in their places by OID, on the plane
// and in a projection.
TEST(LayerFiguresTest, ASetBroughtUpToDateIsTheSetReadAfresh) {
  struct Case {
    const char* what;
    std::vector<qint64> changed;  // ascending
    std::vector<qint64> comeIn;   // of the changed, those that have a figure now
  };
  const Case cases[] = {
      {"the first removed, one added at the end", {3, 14}, {14}},
      {"one in the middle removed, one added before it", {6, 8}, {6}},
      {"one added before every other", {1}, {1}},
      {"every one removed", {3, 5, 8, 9}, {}},
      {"nothing changed", {}, {}},
      {"a figure changed in place", {5}, {5}},
  };
  const std::map<qint64, Figure> before = someFigures(30.5);
  std::map<qint64, Figure> extra;
  extra[1] = {EntityType::Area, {}, {{square(109.5, 29.5, 0.02), {}}}};
  extra[5] = {EntityType::Area, {}, {{square(110.35, 30.25, 0.03), {}}}};
  extra[6] = {EntityType::Point, {{110.25, 30.15}}, {}};
  extra[14] = {EntityType::Line, {{110.6, 30.6}, {110.7, 30.8}}, {}};
  for (const mapcanvas::DisplayProjection& projection :
       {mapcanvas::DisplayProjection(), mapcanvas::DisplayProjection(1, {110, 30})}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      std::map<qint64, Figure> after = before;
      std::map<qint64, Figure> now;
      for (qint64 oid : c.changed) after.erase(oid);
      for (qint64 oid : c.comeIn) after[oid] = now[oid] = extra[oid];
      const LayerFigures base(before, mapengine::ProjType::Geographic, projection);
      const LayerFigures patched(base, c.changed, LayerFigures(now, mapengine::ProjType::Geographic, projection));
      expectSame(patched, LayerFigures(after, mapengine::ProjType::Geographic, projection));
      for (const auto& [oid, figure] : after) EXPECT_NE(patched.find(oid), nullptr) << oid;
      EXPECT_EQ(patched.query(patched.bounds()).size(), after.size());
    }
  }
}

}  // namespace

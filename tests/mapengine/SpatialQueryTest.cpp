// Questions to a layer: listings by kind, the entity at a point, selections by area and by distance,
// on stored layers of each store and on memory layers alike.
#include "mapengine/EnvelopeGrid.h"
#include "mapengine/GeometryOps.h"
#include "tests/mapengine/StoreFixture.h"

#include <algorithm>

using namespace mapengine;
using namespace mapengine::test;

namespace {

struct GridPlace {
  Store store;
  LayerStorage storage;
};

/// A 10 × 10 grid of 100 m squares with 100 m gaps on the Gauss plane: square (i, j) has its lower
/// left corner at (200 i, 200 j).
class GridLayer : public testing::TestWithParam<GridPlace> {
 protected:
  void SetUp() override {
    store = std::make_unique<StoreLibrary>(GetParam().store);
    if (!store->skipReason().isEmpty()) GTEST_SKIP() << store->skipReason().toStdString();
    ASSERT_EQ(store->library.createLayer("网格", EntityType::Area, 10000, GetParam().storage), MapError::None);
    layer = store->library.layer("网格");
    ASSERT_EQ(layer.setProjType(ProjType::GaussPlane), MapError::None);
    MapLibrary::Batch batch(store->library);
    for (int j = 0; j < 10; ++j)
      for (int i = 0; i < 10; ++i) grid[i][j] = addSquare(layer, 200 * i, 200 * j, 100);
    ASSERT_EQ(batch.commit(), MapError::None);
  }

  std::unique_ptr<StoreLibrary> store;
  MapLayer layer;
  qint64 grid[10][10] = {};
};

class SpatialQuery : public StoreTest {};

}  // namespace

TEST_P(GridLayer, EntityAtAPoint) {
  EXPECT_EQ(layer.entityAt({250, 450}), grid[1][2]);
  EXPECT_EQ(layer.entityAt({200, 400}), grid[1][2]);  // on the corner
  EXPECT_EQ(layer.entityAt({150, 450}), 0);           // in a gap
  EXPECT_EQ(layer.entityAt({150, 450}, 60), 0);       // areas are hit only from inside
  const qint64 line = layer.addLine(PointList{{150, 0}, {150, 2000}}).first();
  const qint64 well = layer.addPoint({170, 450}).first();
  EXPECT_EQ(layer.entityAt({152, 450}, 5), line);
  EXPECT_EQ(layer.entityAt({165, 450}, 10), well);         // the nearer of the two
  EXPECT_EQ(layer.entityAt({250, 450}, 100), grid[1][2]);  // an area under the point wins
  EXPECT_EQ(layer.entityAt({-500, -500}, 10), 0);
}

TEST_P(GridLayer, SelectInsideAnArea) {
  // 150..650 covers columns and rows 1 and 2 wholly and cuts into column and row 3.
  const Figure area = Figure::area(square(150, 150, 500));
  EXPECT_EQ(layer.selectInArea(area, SelectMode::Within), OidList({grid[1][1], grid[2][1], grid[1][2], grid[2][2]}));
  EXPECT_EQ(layer.selectInArea(area, SelectMode::Intersects).count(), 9);
  EXPECT_EQ(layer.selectInArea(Figure::area(square(150, 150, 400))).count(), 4);  // ends in a gap
  EXPECT_TRUE(layer.selectInArea(Figure::area(square(5000, 5000, 10))).isEmpty());
  EXPECT_TRUE(layer.selectInArea(Figure()).isEmpty());
  // A concave area: an L shape takes the squares under its arms only.
  const Figure lShape = Figure::area({{0, 0}, {2000, 0}, {2000, 100}, {100, 100}, {100, 2000}, {0, 2000}});
  EXPECT_EQ(layer.selectInArea(lShape, SelectMode::Intersects).count(), 19);
}

TEST_P(GridLayer, SelectWithinADistance) {
  // (350, 250) lies in the gap between squares (1, 1) and (2, 1), 50 m from each; the squares above
  // and below them lie 158 m away.
  EXPECT_EQ(layer.selectInRange({350, 250}, 60), OidList({grid[1][1], grid[2][1]}));
  EXPECT_TRUE(layer.selectInRange({350, 250}, 49).isEmpty());
  EXPECT_EQ(layer.selectInRange({350, 250}, 160).count(), 6);
  EXPECT_EQ(layer.selectInRange({250, 250}, 0), OidList({grid[1][1]}));  // inside a square
  EXPECT_TRUE(layer.selectInRange({350, 250}, -1).isEmpty());
}

TEST_P(GridLayer, ListingsShowCompoundEntitiesForTheirMembers) {
  const qint64 pair = layer.createCompound({grid[0][0], grid[1][0]}).first();
  const qint64 well = layer.addPoint({50, 50}).first();
  const OidList areas = layer.entitiesOfType(EntityType::Area);
  EXPECT_EQ(areas.count(), 99);
  EXPECT_TRUE(areas.contains(pair));
  EXPECT_FALSE(areas.contains(grid[0][0]));
  EXPECT_EQ(layer.entitiesOfType(EntityType::Point), OidList({well}));
  EXPECT_EQ(layer.entitiesOfType(EntityType::None).count(), 100);
  EXPECT_EQ(layer.entityCount(), 100);
  EXPECT_EQ(layer.entityAt({250, 50}), pair);
  EXPECT_EQ(layer.selectInArea(Figure::area(square(0, 0, 120)), SelectMode::Intersects), OidList({pair}));
  // Within needs every member inside.
  EXPECT_TRUE(layer.selectInArea(Figure::area(square(-10, -10, 120)), SelectMode::Within).isEmpty());
  EXPECT_EQ(layer.selectInArea(Figure::area(square(-10, -10, 320)), SelectMode::Within),
            OidList({grid[0][1], grid[1][1], pair}));
  EXPECT_EQ(layer.selectInRange({150, 50}, 110, EntityType::None), OidList({pair, well}));
  EXPECT_EQ(layer.selectInRange({150, 50}, 110), OidList({pair}));
}

INSTANTIATE_TEST_SUITE_P(Storage, GridLayer,
                         testing::Values(GridPlace{Store::File, LayerStorage::Persistent},
                                         GridPlace{Store::Server, LayerStorage::Persistent},
                                         GridPlace{Store::File, LayerStorage::Memory}),
                         [](const auto& info) {
                           if (info.param.storage == LayerStorage::Memory) return "Memory";
                           return info.param.store == Store::File ? "File" : "Server";
                         });

TEST_P(SpatialQuery, GeographicLayersMeasureInMetres) {
  StoreLibrary& temp = *store;
  MapLayer layer = temp.library.layer("采矿申请登记");
  // Squares 0.001° wide in a row, 0.01° (about 866 m at 39°) apart.
  std::vector<qint64> oids;
  for (int i = 0; i < 10; ++i) oids.push_back(addSquare(layer, 117.0 + 0.01 * i, 39.0, 0.001));
  // From the first square's corner (117.0, 39.0) square i lies about 866·i m east.
  const OidList within5km = layer.selectInRange({117.0, 39.0}, 5000);
  EXPECT_EQ(within5km.count(), 6);  // i = 0..5 (4331 m); square 6 lies 5198 m away
  EXPECT_EQ(layer.selectInRange({117.0, 39.0}, 4000).count(), 5);
  const double distance = temp.library.entity(oids[5]).distanceTo({117.0, 39.0});
  EXPECT_NEAR(distance, 4331, 10);
  EXPECT_EQ(layer.entityAt({117.0205, 39.0005}), oids[2]);
}

// Queries outside a write read the R-tree and figures of the file (or of the server library's copy on
// this machine) directly and keep them for the next queries; inside a batch they go through GDAL. All
// must give the same answers, for rectangles (settled by envelopes
// where they can) and other areas, simple and compound entities, entities on the edges of the query.
TEST_P(SpatialQuery, DirectReadsAnswerAsGdalDoes) {
  StoreLibrary& temp = *store;
  MapLayer layer = temp.library.layer("采矿申请登记");
  quint32 seed = 12345;
  const auto next = [&seed](double range) {
    seed = seed * 1664525u + 1013904223u;
    return range * (seed >> 8) / double(1u << 24);
  };
  {
    MapLibrary::Batch batch(temp.library);
    for (int i = 0; i < 400; ++i) {
      const double x = 110 + next(1.0), y = 28 + next(1.0), size = 0.005 + next(0.05);
      const qint64 first = addSquare(layer, x, y, size);
      if (i % 5 == 0) {  // a compound entity with a triangle beside the square
        const qint64 second =
            layer.addFigure(Figure::area({{x + size, y}, {x + 2 * size, y}, {x + size, y + size}})).first();
        ASSERT_TRUE(layer.createCompound(OidList({first, second})).ok());
      }
    }
    ASSERT_EQ(batch.commit(), MapError::None);
  }
  struct Answers {
    std::vector<OidList> selections;
    std::vector<qint64> points;
    std::vector<Figure> compounds;
    bool operator==(const Answers&) const = default;
  };
  // Points over the squares, as the map window's point query asks them (and with a tolerance).
  std::vector<MapPoint> probes;
  for (int i = 0; i < 60; ++i) probes.push_back({110 + next(1.05), 28 + next(1.05)});
  const auto ask = [&] {
    Answers answers;
    for (const MapPoint& p : probes) {
      answers.points.push_back(layer.entityAt(p));
      answers.points.push_back(layer.entityAt(p, 200));
    }
    for (int q = 0; q < 12; ++q) {
      const double x = 110 + 0.08 * q, y = 28 + 0.07 * q;
      const Figure window = Figure::area(square(x, y, 0.2));
      const Figure wedge = Figure::area({{x, y}, {x + 0.3, y + 0.05}, {x + 0.1, y + 0.25}});
      for (const Figure& area : {window, wedge})
        for (SelectMode mode : {SelectMode::Intersects, SelectMode::Within})
          answers.selections.push_back(layer.selectInArea(area, mode));
      answers.selections.push_back(layer.selectInRange({x, y}, 3000));
      answers.points.push_back(layer.entityAt({x + 0.01, y + 0.01}));
    }
    for (qint64 oid : layer.entitiesOfType(EntityType::None))
      if (temp.library.entity(oid).isCompound()) answers.compounds.push_back(temp.library.entity(oid).figure());
    return answers;
  };
  const Answers direct = ask();
  const Answers fromKept = ask();         // the envelopes and figures kept from the first round
  MapLibrary::Batch batch(temp.library);  // inside a write: through GDAL
  const Answers throughGdal = ask();
  EXPECT_TRUE(direct == throughGdal);
  EXPECT_TRUE(fromKept == throughGdal);
  int found = 0;
  for (const OidList& list : direct.selections) found += list.count();
  EXPECT_GT(found, 100);
  EXPECT_GT(std::count_if(direct.points.begin(), direct.points.end(), [](qint64 oid) { return oid > 0; }), 20);
  EXPECT_EQ(direct.compounds.size(), 80u);
}

INSTANTIATE_TEST_SUITE_P(Stores, SpatialQuery, test::everyStore(), storeName);

namespace {

// The direct point distance of the distance queries gives what GEOS gives for the same figures:
// inside, on an edge, in a hole, beside a line, at a point, the nearest part of a compound area.
TEST(SpatialGeometry, PointDistanceAgreesWithGeos) {
  const Ring square{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
  const Ring hole{{40, 40}, {60, 40}, {60, 60}, {40, 60}};  // left open: closed as GEOS closes it
  Figure withHole = Figure::area(square);
  withHole.polygons[0].holes.push_back(hole);
  Figure compound = Figure::area(square);
  compound.polygons.push_back({Ring{{300, 0}, {400, 0}, {350, 80}}, {}});
  const Figure line = Figure::line({{0, 0}, {100, 0}, {100, 100}});
  const Figure point = Figure::point({10, 20});
  const Figure figures[] = {Figure::area(square), withHole, compound, line, point};
  const MapPoint probes[] = {{50, 50}, {100, 50}, {45, 50}, {-30, -40}, {250, 10}, {350, 30}, {120.5, 80.25}, {10, 20}};
  for (const Figure& figure : figures)
    for (const MapPoint& p : probes)
      EXPECT_NEAR(GeometryOps::distanceToPoint(figure, p), GeometryOps::distance(figure, Figure::point(p)), 1e-9)
          << int(figure.type) << " at " << p.x << "," << p.y;
  EXPECT_EQ(GeometryOps::distanceToPoint(Figure::area(Ring{{0, 0}, {1, 1}}), {0, 0}), -1);  // no ring GEOS would build
  EXPECT_EQ(GeometryOps::distanceToPoint(Figure(), {0, 0}), -1);
}

}  // namespace

// The envelopes kept on a grid answer a rectangle as the R-tree does, each envelope once: envelopes
// over many cells, points, edges that just touch the rectangle, rectangles beyond the envelopes'
// extent, a grid of one envelope or none.
TEST(SpatialGeometry, KeptEnvelopesAnswerAsTheRtree) {
  quint32 seed = 777;
  const auto next = [&seed](double range) {
    seed = seed * 1664525u + 1013904223u;
    return range * (seed >> 8) / double(1u << 24);
  };
  const auto box = [](double x, double y, double w, double h) { return MapRect{x, y, x + w, y + h, false}; };
  std::vector<EnvelopeGrid::Entry> entries;
  for (qint64 oid = 1; oid <= 3000; ++oid) {
    const double size = oid % 500 == 0 ? 60 : oid % 7 == 0 ? 0 : next(2);  // a few large, some points
    entries.emplace_back(oid, box(next(100), next(50), size, size * 0.6));
  }
  std::vector<MapRect> questions{box(-500, -500, 1000, 1000), box(200, 200, 5, 5), box(-10, -10, 5, 5)};
  for (int i = 0; i < 300; ++i) questions.push_back(box(next(110) - 5, next(60) - 5, next(8), next(8)));
  for (int i = 0; i < 50; ++i) {  // rectangles whose edges lie on envelopes' edges
    const MapRect& e = entries[size_t(next(3000))].second;
    questions.push_back(box(e.maxX, e.maxY, 1, 1));
    questions.push_back(box(e.minX - 1, e.minY - 1, 1, 1));
  }
  questions.push_back(box(10, 10, 0, 0));
  const auto answer = [](const EnvelopeGrid& grid, const MapRect& rect) {
    std::vector<uint32_t> found;
    grid.collect(rect, found);
    std::vector<qint64> oids;
    for (uint32_t index : found) oids.push_back(grid.entry(index).first);
    std::sort(oids.begin(), oids.end());
    return oids;
  };
  const auto expected = [](const std::vector<EnvelopeGrid::Entry>& all, const MapRect& rect) {
    std::vector<qint64> oids;
    for (const auto& [oid, b] : all)
      if (b.minX <= rect.maxX && b.maxX >= rect.minX && b.minY <= rect.maxY && b.maxY >= rect.minY) oids.push_back(oid);
    return oids;
  };
  const EnvelopeGrid grid(entries);
  const EnvelopeGrid one({entries.front()});
  const EnvelopeGrid none({});
  int found = 0;
  for (const MapRect& rect : questions) {
    const std::vector<qint64> want = expected(entries, rect);
    EXPECT_EQ(answer(grid, rect), want);
    EXPECT_EQ(answer(one, rect), expected({entries.front()}, rect));
    EXPECT_TRUE(answer(none, rect).empty());
    found += int(want.size());
  }
  EXPECT_GT(found, 3000);
}

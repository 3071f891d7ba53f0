// Questions to a layer: listings by kind, the entity at a point, selections by area and by distance,
// on file layers (R-tree) and memory layers alike.
#include "tests/mapengine/MapTestSupport.h"

using namespace mapengine;
using namespace mapengine::test;

namespace {

/// A 10 × 10 grid of 100 m squares with 100 m gaps on the Gauss plane: square (i, j) has its lower
/// left corner at (200 i, 200 j).
class GridLayer : public testing::TestWithParam<LayerStorage> {
 protected:
  void SetUp() override {
    ASSERT_EQ(temp.library.createLayer("网格", EntityType::Area, 10000, GetParam()), MapError::None);
    layer = temp.library.layer("网格");
    ASSERT_EQ(layer.setProjType(ProjType::GaussPlane), MapError::None);
    MapLibrary::Batch batch(temp.library);
    for (int j = 0; j < 10; ++j)
      for (int i = 0; i < 10; ++i) grid[i][j] = addSquare(layer, 200 * i, 200 * j, 100);
    ASSERT_EQ(batch.commit(), MapError::None);
  }

  TempLibrary temp;
  MapLayer layer;
  qint64 grid[10][10] = {};
};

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

INSTANTIATE_TEST_SUITE_P(Storage, GridLayer, testing::Values(LayerStorage::Persistent, LayerStorage::Memory),
                         [](const auto& info) { return info.param == LayerStorage::Persistent ? "File" : "Memory"; });

TEST(SpatialQuery, GeographicLayersMeasureInMetres) {
  TempLibrary temp;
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

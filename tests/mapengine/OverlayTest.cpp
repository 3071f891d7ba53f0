// Layer operations: intersection overlay (the overlap check), union overlay (the area of several
// blocks) on each store, buffers, and copies of layers within and between libraries.
#include "tests/mapengine/StoreFixture.h"

#include "common/core/db/SchemaNames.h"
#include "mapengine/Measure.h"

#include <numbers>

using namespace mapengine;
using namespace mapengine::test;

namespace {

// Gives each test two empty area layers in memory, made anew in the store under test. Their
// coordinates are degrees unless a test sets another projection type.
class TwoLayers : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    // A skip in the base class returns only from the base's SetUp; without this check the layers
    // would be created in a store that is not there.
    if (IsSkipped()) return;
    for (const char* name : {"临时项目", "查重临时层"})
      ASSERT_EQ(library().createLayer(name, EntityType::Area, 50000, LayerStorage::Memory), MapError::None);
    first = library().layer("临时项目");
    second = library().layer("查重临时层");
  }
  // Adds up the entities one by one, so ground covered by two of them counts twice. That is what
  // lets the union test notice an overlap left in the result.
  double areaOf(const OidList& oids) {
    double total = 0;
    for (qint64 oid : oids.values()) total += library().entity(oid).area();
    return total;
  }

  MapLayer first;
  MapLayer second;
};

/// The geodesic area of a geographic rectangle.
double rectArea(double x, double y, double width, double height) {
  // The four corners are given without repeating the first, unlike square(); ringArea is relied on
  // to close the ring.
  return Measure::ringArea({{x, y}, {x + width, y}, {x + width, y + height}, {x, y + height}}, ProjType::Geographic);
}

const Ring kTriangle = {{117, 39}, {117.01, 39}, {117, 39.01}, {117, 39}};

}  // namespace

TEST_P(TwoLayers, IntersectionLeavesTheCommonGroundInAResultLayer) {
  addSquare(first, 117.00, 39.00, 0.02);
  addSquare(second, 117.01, 39.01, 0.02);
  const OverlayResult result = first.intersectWith(second);
  ASSERT_EQ(result.error, MapError::None);
  // The result layer is named after both sources, the one the call is made on first.
  EXPECT_EQ(result.layerName, QStringLiteral("临时项目-查重临时层"));
  MapLayer overlay = library().layer(result.layerName);
  ASSERT_TRUE(overlay.isValid());
  EXPECT_EQ(overlay.storage(), LayerStorage::Memory);
  EXPECT_EQ(overlay.entitiesOfType(EntityType::Area), result.oids);
  ASSERT_EQ(result.oids.count(), 1);
  // The squares span 117.00 to 117.02 and 117.01 to 117.03, and likewise in latitude, so they
  // share a square of 0.01° from (117.01, 39.01).
  EXPECT_NEAR(areaOf(result.oids), rectArea(117.01, 39.01, 0.01, 0.01), 1.0);
  const MapEntity piece = library().entity(result.oids.item(0));
  const Ring& ring = piece.figure().vertices();
  // Four corners and the closing point: the overlay leaves no extra vertices on the sides.
  EXPECT_EQ(ring.size(), 5u);
  EXPECT_EQ(ring.front(), ring.back());

  // A second overlay replaces the result layer; the caller removes it.
  const OverlayResult again = first.intersectWith(second);
  EXPECT_EQ(again.oids.count(), 1);
  // The first run's piece went with its layer, so OIDs of an overlay must not be kept past the
  // next overlay of the same two layers.
  EXPECT_FALSE(library().entity(result.oids.item(0)).isValid());
  ASSERT_EQ(library().deleteLayer(again.layerName), MapError::None);
  EXPECT_FALSE(library().layer(again.layerName).isValid());
  EXPECT_EQ(first.entityCount(), 1);
  EXPECT_EQ(second.entityCount(), 1);
}

TEST_P(TwoLayers, IntersectionCases) {
  const struct {
    const char* what;
    Ring a;
    Ring b;
    int pieces;
    double area;  // m², of the common ground
  } cases[] = {
      {"apart", square(117, 39, 0.01), square(117.05, 39, 0.01), 0, 0},
      {"touching along an edge", square(117, 39, 0.01), square(117.01, 39, 0.01), 0, 0},
      {"one inside the other", square(117, 39, 0.05), square(117.01, 39.01, 0.01), 1,
       rectArea(117.01, 39.01, 0.01, 0.01)},
      {"a U across a bar: two pieces",
       {{117.00, 39.00},
        {117.03, 39.00},
        {117.03, 39.03},
        {117.02, 39.03},
        {117.02, 39.01},
        {117.01, 39.01},
        {117.01, 39.03},
        {117.00, 39.03},
        {117.00, 39.00}},
       {{116.99, 39.02}, {117.04, 39.02}, {117.04, 39.025}, {116.99, 39.025}, {116.99, 39.02}},
       2,
       2 * rectArea(117.0, 39.02, 0.01, 0.005)},
      {"a triangle", square(117, 39, 0.01), kTriangle, 1, Measure::ringArea(kTriangle, ProjType::Geographic)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(first.addFigure(Figure::area(c.a)).ok());
    ASSERT_TRUE(second.addFigure(Figure::area(c.b)).ok());
    const OverlayResult result = first.intersectWith(second);
    EXPECT_EQ(result.error, MapError::None);
    // One OID per separate piece. The bar crosses the U's arms at 117.00 to 117.01 and 117.02 to
    // 117.03, hence two; a shared edge encloses nothing and gives none.
    EXPECT_EQ(result.oids.count(), c.pieces);
    // The allowance is 1 m² plus a thousandth of the area: some 960 m² for a square of 0.01°
    // (about 0.96 km²), but only 1 m² where nothing is shared.
    EXPECT_NEAR(areaOf(result.oids), c.area, 1.0 + c.area * 1e-3);
    library().deleteLayer(result.layerName);
    // Both sources are emptied so that the next case meets its own two figures only.
    // EntityType::None serves here as no filter, and the OIDs are collected before the first
    // deletion.
    for (MapLayer layer : {first, second}) {
      const OidList oids = layer.entitiesOfType(EntityType::None);
      for (qint64 oid : oids.values()) library().deleteEntity(oid);
    }
  }
}

TEST_P(TwoLayers, TriangleOverlapHasFourVertices) {
  addSquare(first, 117, 39, 0.01);
  second.addFigure(Figure::area(kTriangle));
  const OverlayResult result = first.intersectWith(second);
  ASSERT_EQ(result.oids.count(), 1);
  // Three corners and the closing point. The triangle is half of the square, cut along its
  // diagonal, so the overlap is the triangle itself.
  EXPECT_EQ(library().entity(result.oids.item(0)).figure().vertices().size(), 4u);
}

TEST_P(TwoLayers, UnionCoversEveryPartOnce) {
  // Two overlapping blocks and one apart: the union holds two polygons, the overlap counted once.
  addSquare(first, 117.00, 39.00, 0.02);
  addSquare(second, 117.01, 39.00, 0.02);
  addSquare(second, 117.10, 39.00, 0.01);
  const AddResult result = first.unionWith(second);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.oids.count(), 2);
  // The union is written into the layer the call is made on and takes the place of what it held,
  // so the original square is no longer among its areas.
  EXPECT_EQ(first.entitiesOfType(EntityType::Area), result.oids);
  // The blocks from 117.00 and 117.01, each 0.02° wide, merge into one 0.03° wide.
  EXPECT_NEAR(areaOf(result.oids), rectArea(117.00, 39.00, 0.03, 0.02) + rectArea(117.10, 39.00, 0.01, 0.01), 1.0);
  EXPECT_EQ(second.entityCount(), 2);  // the second layer stays as it was

  // A cut-out block inside a counted one adds nothing to the union: the caller subtracts its own area.
  TempLibrary other;
  MapLibrary& library = other.library;
  library.createLayer("1", EntityType::Area, 1, LayerStorage::Memory);
  library.createLayer("2", EntityType::Area, 1, LayerStorage::Memory);
  // The union lands in layer 1 and is measured there, so its projection type is the one that makes
  // the area come out in plane metres.
  library.layer("1").setProjType(ProjType::GaussPlane);
  addSquare(library.layer("1"), 0, 0, 1000);
  addSquare(library.layer("2"), 200, 200, 100);
  const AddResult merged = library.layer("1").unionWith(library.layer("2"));
  ASSERT_EQ(merged.oids.count(), 1);
  // The block of 100 m lies inside the one of 1000 m, so the union stays 1e6 and the subtraction
  // gives 990000.
  EXPECT_NEAR(library.entity(merged.first()).area() - 100 * 100, 990000, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Stores, TwoLayers, test::everyStore(), storeName);

class LayerOps : public StoreTest {};

TEST_P(LayerOps, BufferOfPointLineAndAreaInBothKindsOfLayer) {
  MapLibrary& library = store->library;
  // Round ends and corners are expected as a 32-sided polygon: 16 * sin(π / 16) is about 3.121 per
  // r², a little below π.
  const double circle = 0.5 * 32 * std::sin(2 * std::numbers::pi / 32);  // area of the 32-gon per r²
  const struct {
    const char* what;
    ProjType kind;
    Figure figure;
    double width;
    // Expected m²: the line gives two strips of 10 by 1000 and two half circles, about 20312; the
    // square gives 1e6, four strips of 50 by 1000 and four quarter circles, about 1207804.
    double area;
  } cases[] = {
      {"point on the plane", ProjType::GaussPlane, Figure::point({500000, 4000000}), 100, circle * 1e4},
      {"line on the plane", ProjType::GaussPlane, Figure::line({{500000, 4000000}, {501000, 4000000}}), 10,
       2 * 10 * 1000 + circle * 100},
      {"area on the plane", ProjType::GaussPlane, squareArea(500000, 4000000, 1000), 50,
       1e6 + 4 * 1000 * 50 + circle * 2500},
      {"geographic point", ProjType::Geographic, Figure::point({117, 39}), 1000, circle * 1e6},
      {"geographic area, shrunk", ProjType::Geographic, squareArea(117, 39, 0.02), -100,
       (1732.6 - 200) * (2220.4 - 200)},  // the sides shrunk by 100 m at each end
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString source = QStringLiteral("$MakeBufferTempMaplayer_%1").arg(++n);
    ASSERT_EQ(library.createLayer(source, c.figure.type, 10000, LayerStorage::Memory), MapError::None);
    MapLayer scratch = library.layer(source);
    // Set before the figure is added, so that its coordinates are taken in the kind of the case.
    scratch.setProjType(c.kind);
    ASSERT_TRUE(scratch.addFigure(c.figure).ok());
    // The width is in metres for degrees too: 1000 around the geographic point is expected to give
    // circle * 1e6 m². A negative width shrinks an area.
    MapLayer result = scratch.buffer(c.width, QStringLiteral("缓冲%1").arg(n));
    ASSERT_TRUE(result.isValid());
    EXPECT_EQ(result.projType(), c.kind);
    const OidList polygons = result.entitiesOfType(EntityType::Area);
    ASSERT_EQ(polygons.count(), 1);
    EXPECT_NEAR(library.entity(polygons.item(0)).area(), c.area, std::abs(c.area) * 0.01);
  }
  MapLayer point = library.layer("$MakeBufferTempMaplayer_1");
  EXPECT_FALSE(point.buffer(0, "空").isValid());      // a point gives no polygon at width 0
  EXPECT_FALSE(point.buffer(10, "缓冲2").isValid());  // the name is taken
  // The refused buffer leaves no empty layer behind under the name it was given.
  EXPECT_FALSE(library.layer("空").isValid());
}

// A layer copied within the library; and the library, opened for import by another program, gives a
// layer to a file library.
TEST_P(LayerOps, CopyWithinTheLibraryAndIntoAnother) {
  StoreLibrary& source = *store;
  MapLayer registered = source.library.layer("采矿申请登记");
  const qint64 a = addSquare(registered, 117.0, 39, 0.01);
  const qint64 b = addSquare(registered, 117.1, 39, 0.01);
  const qint64 pair = registered.createCompound({a, b}).first();
  const qint64 single = addSquare(registered, 117.2, 39, 0.01);
  source.library.setEntityText(single, "单块");

  // Within the library.
  OidMapping mapping;
  MapLayer copy = registered.copyAs("副本", LayerStorage::Persistent, &mapping);
  ASSERT_TRUE(copy.isValid());
  EXPECT_EQ(copy.projType(), ProjType::Geographic);
  EXPECT_EQ(copy.attributeTable(), schema::kRegisterTable);
  // Three squares and the compound: members are mapped as well, not just the entities that the
  // layer lists.
  EXPECT_EQ(mapping.count(), 4);
  const MapEntity copiedPair = source.library.entity(mapping.find(pair));
  EXPECT_TRUE(copiedPair.isCompound());
  // The copied compound refers to the copies of its members, not to the originals, so the two
  // layers can change apart.
  EXPECT_EQ(copiedPair.members(), OidList({mapping.find(a), mapping.find(b)}));
  EXPECT_EQ(source.library.entity(mapping.find(single)).text(), QStringLiteral("单块"));
  // The compound and the single square; the squares inside the compound are not listed on their
  // own.
  EXPECT_EQ(copy.entitiesOfType(EntityType::Area).count(), 2);
  EXPECT_FALSE(registered.copyAs("副本").isValid());

  // Into another library, from this one opened for import.
  source.library.commit();
  std::unique_ptr<db::Connection> importConnection;
  MapLibrary import;
  // This is a second opening of the same store, which sees committed rows only, hence the commit
  // before it.
  ASSERT_EQ(source.openAnother(import, importConnection, MapLibrary::OpenMode::ReadOnly), MapError::None);
  TempLibrary target;
  OidMapping imported;
  const qint64 id =
      target.library.copyLayerFrom(import, import.layer("采矿申请登记").id(), "转入图层", &imported).value();
  ASSERT_GT(id, 0);
  MapLayer copied = target.library.layerById(id);
  EXPECT_EQ(copied.name(), QStringLiteral("转入图层"));
  EXPECT_EQ(copied.entityCount(), 2);
  EXPECT_EQ(imported.count(), 4);
  EXPECT_EQ(imported.find(999), 0);
  EXPECT_NEAR(target.library.entity(imported.find(pair)).area(), import.entity(pair).area(), 1e-6);
  EXPECT_FALSE(target.library.copyLayerFrom(import, import.layer("采矿申请登记").id(), "转入图层").ok());
  // The name is free here, so it is the unknown layer id that makes the copy fail.
  EXPECT_FALSE(target.library.copyLayerFrom(import, 9999, "另一个").ok());
  // Opened again, the library can answer only from its file, which shows that the imported layer
  // was stored.
  target.reopen();
  EXPECT_EQ(target.library.layer("转入图层").entityCount(), 2);
}

INSTANTIATE_TEST_SUITE_P(Stores, LayerOps, test::everyStore(), storeName);

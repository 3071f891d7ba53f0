// Entities: polygons from point and part lists, compound entities, deletion, refused figures, and
// what an entity reports of itself, on each store.
#include "common/core/db/SchemaNames.h"
#include "tests/mapengine/StoreFixture.h"

using namespace mapengine;
using namespace mapengine::test;

namespace {

// Lays the rings end to end in one list, which loses where each begins. A caller must pass the
// part sizes in the same order: a square of 5 points followed by an open ring of 4 needs {5, 4}.
PointList pointsOf(std::initializer_list<Ring> rings) {
  PointList points;
  for (const Ring& ring : rings)
    for (const MapPoint& p : ring) points.add(p);
  return points;
}

// Adds nothing to the fixture but gives these tests a suite name of their own, so that they can be
// instantiated over the stores; `store` comes from the base.
class EntityTest : public StoreTest {};

}  // namespace

TEST_P(EntityTest, PolygonsFromPointAndPartListsBecomeOneEntityEach) {
  StoreLibrary& temp = *store;
  MapLayer layer = temp.library.layer("采矿申请登记");
  const Ring open = {{117.0, 39.0}, {117.01, 39.0}, {117.01, 39.01}, {117.0, 39.01}};  // closed by the engine
  const AddResult result = layer.addPolygons(pointsOf({square(117.1, 39, 0.01), open}), {5, 4});
  ASSERT_TRUE(result.ok());
  ASSERT_EQ(result.oids.count(), 2);
  const MapEntity second = temp.library.entity(result.oids.item(1));
  ASSERT_TRUE(second.isValid());
  EXPECT_EQ(second.type(), EntityType::Area);
  EXPECT_EQ(second.layerName(), schema::kRegisterTable);
  const Ring& vertices = second.figure().vertices();
  // Four points went in. The fifth is the first one repeated to close the ring, as the next check
  // confirms.
  ASSERT_EQ(vertices.size(), 5u);
  EXPECT_EQ(vertices.front(), vertices.back());
  // An entity that is not compound lists itself as its only element; a compound one lists its
  // members instead.
  EXPECT_EQ(second.elementIds(), OidList({second.oid()}));
  EXPECT_FALSE(second.isCompound());
  // Compared exactly, so the coordinates must come back without any rounding.
  EXPECT_EQ(second.bounds().minX, 117.0);
  EXPECT_EQ(second.bounds().maxY, 39.01);
}

TEST_P(EntityTest, RefusedFiguresLeaveNothingInTheLayer) {
  StoreLibrary& temp = *store;
  MapLayer layer = temp.library.layer("采矿申请登记");
  // The edge from (117, 39) to (117.01, 39.01) crosses the one from (117.01, 39) to (117, 39.01)
  // in the middle, at (117.005, 39.005).
  const Ring bowTie = {{117.0, 39.0}, {117.01, 39.01}, {117.01, 39.0}, {117.0, 39.01}, {117.0, 39.0}};
  // Three points are listed, but the last only closes the ring, which leaves two distinct ones.
  const Ring twoPoints = {{117.0, 39.0}, {117.01, 39.0}, {117.0, 39.0}};
  // Three distinct points are enough by count, but the closing edge runs back over the others, so
  // the expected error is SelfIntersecting and not TooFewPoints.
  const Ring onALine = {{117.0, 39.0}, {117.01, 39.0}, {117.02, 39.0}, {117.0, 39.0}};
  const Ring notANumber = {{117.0, 39.0}, {std::nan(""), 39.0}, {117.01, 39.01}, {117.0, 39.0}};
  // The first case puts a good square before the bad ring: one bad part must refuse the whole
  // call, the good part included. In the fifth, the sizes ask for 5 + 5 = 10 points where only 5
  // are given.
  const struct {
    const char* what;
    PointList points;
    QVector<int> parts;
    MapError expected;
  } cases[] = {
      {"self-intersecting ring after a good one",
       pointsOf({square(117, 39, 0.01), bowTie}),
       {5, 5},
       MapError::SelfIntersecting},
      {"two distinct points", pointsOf({twoPoints}), {3}, MapError::TooFewPoints},
      {"corners on one line", pointsOf({onALine}), {4}, MapError::SelfIntersecting},
      {"coordinate that is no number", pointsOf({notANumber}), {4}, MapError::InvalidGeometry},
      {"part sizes beyond the points", pointsOf({square(117, 39, 0.01)}), {5, 5}, MapError::InvalidGeometry},
      {"no parts", pointsOf({square(117, 39, 0.01)}), {}, MapError::TooFewPoints},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const AddResult result = layer.addPolygons(c.points, c.parts);
    EXPECT_EQ(result.error, c.expected);
    EXPECT_TRUE(result.oids.isEmpty());
    // The cases share one layer, so a figure left behind by one of them would also show in the
    // counts that follow.
    EXPECT_EQ(layer.entityCount(), 0);
  }
  // Two equal points count as one, too few for a line.
  EXPECT_EQ(layer.addLine(PointList{{1, 1}, {1, 1}}).error, MapError::TooFewPoints);
  EXPECT_EQ(layer.addPoint({std::nan(""), 1}).error, MapError::InvalidGeometry);
  temp.reopen();
  EXPECT_EQ(temp.library.layer("采矿申请登记").entityCount(), 0);
}

TEST_P(EntityTest, CompoundEntityKeepsItsMembersAsEntities) {
  StoreLibrary& temp = *store;
  MapLibrary& library = temp.library;
  MapLayer layer = library.layer("采矿申请登记");
  const AddResult blocks = layer.addPolygons(
      pointsOf({square(117.0, 39, 0.01), square(117.1, 39, 0.01), square(117.2, 39, 0.01)}), {5, 5, 5});
  ASSERT_TRUE(blocks.ok());
  const AddResult compound = layer.createCompound(blocks.oids);
  ASSERT_TRUE(compound.ok());
  const qint64 oid = compound.first();
  // item(2) is the last of the three squares: the compound entity gets an id above those of its
  // members.
  EXPECT_GT(oid, blocks.oids.item(2));

  temp.reopen();
  layer = library.layer("采矿申请登记");
  const MapEntity entity = library.entity(oid);
  ASSERT_TRUE(entity.isValid());
  EXPECT_TRUE(entity.isCompound());
  EXPECT_EQ(entity.type(), EntityType::Area);
  EXPECT_EQ(entity.members(), blocks.oids);
  EXPECT_EQ(entity.elementIds(), blocks.oids);
  EXPECT_EQ(entity.figure().polygons.size(), 3u);
  // The squares have the same size and the same y, so the whole is held against three times the
  // first, within 1.0.
  EXPECT_NEAR(entity.area(), 3 * library.entity(blocks.oids.item(0)).area(), 1.0);
  EXPECT_TRUE(library.entity(blocks.oids.item(1)).isValid());         // a member is an entity of its own
  EXPECT_EQ(layer.entitiesOfType(EntityType::Area), OidList({oid}));  // listings show the compound entity

  // Members must be free area entities of the same layer.
  const qint64 other = addSquare(library.layer("国家规划区域"), 117, 39, 0.1);
  const qint64 point = layer.addPoint({117.5, 39.5}).first();
  // WrongLayer answers three different refusals here: an entity of another layer, a square that
  // already belongs to a compound entity, and a point. An id that no entity has gives
  // NoSuchEntity, and an empty list TooFewPoints.
  EXPECT_EQ(layer.createCompound({other}).error, MapError::WrongLayer);
  EXPECT_EQ(layer.createCompound({blocks.oids.item(0)}).error, MapError::WrongLayer);
  EXPECT_EQ(layer.createCompound({point}).error, MapError::WrongLayer);
  EXPECT_EQ(layer.createCompound({999999}).error, MapError::NoSuchEntity);
  EXPECT_EQ(layer.createCompound({}).error, MapError::TooFewPoints);
}

TEST_P(EntityTest, DeletingAnEntity) {
  StoreLibrary& temp = *store;
  MapLibrary& library = temp.library;
  MapLayer layer = library.layer("采矿申请登记");
  // Makes two separate squares and joins them, returning the compound entity's id and those of its
  // members. With x = 117.0 they span 117.0 to 117.01 and 117.02 to 117.03, so a gap of 0.01 lies
  // between them.
  auto makeCompound = [&](double x) {
    const AddResult blocks = layer.addPolygons(pointsOf({square(x, 39, 0.01), square(x + 0.02, 39, 0.01)}), {5, 5});
    return std::pair{layer.createCompound(blocks.oids).first(), blocks.oids};
  };

  // A compound entity goes with its members.
  const auto [whole, wholeMembers] = makeCompound(117.0);
  ASSERT_EQ(library.deleteEntity(whole), MapError::None);
  EXPECT_FALSE(library.entity(whole).isValid());
  for (qint64 member : wholeMembers.values()) EXPECT_FALSE(library.entity(member).isValid());

  // Deleting the members one by one makes the compound entity disappear with the last one.
  const auto [split, splitMembers] = makeCompound(117.5);
  ASSERT_EQ(library.deleteEntity(splitMembers.item(0)), MapError::None);
  // The compound entity outlives the first deletion, with the remaining square as its single
  // member.
  EXPECT_EQ(library.entity(split).members(), OidList({splitMembers.item(1)}));
  ASSERT_EQ(library.deleteEntity(splitMembers.item(1)), MapError::None);
  EXPECT_FALSE(library.entity(split).isValid());

  EXPECT_EQ(layer.entityCount(), 0);
  EXPECT_EQ(library.deleteEntity(0), MapError::NoSuchEntity);
  // The compound entity was already removed along with its last member, so deleting it by its own
  // id finds nothing.
  EXPECT_EQ(library.deleteEntity(split), MapError::NoSuchEntity);
  temp.reopen();
  EXPECT_EQ(library.layer("采矿申请登记").entityCount(), 0);
}

TEST_P(EntityTest, TextTemplateAndMeasures) {
  StoreLibrary& temp = *store;
  MapLibrary& library = temp.library;
  MapLayer plane = library.layer("申请");  // Gauss plane, metres
  const qint64 area = addSquare(plane, 500000, 4000000, 1000);
  // The line runs 3000 along x and 4000 along y, which makes its length 5000.
  const qint64 line = plane.addLine(PointList{{500000, 4000000}, {503000, 4004000}}).first();
  // This text is given on creation, while the area's is set afterwards; both must survive the
  // reopening below.
  const qint64 point = plane.addPoint({500000, 4000000}, "井口").first();
  ASSERT_EQ(library.setEntityText(area, "一号矿区"), MapError::None);
  ASSERT_EQ(library.setEntityTemplate(area, 7), MapError::None);

  temp.reopen();
  const MapEntity square = library.entity(area);
  EXPECT_EQ(square.text(), QStringLiteral("一号矿区"));
  EXPECT_EQ(square.templateId(), 7);
  EXPECT_NEAR(square.area(), 1e6, 1e-6);
  // For an area the length is its perimeter, here 4 × 1000.
  EXPECT_NEAR(square.length(), 4000, 1e-9);
  // A point inside the area is at distance 0. The next one lies level with the square, whose right
  // edge is at x = 501000, so 502000 is 1000 away.
  EXPECT_NEAR(square.distanceTo({500500, 4000500}), 0, 1e-9);
  EXPECT_NEAR(square.distanceTo({502000, 4000500}), 1000, 1e-9);
  EXPECT_NEAR(library.entity(line).length(), 5000, 1e-9);
  EXPECT_EQ(library.entity(line).area(), 0);
  EXPECT_EQ(library.entity(point).text(), QStringLiteral("井口"));
  EXPECT_EQ(library.entity(point).type(), EntityType::Point);
  EXPECT_EQ(library.setEntityText(123456, "x"), MapError::NoSuchEntity);
  // An entity that is not valid answers -1, since 0 is a real distance.
  EXPECT_EQ(MapEntity().distanceTo({0, 0}), -1);
}

TEST_P(EntityTest, RelationTests) {
  StoreLibrary& temp = *store;
  MapLibrary& library = temp.library;
  MapLayer layer = library.layer("申请");
  const MapEntity district = library.entity(addSquare(layer, 0, 0, 100));
  const MapEntity inside = library.entity(addSquare(layer, 10, 10, 10));
  const MapEntity onEdge = library.entity(addSquare(layer, 0, 0, 10));  // inside, touching the boundary
  // Spans x from 95 to 105 and so crosses the district's edge at x = 100.
  const MapEntity across = library.entity(addSquare(layer, 95, 10, 10));
  // Shares only the stretch of the edge x = 100 from y = 0 to 10: that counts as touching and
  // intersecting, but not as overlapping.
  const MapEntity touching = library.entity(addSquare(layer, 100, 0, 10));
  const MapEntity apart = library.entity(addSquare(layer, 200, 0, 10));
  const struct {
    const char* what;
    // Refers to the entities declared above, which must outlive the table.
    const MapEntity& other;
    bool contains, overlaps, intersects, touches, disjoint;
  } cases[] = {
      {"inside", inside, true, true, true, false, false},
      {"inside on the edge", onEdge, true, true, true, false, false},
      {"across the edge", across, false, true, true, false, false},
      {"touching from outside", touching, false, false, true, true, false},
      {"apart", apart, false, false, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(district.relation(c.other, SpatialRelation::Contains), c.contains);
    // Asked from the other side, Within must give the same answer as Contains.
    EXPECT_EQ(c.other.relation(district, SpatialRelation::Within), c.contains);
    // Overlaps means a shared interior here, so it also holds for a square wholly inside the
    // district, unlike the OGC predicate of that name.
    EXPECT_EQ(district.relation(c.other, SpatialRelation::Overlaps), c.overlaps);
    EXPECT_EQ(district.relation(c.other, SpatialRelation::Intersects), c.intersects);
    EXPECT_EQ(district.relation(c.other, SpatialRelation::Touches), c.touches);
    // Disjoint is the opposite of Intersects in each row of the table.
    EXPECT_EQ(district.relation(c.other, SpatialRelation::Disjoint), c.disjoint);
  }
  EXPECT_FALSE(district.relation(MapEntity(), SpatialRelation::Intersects));
}

// Runs each test above once for every store that everyStore() yields, with storeName naming the
// runs. Without it the TEST_P bodies would not run at all.
INSTANTIATE_TEST_SUITE_P(Stores, EntityTest, test::everyStore(), storeName);

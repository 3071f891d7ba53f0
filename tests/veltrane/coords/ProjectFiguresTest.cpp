// Figures of area coordinate strings in a real temporary library: polygons, compound entities, the
// refusal of strings that cannot make a sound figure, and deletion with members.
#include "tests/veltrane/coords/MapFixture.h"

#include "common/core/coords/PackedDegrees.h"
#include "common/core/db/SchemaNames.h"
#include "forms/coords/GaussZones.h"
#include "mapengine/MapEntity.h"
#include "veltrane/coords/ProjectFigures.h"

namespace {

// Feeds area coordinate strings to Draw_CoodEntity and reads the stored entity back from the
// library by the returned oid. A string starts with its block count; each block gives a point
// count, then number, x and y for each point, three empty fields and a closing flag. One block
// becomes a plain polygon and several become a compound entity with one member per block. A string
// that cannot be drawn must leave the layer empty.
class ProjectFigures : public MapFixture {};

TEST_F(ProjectFigures, OneBlockGivesAClosedPolygonInDegrees) {
  const casecoords::DrawResult drawn =
      casecoords::Draw_CoodEntity(library, geographicBlockString(), schema::kRegisterTable);
  ASSERT_TRUE(drawn.isDrawn()) << qPrintable(drawn.message);
  const mapengine::MapEntity entity = library.entity(drawn.oid);
  ASSERT_TRUE(entity.isValid());
  EXPECT_FALSE(entity.isCompound());
  EXPECT_EQ(entity.layerName(), schema::kRegisterTable);
  const mapengine::Ring& ring = entity.figure().vertices();
  // Four corners plus the repeated first one make five vertices.
  ASSERT_EQ(ring.size(), 5u);
  EXPECT_EQ(ring.front(), ring.back());
  // The string packs minutes and seconds behind the decimal point: 117.30 is 117 degrees 30
  // minutes, so 117 + 30/60 = 117.5, and 39.54 gives 39 + 54/60 = 39.9.
  EXPECT_DOUBLE_EQ(ring[0].x, 117.5);
  EXPECT_DOUBLE_EQ(ring[0].y, 39.9);
  EXPECT_EQ(entityCount(schema::kRegisterTable), 1);
}

TEST_F(ProjectFigures, SeveralBlocksGiveACompoundEntity) {
  // Dropping the leading "1," lets the block be joined to others behind a new count; this works
  // while the count is a single digit.
  const QString block = geographicBlockString().mid(2);  // without the block count
  const QString cut = QStringLiteral("3,1,117.3020,39.5340,2,117.3040,39.5340,3,117.3040,39.5320,,,,-1,");
  // In packed degrees this moves the block ten minutes of longitude east, from 117 degrees 30
  // minutes to 117 degrees 40 minutes, so it does not overlap the first.
  const QString east = QString(block).replace("117.3", "117.4");
  const casecoords::DrawResult drawn =
      casecoords::Draw_CoodEntity(library, QStringLiteral("3,") + block + cut + east, schema::kRegisterTable);
  ASSERT_TRUE(drawn.isDrawn()) << qPrintable(drawn.message);
  const mapengine::MapEntity compound = library.entity(drawn.oid);
  ASSERT_TRUE(compound.isCompound());
  ASSERT_EQ(compound.members().count(), 3);
  for (qint64 member : compound.members().values()) EXPECT_TRUE(library.entity(member).isValid());
  EXPECT_EQ(entityCount(schema::kRegisterTable), 1);  // one top-level figure

  EXPECT_EQ(casecoords::Delete_Entity(library, drawn.oid), mapengine::MapError::None);
  EXPECT_FALSE(library.entity(drawn.oid).isValid());
  // The member ids come from the entity read before the deletion, because the library no longer
  // returns the compound itself.
  for (qint64 member : compound.members().values()) EXPECT_FALSE(library.entity(member).isValid());
  EXPECT_EQ(entityCount(schema::kRegisterTable), 0);
}

TEST_F(ProjectFigures, PlanePointsAreProjectedBack) {
  const forms::CoordPoint a = forms::Trans_LB_To_XY(117.5, 39.9, 3);
  const forms::CoordPoint b = forms::Trans_LB_To_XY(117.52, 39.9, 3);
  const forms::CoordPoint c = forms::Trans_LB_To_XY(117.52, 39.92, 3);
  // Two decimals round the plane metres to a centimetre, far below the tolerance of the comparison
  // at the end.
  const QString text = QStringLiteral("1,3,1,%1,%2,2,%3,%4,3,%5,%6,,,,1,")
                           .arg(a.x, 0, 'f', 2)
                           .arg(a.y, 0, 'f', 2)
                           .arg(b.x, 0, 'f', 2)
                           .arg(b.y, 0, 'f', 2)
                           .arg(c.x, 0, 'f', 2)
                           .arg(c.y, 0, 'f', 2);
  const casecoords::DrawResult drawn = casecoords::Draw_CoodEntity(library, text, schema::kRegisterTable);
  ASSERT_TRUE(drawn.isDrawn()) << qPrintable(drawn.message);
  const mapengine::MapEntity entity = library.entity(drawn.oid);
  const mapengine::Ring& ring = entity.figure().vertices();
  // Three points plus the closing one; ring[1] is therefore point b, back in degrees.
  ASSERT_EQ(ring.size(), 4u);
  EXPECT_NEAR(ring[1].x, 117.52, 1e-5);  // single precision: about a metre
  EXPECT_NEAR(ring[1].y, 39.9, 1e-5);
}

// Empty, blank and zero-count strings are NoCoordinates with no message, since there is nothing to
// complain about. Strings with data that cannot be drawn are Refused, with a text that names the
// block, and the point where one is at fault.
TEST_F(ProjectFigures, StringsWithoutASoundFigureAreRefused) {
  // In the crossing case the corners run top left, bottom right, top right, bottom left, so edges
  // 1-2 and 3-4 are both diagonals and meet in the middle. The last string promises three points
  // but ends inside the second.
  const struct {
    const char* text;
    casecoords::DrawStatus status;
    const char* message;
  } cases[] = {
      {"", casecoords::DrawStatus::NoCoordinates, ""},
      {"   ", casecoords::DrawStatus::NoCoordinates, ""},
      {"0,", casecoords::DrawStatus::NoCoordinates, ""},
      // x in degrees, y in metres: neither kind.
      {"1,3,1,117.3,39.54,2,117.31,38500000,3,117.31,39.53,,,,1,", casecoords::DrawStatus::Refused,
       "第1块第2点的坐标既不是经纬度坐标也不是平面坐标，不能生成图形！"},
      {"1,3,1,117.3,39.54,2,5000,5000,3,117.31,39.53,,,,1,", casecoords::DrawStatus::Refused,
       "第1块第2点的坐标既不是经纬度坐标也不是平面坐标，不能生成图形！"},
      {"2,3,1,117.3,39.54,2,117.31,39.54,3,117.31,39.53,,,,1,2,1,117.3,39.54,2,117.31,39.54,,,,1,",
       casecoords::DrawStatus::Refused, "第2块坐标数据存在不闭合图形!"},
      {"1,4,1,117.3,39.54,2,117.31,39.53,3,117.31,39.54,4,117.3,39.53,,,,1,", casecoords::DrawStatus::Refused,
       "第1块坐标构成的图形自相交，不能生成图形！"},
      {"1,3,1,117.3,39.54,2,117.31,", casecoords::DrawStatus::Refused, "坐标数据不完整，不能生成图形！"},
  };
  for (const auto& c : cases) {
    const casecoords::DrawResult drawn =
        casecoords::Draw_CoodEntity(library, QString::fromUtf8(c.text), schema::kRegisterTable);
    EXPECT_EQ(drawn.status, c.status) << c.text;
    EXPECT_EQ(drawn.oid, 0) << c.text;
    EXPECT_EQ(drawn.message, QString::fromUtf8(c.message)) << c.text;
  }
  EXPECT_EQ(entityCount(schema::kRegisterTable), 0);  // the good first block of the two-block string was not stored

  // Here the string is good and the library lacks the layer, hence Failed and not Refused.
  const casecoords::DrawResult noLayer =
      casecoords::Draw_CoodEntity(library, geographicBlockString(), QStringLiteral("没有的图层"));
  EXPECT_EQ(noLayer.status, casecoords::DrawStatus::Failed);
  EXPECT_EQ(noLayer.message, "地理底图上缺少[没有的图层]图层！");
}

TEST_F(ProjectFigures, DeletingUnknownIdsIsHarmless) {
  // Zero is also the oid of a draw that stored nothing, so deleting such a result must pass
  // without an error.
  EXPECT_EQ(casecoords::Delete_Entity(library, 0), mapengine::MapError::None);
  EXPECT_EQ(casecoords::Delete_Entity(library, 987654), mapengine::MapError::None);
}

}  // namespace

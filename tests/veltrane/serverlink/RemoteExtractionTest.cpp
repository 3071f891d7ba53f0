// The extraction of a rectangle's remote areas into RemoteMapData.MDB and a remote layer, on a
// remote database file and a fresh map library: a library file, or a server library opened by a
// clerk of an office.
#include "veltrane/serverlink/RemoteExtraction.h"
#include "veltrane/serverlink/RemoteMapTemplate.h"
#include "veltrane/serverlink/SiblingArea.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaSql.h"
#include "forms/coords/MapContext.h"
#include "mapengine/MapLibrary.h"
#include "support/Reads.h"
#include "tests/mapengine/StoreFixture.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempProgramFolder.h"

#include <gtest/gtest.h>

using namespace serverlink;

namespace {

// A square of packed-degree corners (west, east, south, north) as an area text of the kind.
QString square(bool mining, const char* w, const char* e, const char* s, const char* n) {
  // The corners run north-west, north-east, south-east, south-west, without repeating the first.
  // They stay packed as given: 117.2900 means 117°29'00".
  const QString corners[4][2] = {{w, n}, {e, n}, {e, s}, {w, s}};
  QString text = mining ? QStringLiteral("1,4,") : QStringLiteral("1,4,");
  // Mining corners carry their own number, the others do not. A mining square from 117.2900 to
  // 117.3100 and 39.5300 to 39.5500 begins 1,4,1,117.2900,39.5500,2,117.3100,39.5500.
  for (int i = 0; i < 4; ++i)
    text += (mining ? QString::number(i + 1) + u',' : QString()) + corners[i][0] + u',' + corners[i][1] + u',';
  return text + (mining ? QStringLiteral("0,0,1,1,") : QStringLiteral("0,0,0,"));
}

// The order is west, north, east, south, in decimal degrees, unlike the packed corners of the area
// texts.
const RectParam kRect{117.45, 39.95, 117.55, 39.85};  // 117°27'–117°33' E, 39°51'–39°57' N

// Fixture run once for each kind of store. A test calls openRemote() first, adds rows with
// addRow(), runs RemoteMapQuery() and reads the result back with extracted().
class RemoteExtraction : public ::testing::TestWithParam<mapengine::test::Store> {
 protected:
  void SetUp() override {
    store = std::make_unique<mapengine::test::StoreLibrary>(GetParam());
    // GTEST_SKIP returns from SetUp at once and the test body is then not run, so nothing works on
    // a store that could not be set up.
    if (!store->skipReason().isEmpty()) GTEST_SKIP() << store->skipReason().toStdString();
    map.library = &library();
    db::Connection templ;
    // The template has to lie in the folder that context.programFolder names, and it must exist
    // before a test runs an extraction.
    ASSERT_TRUE(templ.createFile(folder.filePath("remotemap.sys")));
    ASSERT_TRUE(createRemoteMapTemplate(templ));
    context.map = &map;
    context.programFolder = folder.path();
  }
  void openRemote(db::SchemaKind kind) {
    ASSERT_TRUE(remote.createFile(folder.filePath("remote.mdb")));
    ASSERT_TRUE(db::createSchema(remote, kind));
  }
  // The box columns are stored as given and not derived from the area text, so the caller has to
  // keep the two in step: 117.1800 in the text is 117.30 here.
  void addRow(const QString& table, int serial, int type, const QString& area, double w, double e, double s, double n,
              const QVariantHash& more = {}) {
    QStringList columns{"申请序号", "项目类型", "区域坐标", "东经起", "东经止", "北纬起", "北纬止"};
    QVariantList values{serial, type, area, w, e, s, n};
    // The hash has no fixed order, which does no harm because name and value are appended as a
    // pair; the comma keeps both in the loop body.
    for (auto it = more.begin(); it != more.end(); ++it) columns << it.key(), values << it.value();
    ASSERT_TRUE(remote.insertRow(table, columns, values));
  }
  db::Recordset extracted(const QString& table) {
    db::Connection file;
    EXPECT_TRUE(file.openFile(folder.filePath("RemoteMapData.MDB")));
    // Sorting by 申请序号 makes at(0) the lowest number, whatever order the extraction wrote the rows
    // in.
    return readRows(file.query("select * from " + table + " order by 申请序号"));
  }

  mapengine::MapLibrary& library() { return store->library; }

  // Declared first so that it is destroyed last, after remote, whose database file lies in this
  // folder.
  TempProgramFolder folder;
  ScriptedMessages::Guard scripted;
  std::unique_ptr<mapengine::test::StoreLibrary> store;
  forms::MapContext map;
  ExtractionContext context;
  db::Connection remote;
};

}  // namespace

TEST_P(RemoteExtraction, CopiesTheRowsWhoseAreasMeetTheRectangleAndDrawsThem) {
  openRemote(db::SchemaKind::Mining);
  // 1 inside, 2 outside, 3 a triangle whose box meets the rectangle but not its outline, 4 an area
  // holding the whole rectangle.
  addRow("采矿申请登记", 1, 1010, square(true, "117.2900", "117.3100", "39.5300", "39.5500"), 117.48, 117.52, 39.88,
         39.92, {{"备注", "内部"}, {"审查人", "王五"}, {"矿山名称", "甲矿"}});
  addRow("采矿申请登记", 2, 1010, square(true, "118.0000", "118.1000", "39.5300", "39.5500"), 118.0, 118.17, 39.88,
         39.92);
  // The slanted side runs where the offsets from 117.30 and 39.70 add up to 0.24. The rectangle's
  // nearest corner, 117.45 and 39.85, has offsets of 0.15 each, in all 0.30, and so lies outside.
  addRow("采矿申请登记", 3, 10, "1,3,1,117.1800,39.4200,2,117.3224,39.4200,3,117.1800,39.5624,0,0,1,1,", 117.30, 117.54,
         39.70, 39.94);
  // None of this area's corners lies in the rectangle and no edges cross, so a test of corners or
  // crossings alone would miss it.
  addRow("采矿申请登记", 4, 10, square(true, "117.0000", "118.0000", "39.3000", "40.3000"), 117.0, 118.0, 39.5, 40.5);
  // No declines the save, yet the extracted table and the layer are there afterwards.
  scripted.messages.answers = {ui::MsgAnswer::No};

  EXPECT_EQ(RemoteMapQuery(nullptr, context, remote, 0, "采矿申请登记", kRect), 2);
  EXPECT_EQ(scripted.messages.texts(), QStringList{"本次远程查询检索对应记录共为2条！\n\r是否进行数据库保存？"});
  const db::Recordset rows = extracted("ck采矿申请登记");
  ASSERT_EQ(rows.rowCount(), 2);
  EXPECT_EQ(rows.at(0).text("矿山名称"), "甲矿");
  EXPECT_TRUE(rows.at(0).isNull("备注"));  // review columns keep their default
  EXPECT_TRUE(rows.at(0).isNull("审查人"));
  EXPECT_EQ(rows.at(1).number("申请序号"), 4);
  const mapengine::MapLayer layer = library().layer("远程采矿-采矿申请登记");
  ASSERT_TRUE(layer.isValid());
  EXPECT_EQ(layer.entityCount(), 2);
  // Oid ties an extracted row to its drawn entity, so each one must name an entity that exists in
  // the library.
  for (const db::Record& row : rows) EXPECT_TRUE(library().entity(qint64(row.number("Oid"))).isValid());
}

TEST_P(RemoteExtraction, OilAndGasPendingCasesComeFromTheRegisteredTable) {
  openRemote(db::SchemaKind::OilGas);
  const QString inside = square(false, "117.2900", "117.3100", "39.5300", "39.5500");
  // Both rows have the same area, so the type alone decides: 500 comes out under 油气勘查受理, 2010
  // under 油气勘查登记.
  addRow("油气勘查登记", 1, 500, inside, 117.48, 117.52, 39.88, 39.92);
  addRow("油气勘查登记", 2, 2010, inside, 117.48, 117.52, 39.88, 39.92);
  scripted.messages.answers = {ui::MsgAnswer::No, ui::MsgAnswer::No};

  EXPECT_EQ(RemoteMapQuery(nullptr, context, remote, 2, "油气勘查受理", kRect), 1);
  EXPECT_EQ(extracted("yq油气勘查登记").at(0).number("申请序号"), 1);
  EXPECT_TRUE(library().layer("远程油气-油气勘查受理").isValid());
  // The next extraction removes the previous remote layer.
  EXPECT_EQ(RemoteMapQuery(nullptr, context, remote, 2, "油气勘查登记", kRect), 1);
  // Both extractions fill the same table, while the layer takes the requested name. Row 1 would
  // sort first if it were still there, so finding 2 shows that the old rows are gone.
  EXPECT_EQ(extracted("yq油气勘查登记").at(0).number("申请序号"), 2);
  EXPECT_FALSE(library().layer("远程油气-油气勘查受理").isValid());
  EXPECT_TRUE(library().layer("远程油气-油气勘查登记").isValid());
}

TEST_P(RemoteExtraction, NoRowInTheRectangleAndATableTheServerDoesNotList) {
  openRemote(db::SchemaKind::Mining);
  // No match is a result, not a failure: it returns 0 and shows the count without the save
  // question, whereas a refused table name returns -1.
  EXPECT_EQ(RemoteMapQuery(nullptr, context, remote, 0, "采矿申请登记", kRect), 0);
  EXPECT_EQ(scripted.messages.texts(), QStringList{"本次远程查询检索对应记录共为0条！"});
  EXPECT_FALSE(library().layer("远程采矿-采矿申请登记").isValid());
  // A typed name that is no table of the remote listing is never put into a statement.
  EXPECT_EQ(RemoteMapQuery(nullptr, context, remote, 0, "采矿申请登记 where 1=1 --", kRect), -1);
}

INSTANTIATE_TEST_SUITE_P(Stores, RemoteExtraction,
                         ::testing::Values(mapengine::test::Store::File, mapengine::test::Store::Server),
                         mapengine::test::storeName);

TEST(SiblingAreaTest, BlocksAndRings) {
  const struct {
    QString text;
    // With a leading 0 the blocks are counted from the text itself, which gives 2 in the third
    // row.
    int blocks;
    size_t rings;
    // Three corners become 4 points because the ring is closed. A block already closed at four
    // stays at 4 under a leading 1, but has 5 under a leading 2.
    size_t firstRingSize;
    // 140.0 is still in range and 140.0001 is not; the block is then counted, but no ring comes
    // out of it.
    bool outOfRange;
  } cases[] = {
      {"1,3,117.0,39.0,117.1,39.0,117.0,39.1,0,0,0,", 1, 1, 4, false},
      {"1,4,117.0,39.0,117.1,39.0,117.0,39.1,117.0,39.0,0,0,0,", 1, 1, 4, false},  // closed already
      {"0,3,117.0,39.0,117.1,39.0,117.0,39.1,0,0,0,3,118.0,39.0,118.1,39.0,118.0,39.1,0,0,0", 2, 2, 4, false},
      {"2,4,117.0,39.0,117.1,39.0,117.0,39.1,117.0,39.0,0,0,0,3,118.0,39.0,118.1,39.0,118.0,39.1,0,0,0,", 2, 2, 5,
       false},
      {"1,3,140.0,0.0,139.0,0.0,139.0,1.0,0,0,0,", 1, 1, 4, false},
      {"1,3,140.0001,0.0,139.0,0.0,139.0,1.0,0,0,0,", 1, 0, 0, true},
      {"0,0,0,0,0,", 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const SiblingRings r = siblingRings(c.text);
    EXPECT_EQ(r.blocks, c.blocks);
    EXPECT_EQ(r.rings.size(), c.rings);
    // front() on an empty vector is undefined, so the size is compared only where a ring came out.
    if (!r.rings.empty()) {
      EXPECT_EQ(r.rings.front().size(), c.firstRingSize);
    }
    EXPECT_EQ(r.outOfRange, c.outOfRange);
  }
  EXPECT_EQ(Get_XY_Pnum("0,3,1,1,2,2,3,3,0,0,0,3,1,1,2,2,3,3,0,0,0"), 2);
}

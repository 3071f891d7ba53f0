// The import of layers from another library through its window: a one-table layer into the next
// free table name with its rows' OIDs rewritten (an old OID equal to one already in the open
// library's tables touches nothing else), a Null OID kept, the unique OID index; a layer of two
// component templates of one kind into one table with TMPLT_; a layer whose rows cannot come along
// left out whole; and the two naming rules.
#include "MapWindowFixture.h"

#include "mapengine/AttributeDatabase.h"
#include "mapengine/MapLibrary.h"
#include "support/Reads.h"
#include "veltrane/map/frmImportMap.h"

#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The tests fill a second library with figures and attribute rows, import layers from it through
// the import window and compare the open library with what was put in. OIDs are the link: a figure
// gets one when it is added, its row stores it, and after the import the row must name the copied
// figure. All preparation has to come before importLayers, which closes the other library before
// the window is given its path. This helper supplies the figures, as rings closed by repeating the
// first corner.
mapengine::Figure square(double x, double y) {
  return mapengine::Figure::area({{x, y}, {x + 0.01, y}, {x + 0.01, y + 0.01}, {x, y + 0.01}, {x, y}});
}

class LibraryLayerCopyTest : public MapWindowFixture {
 protected:
  void SetUp() override {
    MapWindowFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    path = dir.filePath("other.gpkg");
    ASSERT_EQ(mapengine::MapLibrary::createEmpty(path), mapengine::MapError::None);
    ASSERT_EQ(other.open(path), mapengine::MapError::None);
    // The other library is reached in two ways: other handles layers and figures, otherRows runs
    // plain SQL on its attribute tables.
    ASSERT_TRUE(otherRows.openFile(other.attributeDatabasePath()));
  }
  /// A layer of the other library with two figures and rows (OID, 申请序号) in a table of its own.
  void addOneTableLayer(const QString& name) {
    ASSERT_EQ(other.createLayer(name, mapengine::EntityType::Area, 1), mapengine::MapError::None);
    mapengine::MapLayer layer = other.layer(name);
    // The OIDs are kept in the order of the figures, so oldOids[0] belongs to the row 11 and
    // oldOids[1] to the row 12. The row 13 gets a Null OID and so belongs to no figure.
    oldOids = {layer.addFigure(square(117, 39)).first(), layer.addFigure(square(117.2, 39)).first()};
    ASSERT_TRUE(otherRows.execute("create table " + name + " (OID integer, 申请序号 varchar(50), 备注 text)"));
    ASSERT_TRUE(
        otherRows.execute("insert into " + name + " values (?, '11', '甲'), (?, '12', '乙'), (null, '13', '丙')",
                          {oldOids[0], oldOids[1]}));
    ASSERT_EQ(layer.bindAttributeTable({}, name), mapengine::MapError::None);
  }
  // Sorting by 申请序号 fixes the row order, so columns read separately match by position. A Null is
  // written as <null> to tell it from an empty text.
  QStringList column(const QString& table, const QString& name) {
    QStringList values;
    for (const db::Record& row : readRows(maps.mapDb.query("select " + name + " from " + table + " order by 申请序号")))
      values << (row.isNull(name) ? QStringLiteral("<null>") : row.text(name));
    return values;
  }
  void importLayers(const QStringList& names) {
    // Both handles are closed first, so the window does not meet a file that the test still holds
    // open.
    other.close();
    otherRows.close();
    mapwindow::frmImportMap window(state->mapContext);
    ASSERT_TRUE(window.SetImportDBName(path));
    for (const QString& name : names) window.MapList()->findItems(name, Qt::MatchExactly).value(0)->setSelected(true);
    window.oCmdImport()->click();
  }

  QTemporaryDir dir;
  QString path;
  mapengine::MapLibrary other;
  db::Connection otherRows;
  QList<qint64> oldOids;
};

TEST_P(LibraryLayerCopyTest, AOneTableLayerComesWithItsRowsUnderTheNextFreeName) {
  addOneTableLayer("矿区");
  ASSERT_TRUE(maps.mapDb.execute("create table 矿区 (OID integer, 申请序号 varchar(50))"));
  // With 矿区 and 矿区1 both taken, the next free name is 矿区2. Only the table is renamed; the layer
  // keeps its name.
  ASSERT_TRUE(maps.mapDb.execute("create table 矿区1 (OID integer, 申请序号 varchar(50))"));
  // A row of the open library whose OID equals an old OID of the copied rows stays as it is.
  ASSERT_TRUE(maps.mapDb.execute("insert into 矿区1 values (?, '99')", {oldOids[0]}));
  importLayers({"矿区"});
  const mapengine::MapLayer copied = state->oSpaDB.layer("矿区");
  ASSERT_TRUE(copied.isValid());
  EXPECT_EQ(copied.attributeTable(), "矿区2");
  EXPECT_EQ(column("矿区2", "申请序号"), (QStringList{"11", "12", "13"}));
  EXPECT_EQ(column("矿区2", "备注"), (QStringList{"甲", "乙", "丙"}));
  const QStringList oids = column("矿区2", "OID");
  EXPECT_EQ(oids.at(2), "<null>");
  // Only the first two rows have a figure. Each OID must be new and must lead to an entity of the
  // copied layer, which shows that the row follows its own library's figure.
  for (int i = 0; i < 2; ++i) {
    const qint64 oid = oids.at(i).toLongLong();
    EXPECT_NE(oid, oldOids[i]);
    EXPECT_EQ(state->oSpaDB.entity(oid).layerId(), copied.id());
  }
  // Rewriting OIDs in every table, not just the new one, would have changed this row, since it
  // holds the same number as an old OID.
  EXPECT_EQ(column("矿区1", "OID"), QStringList{QString::number(oldOids[0])});
  // Exactly one unique index is expected on the new table. SQLite treats Nulls as distinct in such
  // an index, so the row without an OID does not get in its way.
  EXPECT_EQ(
      readValue(maps.mapDb.scalar("select count(*) from sqlite_master where type='index' and tbl_name='矿区2' and "
                                  "sql like 'CREATE UNIQUE INDEX%'"))
          .toInt(),
      1);
  EXPECT_TRUE(state->oSpaDB.layer("矿区").isValid());
}

TEST_P(LibraryLayerCopyTest, TwoComponentTemplatesOfOneKindShareOneTableWithTheirTemplateNames) {
  ASSERT_EQ(other.createLayer("复合", mapengine::EntityType::Area, 1), mapengine::MapError::None);
  mapengine::MapLayer layer = other.layer("复合");
  ASSERT_EQ(layer.setTemplateId(other.templateByName("Tp_Polymap").id), mapengine::MapError::None);
  const QString templates[] = {"甲类", "乙类"};
  // Each pass makes a template, a figure that uses it and a table bound under its name: t0 with
  // the row 20 for the first, t1 with the row 21 for the second.
  for (int i = 0; i < 2; ++i) {
    const qint64 id = other.createLayerTemplate(templates[i], mapengine::EntityType::Area);
    ASSERT_GT(id, 0);
    const qint64 oid = layer.addFigure(square(117 + i * 0.1, 39)).first();
    ASSERT_EQ(other.setEntityTemplate(oid, other.templateById(id).areaTemplate), mapengine::MapError::None);
    const QString table = "t" + QString::number(i);
    ASSERT_TRUE(otherRows.execute("create table " + table + " (OID integer, 申请序号 varchar(50))"));
    ASSERT_TRUE(otherRows.execute("insert into " + table + " values (?, ?)", {oid, QString::number(20 + i)}));
    ASSERT_EQ(layer.bindAttributeTable(templates[i], table), mapengine::MapError::None);
  }
  importLayers({"复合"});
  const mapengine::MapLayer copied = state->oSpaDB.layer("复合");
  ASSERT_TRUE(copied.isValid());
  // The name is looked up in the open library, because the copied figures take the area component
  // of its own Tp_Polymap in place of 甲类 and 乙类.
  const QString polygons = state->oSpaDB.templateById(state->oSpaDB.templateByName("Tp_Polymap").areaTemplate).name;
  const QString table = copied.attributeTable(polygons);
  ASSERT_EQ(table, "复合");
  EXPECT_EQ(column(table, "申请序号"), (QStringList{"20", "21"}));
  // Once both tables are merged and the figures share a template, this column is what still tells
  // the two kinds apart.
  EXPECT_EQ(column(table, "TMPLT_"), (QStringList{"甲类_Area", "乙类_Area"}));
  for (const QString& oid : column(table, "OID"))
    EXPECT_EQ(state->oSpaDB.entity(oid.toLongLong()).templateId(), state->oSpaDB.templateByName(polygons).id);
}

TEST_P(LibraryLayerCopyTest, ALayerWhoseRowsCannotComeIsLeftOutWhole) {
  addOneTableLayer("矿区");
  ASSERT_EQ(other.createLayer("坏层", mapengine::EntityType::Area, 1), mapengine::MapError::None);
  // The figure itself is valid, so what keeps the layer out is its table, in which no OID can be
  // rewritten.
  ASSERT_GT(other.layer("坏层").addFigure(square(117, 39.5)).first(), 0);
  ASSERT_TRUE(otherRows.execute("create table 坏表 (编号 integer)"));  // no OID field
  ASSERT_EQ(other.layer("坏层").bindAttributeTable({}, "坏表"), mapengine::MapError::None);
  importLayers({"坏层", "矿区"});
  // Nothing half done may remain: neither the layer with its figure nor a table of its name.
  EXPECT_FALSE(state->oSpaDB.layer("坏层").isValid());
  EXPECT_FALSE(maps.mapDb.tables().contains("坏层"));
  EXPECT_TRUE(messages.texts().last().startsWith("坏层："));
  EXPECT_TRUE(state->oSpaDB.layer("矿区").isValid());  // the next layer still comes
}

TEST(LibraryLayerCopyNames, TheTwoNamingRules) {
  QSet<QString> taken = {"矿区", "矿区1"};
  // The set is captured by reference, so the same function sees each later change to taken.
  const auto isTaken = [&taken](const QString& name) { return taken.contains(name); };
  EXPECT_EQ(mapwindow::LibraryLayerCopy::helpFormTableName_AnyLen("矿区", isTaken), "矿区2");
  EXPECT_EQ(mapwindow::LibraryLayerCopy::helpFormTableName_AnyLen("新", isTaken), "新");
  taken = {"采矿申请登记"};
  // The name has six characters, so with 1 to 99 added it reaches the limit of eight. A third
  // digit would not fit, so the name loses a character and is tried without a number first, then
  // with 1.
  for (int k = 1; k <= 99; ++k) taken << "采矿申请登记" + QString::number(k);
  EXPECT_EQ(mapwindow::LibraryLayerCopy::helpFormTableName_8Len("采矿申请登记", isTaken), "采矿申请登");
  taken << "采矿申请登";
  EXPECT_EQ(mapwindow::LibraryLayerCopy::helpFormTableName_8Len("采矿申请登记", isTaken), "采矿申请登1");
  taken = {"abcdefgh"};
  // Ten characters are cut to eight, and abcdefgh is taken. A digit would make nine, so the name
  // shrinks to seven instead.
  EXPECT_EQ(mapwindow::LibraryLayerCopy::helpFormTableName_8Len("abcdefghij", isTaken), "abcdefg");
  taken = {"a", "a1", "a2", "a3", "a4", "a5", "a6", "a7", "a8", "a9"};
  // A short name has room for a second digit, so after a9 comes a10 without any cut.
  EXPECT_EQ(mapwindow::LibraryLayerCopy::helpFormTableName_8Len("a", isTaken), "a10");
}

INSTANTIATE_TEST_SUITE_P(Engines, LibraryLayerCopyTest, bothEngines(), engineParamName);

}  // namespace

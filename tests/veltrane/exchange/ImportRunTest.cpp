// The import: new rows renumbered, existing keys put to the clerk, the answers' effects, the fee and
// price rules, the documents realigned, the summary, and a failed import leaving the register as it
// was, on both engines.
#include "tests/veltrane/exchange/ExchangeFixture.h"

#include "common/core/db/SchemaNames.h"
#include "mapengine/MapEntity.h"
#include "mapengine/UnitOfWork.h"
#include "support/Reads.h"
#include "veltrane/coords/CaseFigures.h"
#include "veltrane/exchange/ImportRun.h"

#include <QFile>

using namespace exchange;

namespace {

const QString kWest =
    QStringLiteral("1,4,1,117.3000,39.5400,2,117.3100,39.5400,3,117.3100,39.5300,4,117.3000,39.5300,850,600,1号,1,");
// Differs from kWest in the first coordinate of its points, 117.40 and 117.41 against 117.30 and
// 117.31, so the left edge of a figure tells which of the two it was drawn from.
const QString kEast =
    QStringLiteral("1,4,1,117.4000,39.5400,2,117.4100,39.5400,3,117.4100,39.5300,4,117.4000,39.5300,850,600,1号,1,");

class ImportRunTest : public ExchangeTest {
 protected:
  // The import file starts as a copy of the template, and source stays open on it so that a test
  // can add rows. The register starts with the numbers 5 and 6, so the first row an import writes
  // takes 7.
  void SetUp() override {
    ExchangeTest::SetUp();
    if (IsSkipped()) return;
    path = out.filePath(QStringLiteral("imp.mdb"));
    ASSERT_TRUE(QFile::copy(program.filePath(QStringLiteral("采矿权.SYS")), path));
    ASSERT_TRUE(source.openFile(path));
    data.addRight(schema::kRegisterTable, 5, "1100000510001", 1010, "旧甲矿");
    data.addRight(schema::kRegisterTable, 6, "1100000510009", 10, "待办矿");  // pending: never a match
  }

  void addSource(const QString& table, const QVariantMap& values) {
    // keys() and values() of a map come in the same order, so each column meets its own value. A
    // failed insert leaves this helper but not the calling test.
    ASSERT_TRUE(source.insertRow(table, values.keys(), values.values()));
  }
  // The licence also serves as the archive number, so both columns name the same right.
  void addSourceRight(qint32 serial, const QString& licence, int type, const QString& name) {
    addSource(
        schema::kRegisterTable,
        {{"申请序号", serial}, {"许可证号", licence}, {"项目档案号", licence}, {"项目类型", type}, {"矿山名称", name}});
  }
  // Reads path at the time of the call, so a test can point it at another file. No map is passed,
  // so these imports run without figures.
  bool importFile() { return ImportRun(data.conn(), display, nullptr).importDatabase(path); }
  QString nameOf(qint32 serial) {
    return readValue(data.conn().scalar("select 矿山名称 from 采矿申请登记 where 申请序号=?", {serial})).toString();
  }

  QString path;
  db::Connection source;
};

TEST_P(ImportRunTest, NewRowsTakeTheNextNumbersAndExistingOnesWaitForTheClerk) {
  addSourceRight(1, "1100000510001", 1010, "新甲矿");  // exists: overwritten on Yes
  addSourceRight(2, "1100000510009", 1010, "乙矿");    // only pending in the register: added
  addSourceRight(3, "1100000510003", 10, "待办");      // pending in the file: left out
  addSourceRight(4, "1100000510004", 1010, "丁矿");
  // The row carries the number 1 but the licence of the file's right 4. It must end at 8, the new
  // number of that licence, and not at 7, where the file's right 1 goes.
  addSource(schema::kDocumentTable,
            {{"序号", 1}, {"申请序号", 1}, {"许可证号", "1100000510004"}, {"公文类别", "批复"}});
  // One answer is enough: of the four rights of the file, just the first matches a registered
  // right.
  scripted.messages.answers = {ui::MsgAnswer::Yes};
  ASSERT_TRUE(importFile());
  EXPECT_EQ(scripted.messages.texts().first(), "许可证号【1100000510001】在【采矿申请登记】库内已存在!是否进行覆盖？");
  // Written in licence order after the highest number 6: the overwritten row 7, then 8 and 9.
  EXPECT_EQ(nameOf(7), "新甲矿");
  EXPECT_EQ(nameOf(8), "丁矿");
  EXPECT_EQ(nameOf(9), "乙矿");
  // The register had 5 and 6. Number 5 is replaced by 7, and 8 and 9 are added, which leaves 6, 7,
  // 8 and 9.
  EXPECT_EQ(data.count(schema::kRegisterTable), 4);
  // The document follows its licence's new number.
  EXPECT_EQ(readValue(data.conn().scalar("select 申请序号 from 发文记录 where 许可证号='1100000510004'")).toInt(), 8);
  // The summary counts the overwritten row along with the two added ones; the pending row of the
  // file is not counted.
  EXPECT_TRUE(
      scripted.messages.texts().last().startsWith("导入【采矿申请登记】记录数:3\r\n导入【划定矿区范围】记录数:0\r\n"));
  EXPECT_TRUE(scripted.messages.texts().last().endsWith("导入【采矿权缴费】记录数:0\r\n    数据库导入结束!"));
}

TEST_P(ImportRunTest, NoLeavesARowAndCancelEndsOnlyItsTable) {
  data.addRight(schema::kRegisterTable, 7, "1100000510002", 1010, "旧乙矿");
  addSourceRight(1, "1100000510001", 1010, "新甲矿");
  addSourceRight(2, "1100000510002", 1010, "新乙矿");
  addSourceRight(3, "1100000510003", 1010, "丙矿");
  addSource(schema::kDocumentTable, {{"序号", 1}, {"许可证号", "1100000510003"}, {"公文类别", "批复"}});
  // The answers are used in licence order: No for 0001, Cancel for 0002. The right 0003 is new and
  // would raise no question, but it comes after the Cancel and is not added.
  scripted.messages.answers = {ui::MsgAnswer::No, ui::MsgAnswer::Cancel};
  ASSERT_TRUE(importFile());
  EXPECT_EQ(nameOf(5), "旧甲矿");
  EXPECT_EQ(nameOf(7), "旧乙矿");
  EXPECT_EQ(data.count(schema::kRegisterTable, "矿山名称='丙矿'"), 0);  // after Cancel: the rest of the table is left
  EXPECT_EQ(data.count(schema::kDocumentTable), 1);                     // the next table is merged
}

TEST_P(ImportRunTest, QuestionsComeInKeyOrderAndARepeatedPairOfTheFileIsAskedAbout) {
  data.addRight(schema::kRegisterTable, 7, "1100000510002", 1010, "旧乙矿");
  addSourceRight(1, "1100000510002", 1010, "新乙矿");  // before 0001 in the file, asked after it
  addSourceRight(2, "1100000510001", 1010, "新甲矿");
  // One licence and year twice, neither in the register: the later row finds the earlier one.
  for (double paid : {1.0, 2.0})
    addSource(schema::kUseFeeTable, {{"许可证号", "1100000510003"}, {"缴费年度", "2005"}, {"实缴使用费", paid}});
  // No goes to 0001 and Yes to 0002, although the file holds them the other way round; the last
  // Yes goes to the second fee row, which meets the first one just imported.
  scripted.messages.answers = {ui::MsgAnswer::No, ui::MsgAnswer::Yes, ui::MsgAnswer::Yes};
  ASSERT_TRUE(importFile());
  EXPECT_EQ(scripted.messages.texts().mid(0, 3),
            (QStringList{"许可证号【1100000510001】在【采矿申请登记】库内已存在!是否进行覆盖？",
                         "许可证号【1100000510002】在【采矿申请登记】库内已存在!是否进行覆盖？",
                         "许可证号【1100000510003】(缴费年度 2005)在【采矿权缴费】库内已存在!是否进行覆盖？"}));
  // One old name and one new name make two: 0001 was kept and 0002 overwritten. Answers used in
  // file order would leave 新甲矿 and 旧乙矿 and a count of 0.
  EXPECT_EQ(data.count(schema::kRegisterTable, "矿山名称 in ('旧甲矿', '新乙矿')"), 2);
  EXPECT_EQ(data.count(schema::kUseFeeTable), 1);
  // The later row of the file, with 2.0, has replaced the earlier one with 1.0.
  EXPECT_DOUBLE_EQ(readValue(data.conn().scalar("select 实缴使用费 from 采矿权缴费")).toDouble(), 2.0);
}

TEST_P(ImportRunTest, KeysMatchWithoutRegardToLetterCase) {
  data.addRight(schema::kRegisterTable, 7, "C1100000510002", 1010, "旧乙矿");
  // The same licence but for its first letter. Without the match it would be added beside the old
  // right, and the old name would still be found below.
  addSourceRight(1, "c1100000510002", 1010, "新乙矿");
  scripted.messages.answers = {ui::MsgAnswer::Yes};
  ASSERT_TRUE(importFile());
  EXPECT_EQ(data.count(schema::kRegisterTable, "矿山名称='新乙矿'"), 1);
  EXPECT_EQ(data.count(schema::kRegisterTable, "矿山名称='旧乙矿'"), 0);
}

TEST_P(ImportRunTest, FeeRowsKeepTheirKeyRemarksAndPriceInstalmentsMatchTheirOwn) {
  // The register's row has a remark and the file's row an empty one. Overwriting takes the paid
  // amount from the file but must not blank the remark.
  data.insert(schema::kUseFeeTable,
              {{"许可证号", "1100000510001"}, {"缴费年度", "2005"}, {"备注", "旧备注"}, {"实缴使用费", 1.0}});
  addSource(schema::kUseFeeTable,
            {{"许可证号", "1100000510001"}, {"缴费年度", "2005"}, {"备注", ""}, {"实缴使用费", 2.0}});
  addSource(schema::kUseFeeTable, {{"许可证号", ""}, {"缴费年度", "2006"}});  // no licence: left out silently
  const QString price = QStringLiteral("采矿权价款");
  // Two instalments of one licence, 10 and 20 in the register against 100 and 200 in the file. A
  // match by licence alone could not keep them apart.
  for (int i : {1, 2}) {
    data.insert(price, {{"许可证号", "1100000510001"}, {"总期数", 2}, {"期数", i}, {"计划金额", 10.0 * i}});
    addSource(price, {{"许可证号", "1100000510001"}, {"总期数", 2}, {"期数", i}, {"计划金额", 100.0 * i}});
  }
  // A fallback in place of a list of answers, since both the fee row and the instalments of the
  // file already exist in the register.
  scripted.messages.fallback = ui::MsgAnswer::Yes;
  ASSERT_TRUE(importFile());
  // Still one row: the fee for 2005 was overwritten, and the row for 2006 without a licence was
  // not added.
  EXPECT_EQ(data.count(schema::kUseFeeTable), 1);
  EXPECT_EQ(readValue(data.conn().scalar("select 备注 from 采矿权缴费")).toString(), "旧备注");
  EXPECT_DOUBLE_EQ(readValue(data.conn().scalar("select 实缴使用费 from 采矿权缴费")).toDouble(), 2.0);
  // The second instalment got its own 200 and not the 100 of the first; the count below shows that
  // neither was added a second time.
  EXPECT_DOUBLE_EQ(readValue(data.conn().scalar("select 计划金额 from 采矿权价款 where 期数=2")).toDouble(), 200.0);
  EXPECT_EQ(data.count(price), 2);
  EXPECT_TRUE(scripted.messages.texts().contains(
      "许可证号【1100000510001】(缴费年度 2005)在【采矿权缴费】库内已存在!是否进行覆盖？"));
}

TEST_P(ImportRunTest, AFailureThatEndsTheImportLeavesTheRegisterAsItWas) {
  addSourceRight(1, "1100000510004", 1010, "丁矿");
  // The register's 发文记录 has no 许可证号 any more: the realignment after the merges fails.
  ASSERT_TRUE(data.conn().execute("alter table 发文记录 rename column 许可证号 to 旧许可证号"));
  EXPECT_FALSE(importFile());
  // The right 丁矿 was already merged when the realignment failed, so a count of 2 shows that the
  // merge was undone as well.
  EXPECT_EQ(data.count(schema::kRegisterTable), 2);
  EXPECT_EQ(scripted.messages.texts().last(), "打开数据库" + path + "失败或数据库结构不一致!\r\n没有导入任何数据。");
}

TEST_P(ImportRunTest, WrongFilesAreRefused) {
  // A surplus column in one table costs that table alone: it is named in a message, and the import
  // goes on and succeeds.
  ASSERT_TRUE(source.execute("alter table 项目处罚 add column 多余 text"));
  addSourceRight(1, "1100000510004", 1010, "丁矿");
  ASSERT_TRUE(importFile());
  EXPECT_TRUE(scripted.messages.texts().contains("导入文件[imp.mdb]数据库结构不正确！"));
  EXPECT_EQ(data.count(schema::kRegisterTable), 3);  // the other tables are merged

  // The table of the rights is different: without it in the file the whole import is refused.
  ASSERT_TRUE(source.execute("drop table 采矿申请登记"));
  EXPECT_FALSE(importFile());
  EXPECT_EQ(scripted.messages.texts().last(), "imp.mdb数据库结构不正确！[采矿申请登记]表不存在");

  const QString text = out.filePath("note.mdb");
  QFile file(text);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a database");
  file.close();
  // importFile() takes its file from path, so the next call opens the text file instead of the
  // copied template.
  path = text;
  EXPECT_FALSE(importFile());
  EXPECT_TRUE(scripted.messages.texts().last().startsWith("打开数据库" + text + "失败或数据库结构不一致!"));
}

INSTANTIATE_TEST_SUITE_P(Engines, ImportRunTest, bothEngines(), engineParamName);

// The figures of the map library are linked to their cases by 申请序号; the import renumbers the rows
// it overwrites and gives the next numbers to the rows it adds.
class ImportFiguresTest : public ImportRunTest {
 protected:
  void SetUp() override {
    ImportRunTest::SetUp();
    // An ASSERT that fails in the parent's SetUp ends just that function, so the failure is asked
    // about here before the map is used.
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(maps.isOpen());
  }
  // Adds a registered case to the register and draws its figure from the coordinates in the row,
  // so the case and its figure share one number before the import runs.
  void addCase(const QString& table, qint32 serial, const QVariantMap& values, const QString& coords) {
    QVariantMap row = values;
    row.insert("申请序号", serial);
    row.insert("项目类型", 1010);
    row.insert("区域坐标", coords);
    data.insert(table, row);
    mapengine::UnitOfWork unit(maps.library);
    // An empty result means that the figure was drawn; the unit of work is then committed before
    // the import opens its own work on the map.
    ASSERT_TRUE(casecoords::redrawCases(maps.context, unit, {{table, QString::number(serial)}}).isEmpty());
    ASSERT_TRUE(unit.commit().ok());
  }
  // A layer's attribute table bears the name of the case table, and its OID leads to the entity in
  // the library. Call it for a number that has a figure, since the OID is not checked.
  mapengine::MapRect figure(const QString& layer, qint32 serial) {
    const qint64 oid = readValue(maps.mapDb.scalar(QStringLiteral("select OID from %1 where 申请序号=?").arg(layer),
                                                   {QString::number(serial)}))
                           .toLongLong();
    return maps.library.entity(oid).bounds();
  }
  // The same import as importFile(), but with the map context, which lets it move and redraw
  // figures.
  bool importWithMap() { return ImportRun(data.conn(), display, nullptr, {}, &maps.context).importDatabase(path); }

  // Built from data, a member of a base class and therefore already constructed.
  NewRegMap maps{data};
};

TEST_P(ImportFiguresTest, AFigureFollowsTheNumberItsCaseTakesAndNoneIsLeftToAnother) {
  // The fixture's right 5 was added without coordinates. It is removed so that addCase can enter
  // number 5 again together with a figure.
  data.conn().execute("delete from 采矿申请登记 where 申请序号=5");
  addCase(schema::kRegisterTable, 5, {{"许可证号", "1100000510001"}, {"矿山名称", "旧甲矿"}}, kWest);
  addCase(schema::kDelineationTable, 3, {{"矿区名称", "北山"}}, kWest);
  // A figure left at number 8 by a right that is no longer in the register.
  addCase(schema::kRegisterTable, 8, {{"许可证号", "1100000510008"}, {"矿山名称", "已删矿"}}, kWest);
  // Deletes the register row directly, past the map library, so the figure at 8 stays behind. The
  // highest number in the register is 6 again, and the import will reach 8.
  ASSERT_TRUE(data.conn().execute("delete from 采矿申请登记 where 申请序号=8"));
  // Taken before the import, because the figure at number 5 is gone afterwards.
  const double westEdge = figure(schema::kRegisterTable, 5).minX;

  addSource(schema::kRegisterTable, {{"申请序号", 1},
                                     {"许可证号", "1100000510001"},
                                     {"项目类型", 1010},
                                     {"矿山名称", "新甲矿"},
                                     {"区域坐标", kEast}});
  // Comes without coordinates and takes number 8 after 7 for 新甲矿. Unless the stale figure there is
  // removed, 丁矿 would appear with the figure of a deleted mine.
  addSourceRight(2, "1100000510004", 1010, "丁矿");
  // Has no licence and meets the register's row by the area name 北山. Its table is numbered
  // separately, so the overwritten row goes from 3 to 4.
  addSource(schema::kDelineationTable,
            {{"申请序号", 1}, {"项目类型", 1010}, {"矿区名称", "北山"}, {"区域坐标", kEast}});
  // One Yes for the right and one for the delineated area; 丁矿 is new and raises no question.
  scripted.messages.answers = {ui::MsgAnswer::Yes, ui::MsgAnswer::Yes};
  ASSERT_TRUE(importWithMap()) << scripted.messages.texts().join('\n').toStdString();

  // Overwritten: 7 and 4 carry the figures of the imported coordinates; 5 and 3 none.
  EXPECT_EQ(nameOf(7), "新甲矿");
  const struct {
    QString layer;
    qint32 serial;
    int figures;
  } cases[] = {{schema::kRegisterTable, 5, 0},
               {schema::kRegisterTable, 7, 1},
               {schema::kRegisterTable, 8, 0},
               {schema::kDelineationTable, 3, 0},
               {schema::kDelineationTable, 4, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(maps.rows(c.layer, c.serial), c.figures) << c.layer.toStdString() << ' ' << c.serial;
  // A left edge further east shows that the figure was drawn from the imported kEast coordinates
  // and not merely carried over from kWest.
  EXPECT_GT(figure(schema::kRegisterTable, 7).minX, westEdge);
  EXPECT_GT(figure(schema::kDelineationTable, 4).minX, westEdge);
  EXPECT_EQ(
      maps.library.entity(readValue(maps.mapDb.scalar("select OID from 采矿申请登记")).toLongLong()).bounds().minX,
      figure(schema::kRegisterTable, 7).minX);  // the only figure left in the layer
}

TEST_P(ImportFiguresTest, AFigureThatCannotFollowStopsTheImportAndNothingIsKept) {
  data.conn().execute("delete from 采矿申请登记 where 申请序号=5");
  addCase(schema::kRegisterTable, 5, {{"许可证号", "1100000510001"}, {"矿山名称", "旧甲矿"}}, kWest);
  addSource(schema::kRegisterTable, {{"申请序号", 1},
                                     {"许可证号", "1100000510001"},
                                     {"项目类型", 1010},
                                     {"矿山名称", "新甲矿"},
                                     {"区域坐标", kEast}});
  // The layer's attribute rows can be read but not changed.
  ASSERT_TRUE(maps.mapDb.execute(
      "create trigger keep before delete on 采矿申请登记 begin select raise(abort, '属性表只读'); end"));
  // Yes makes the import replace number 5, whose figure must then leave its layer; the trigger
  // refuses that deletion.
  scripted.messages.answers = {ui::MsgAnswer::Yes};
  EXPECT_FALSE(importWithMap());
  EXPECT_TRUE(scripted.messages.texts().last().startsWith("图形写入图库失败："))
      << scripted.messages.texts().last().toStdString();
  EXPECT_TRUE(scripted.messages.texts().last().endsWith("没有导入任何数据。"));
  // The register and the map must agree after the failure: the old right is back at 5, the count
  // is the 5 and 6 of the start, and the figure is still linked to 5.
  EXPECT_EQ(nameOf(5), "旧甲矿");
  EXPECT_EQ(data.count(schema::kRegisterTable), 2);
  EXPECT_EQ(maps.rows(schema::kRegisterTable, 5), 1);
}

// For googletest the derived fixture is a suite of its own: it does not repeat the tests of
// ImportRunTest, and its own tests would not run on either engine without this line.
INSTANTIATE_TEST_SUITE_P(Engines, ImportFiguresTest, bothEngines(), engineParamName);

}  // namespace

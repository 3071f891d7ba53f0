// The completion of a change: the registered right is archived and rewritten under a new 申请序号 from
// the change row, the change becomes 1020, the price rows and the figure follow the new licence and
// number, and the log gets its line; a refusal or a failure at any step leaves every store as it was.
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/text/TextFile.h"
#include "common/core/ui/MessageService.h"
#include "forms/cases/CaseRecheck.h"
#include "mapengine/UnitOfWork.h"
#include "support/Reads.h"
#include "veltrane/coords/CaseFigures.h"
#include "veltrane/registration/update/ChangeCompletion.h"
#include "veltrane/registration/update/ChangeSubmit.h"

namespace {

using mapengine::FaultPoint;
using mapengine::UnitOfWork;

const QString kChangeCompletionRegister = QStringLiteral("采矿申请登记");
const QString kChangeCompletionArchive = QStringLiteral("项目档案");
const QString kChangeCompletionChange = QStringLiteral("采矿变更登记");
const QString kChangeCompletionOld = QStringLiteral("1100000510001");
const QString kChangeCompletionNew = QStringLiteral("1100000520007");
const QString kChangeCompletionBlock = QStringLiteral(
    "1,4,1,117.3000,39.5400,2,117.3100,39.5400,3,117.3100,39.5300,4,117.3000,39.5300,850,600,1号矿体,1,");
const QString kMovedBlock = QStringLiteral(
    "1,4,1,117.3200,39.5400,2,117.3300,39.5400,3,117.3300,39.5300,4,117.3200,39.5300,850,600,1号矿体,1,");

class ChangeCompletionTest : public ::testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    if (!data.skipReason().isEmpty()) GTEST_SKIP() << data.skipReason().toStdString();
    ASSERT_TRUE(maps.isOpen());
  }
  void TearDown() override { UnitOfWork::setFaultHook({}); }

  // A registered right with its figure in the layer of registered rights.
  void addRight(const QString& table, qint32 serial, const QString& licence, const QString& name) {
    data.insert(table, {{"申请序号", serial},
                        {"项目类型", 1010},
                        {"许可证号", licence},
                        {"项目档案号", "档" + licence},
                        {"矿山名称", name},
                        {"设计规模", "12"},
                        {"备注", "原备注"},
                        {"区域坐标", kChangeCompletionBlock}});
    if (table != kChangeCompletionRegister) return;
    UnitOfWork unit(maps.library);
    ASSERT_TRUE(casecoords::redrawCases(map, unit, {{kChangeCompletionRegister, QString::number(serial)}}).isEmpty());
    ASSERT_TRUE(unit.commit().ok());
  }
  // A pending change of the right, ready to complete.
  void addChange(qint32 serial, const QString& former, const QVariantMap& extra = {}) {
    QVariantMap row{{"申请序号", serial},
                    {"项目类型", 20},
                    {"许可证号", kChangeCompletionNew},
                    {"原许可证号", former},
                    {"项目档案号", "档" + former},
                    {"申请人", "华北矿业公司"},
                    {"矿山名称", "金山金矿"},
                    {"经济类型", 110},
                    {"生产规模", "五万吨"},
                    {"东经起", 117.32},
                    {"东经止", 117.33},
                    {"北纬起", 39.53},
                    {"北纬止", 39.54},
                    {"开采主矿种", 12345},
                    {"区域坐标", kMovedBlock},
                    {"采深上限", 850},
                    {"采深下限", 600},
                    {"矿区面积", 1.0203},
                    {"采矿权使用费", 1.02},
                    {"变更类型", "10010"},
                    {"备注", "张's 矿"},
                    {"有效期起", QDate(2005, 6, 1)}};
    for (auto it = extra.begin(); it != extra.end(); ++it) row.insert(it.key(), it.value());
    data.insert(kChangeCompletionChange, row);
  }
  void addPrice(const QString& licence) { data.insert("采矿权价款", {{"许可证号", licence}, {"期数", 1}}); }

  CompletionOutcome complete(qint32 serial, const QString& newLicence = kChangeCompletionNew, bool confirm = true) {
    ChangeCompletionRun run{
        data.conn(), &map, passing, true, logPath(), ui::askOver(nullptr), [confirm] { return confirm; }};
    return completeChange(run, serial, {"金山金矿", kChangeCompletionOld, newLicence});
  }
  db::Record row(const QString& table, qint32 serial) {
    const db::Recordset rows =
        readRows(data.conn().query(QStringLiteral("select * from %1 where 申请序号=?").arg(table), {serial}));
    return rows.isEmpty() ? db::Record() : rows.at(0);
  }
  QString logPath() { return data.folder().filePath("VOR.LOG"); }
  int logLines() { return int(TextFile::readLines(logPath()).lines.filter("变更申请登记办理完成").size()); }

  // The register, the archive, the changes, the prices and the map library's attribute rows, emptied
  // between the cases of one test.
  void emptyStores() {
    for (const char* table : {"采矿申请登记", "项目档案", "采矿变更登记", "采矿权价款"})
      ASSERT_TRUE(data.conn().execute(QStringLiteral("delete from %1").arg(QString::fromUtf8(table))).ok);
    ASSERT_TRUE(maps.mapDb.execute(QStringLiteral("delete from ") + schema::kRegisterTable).ok);
  }

  // Everything a completion may change, to compare before and after.
  QStringList snapshot() {
    QStringList out;
    for (const QString& table :
         {kChangeCompletionRegister, kChangeCompletionArchive, kChangeCompletionChange, schema::kPriceTable}) {
      QStringList rows;
      for (const db::Record& r : readRows(data.conn().query(QStringLiteral("select * from %1").arg(table)))) {
        QStringList values;
        for (int i = 0; i < r.count(); ++i) values << r.value(i).toString();
        rows << values.join('|');
      }
      rows.sort();
      out << table + ':' + rows.join('\n');
    }
    // Figures drawn again from the register get new ids: the keys are compared.
    for (const db::Record& r : readRows(maps.mapDb.query("select 申请序号 from 采矿申请登记 order by 申请序号")))
      out << "figure " + r.value(0).toString();
    out << QString::number(logLines());
    return out;
  }

  NewRegDatabase data{GetParam()};
  NewRegMap maps{data};
  MapContext& map = maps.context;
  PassingSpatialChecks passing;
  ScriptedMessages::Guard scripted;
};

TEST_P(ChangeCompletionTest, TheRightIsArchivedAndRewrittenUnderANewNumber) {
  addRight(kChangeCompletionRegister, 4, kChangeCompletionOld, "金山金矿");
  addRight(kChangeCompletionRegister, 6, "1100000510002", "银山银矿");
  addChange(1, kChangeCompletionOld);
  addPrice(kChangeCompletionOld);
  addPrice("1100000510002");

  const CompletionOutcome done = complete(1);
  ASSERT_EQ(done.status, CompletionStatus::Completed) << scripted.messages.texts().join('\n').toStdString();

  // The register: the old row gone, the new one under the next number with the change's data.
  EXPECT_EQ(data.count(kChangeCompletionRegister, "申请序号=4"), 0);
  const db::Record rewritten = row(kChangeCompletionRegister, 7);
  ASSERT_EQ(rewritten.count() > 0, true);
  EXPECT_EQ(db::FieldText(rewritten, "许可证号"), kChangeCompletionNew);
  EXPECT_EQ(rewritten.number("项目类型"), 1020);
  EXPECT_EQ(db::FieldText(rewritten, "申请人"), "华北矿业公司");
  EXPECT_EQ(rewritten.number("开采主矿种"), 12345);
  EXPECT_EQ(db::FieldText(rewritten, "区域坐标"), kMovedBlock);
  EXPECT_EQ(db::FieldText(rewritten, "设计规模"), "12");                           // 生产规模 is no number: kept
  EXPECT_EQ(db::FieldText(rewritten, "备注"), "张's 矿");                          // a quote is data, not SQL
  EXPECT_EQ(db::FieldText(rewritten, "项目档案号"), "档" + kChangeCompletionOld);  // not among the rewritten columns
  EXPECT_TRUE(rewritten.isNull("受理日期"));                                       // a Null date stays Null

  // The archive keeps the right as it was, with its end.
  const db::Record archived = row(kChangeCompletionArchive, 4);
  EXPECT_EQ(db::FieldText(archived, "许可证号"), kChangeCompletionOld);
  EXPECT_EQ(archived.date("矿权终止时间"), QDate(2005, 6, 1));
  EXPECT_EQ(row(kChangeCompletionChange, 1).number("项目类型"), 1020);
  EXPECT_EQ(data.count("采矿权价款", "许可证号=?", {kChangeCompletionNew}), 1);
  EXPECT_EQ(data.count("采矿权价款", "许可证号=?", {"1100000510002"}), 1);

  // The figure follows the number; the other right keeps its own.
  EXPECT_EQ(maps.rows(kChangeCompletionRegister, 4), 0);
  EXPECT_EQ(maps.rows(kChangeCompletionRegister, 7), 1);
  EXPECT_EQ(maps.rows(kChangeCompletionRegister, 6), 1);
  EXPECT_EQ(logLines(), 1);
}

TEST_P(ChangeCompletionTest, ASplitRightIsCopiedBackFromTheArchiveWhichKeepsItsRow) {
  // The archive row of the split right shares its number with a live right of another licence.
  addRight(kChangeCompletionRegister, 3, "1100000510009", "铜山铜矿");
  addRight(kChangeCompletionArchive, 3, kChangeCompletionOld, "金山金矿");
  addChange(1, kChangeCompletionOld);

  ASSERT_EQ(complete(1).status, CompletionStatus::Completed) << scripted.messages.texts().join('\n').toStdString();
  EXPECT_EQ(db::FieldText(row(kChangeCompletionRegister, 3), "许可证号"),
            "1100000510009");  // the live right is untouched
  EXPECT_EQ(db::FieldText(row(kChangeCompletionRegister, 4), "许可证号"), kChangeCompletionNew);
  EXPECT_EQ(data.count(kChangeCompletionArchive, "申请序号=3 and 许可证号=?", {kChangeCompletionOld}), 1);
  EXPECT_EQ(row(kChangeCompletionArchive, 3).date("矿权终止时间"), QDate(2005, 6, 1));
  EXPECT_EQ(maps.rows(kChangeCompletionRegister, 3), 1);  // the live right's figure stays
  EXPECT_EQ(maps.rows(kChangeCompletionRegister, 4), 1);
}

TEST_P(ChangeCompletionTest, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    QString licence;     // the change's new number
    QString otherName;   // a mine name of another right
    QVariantMap change;  // values of the change row
    bool confirm;
    CompletionStatus status;
    QString message;
  };
  const Case cases[] = {
      {"type digit only",
       "1100000520001",
       "铜山铜矿",
       {},
       true,
       CompletionStatus::Stopped,
       "该许可证号在系统中已被使用!\n\r请重新配置许可证号!"},
      {"archived number",
       "1100000590008",
       "铜山铜矿",
       {},
       true,
       CompletionStatus::Stopped,
       "该许可证号在系统[项目档案]中已存在!\n\r请重新配置许可证号!"},
      {"mine name taken",
       kChangeCompletionNew,
       "金山金矿",
       {},
       true,
       CompletionStatus::Stopped,
       "矿山《金山金矿》在库内已存在！请修改[矿山名称]后再保存。"},
      {"cancelled", kChangeCompletionNew, "铜山铜矿", {}, false, CompletionStatus::Stopped, ""},
      {"illegal number",
       kChangeCompletionNew,
       "铜山铜矿",
       {{"经济类型", QVariant()}},
       true,
       CompletionStatus::Failed,
       "变更表单中存在非法数据!\n\r[经济类型]栏必须填写数字!"},
      {"illegal kind of change",
       kChangeCompletionNew,
       "铜山铜矿",
       {{"变更类型", QVariant()}},
       true,
       CompletionStatus::Failed,
       "变更表单中存在非法数据!\n\r[变更内容]栏必须填写!"},
      {"no former right",
       kChangeCompletionNew,
       "铜山铜矿",
       {{"原许可证号", "1100000510005"}},
       true,
       CompletionStatus::Refused,
       "[原许可证号]在登记库内不存在!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    emptyStores();
    addRight(kChangeCompletionRegister, 4, kChangeCompletionOld, "金山金矿");
    addRight(kChangeCompletionRegister, 5, "1100000510003", c.otherName);
    addRight(kChangeCompletionArchive, 2, "1100000530008", "旧矿");
    addChange(1, kChangeCompletionOld, c.change);
    scripted.messages.shown.clear();
    const QStringList before = snapshot();
    ChangeCompletionRun run{
        data.conn(), &map, passing, true, logPath(), ui::askOver(nullptr), [&] { return c.confirm; }};
    EXPECT_EQ(completeChange(run, 1, {"金山金矿", kChangeCompletionOld, c.licence}).status, c.status);
    if (!c.message.isEmpty()) {
      ASSERT_FALSE(scripted.messages.texts().isEmpty());
      EXPECT_EQ(scripted.messages.texts().last(), c.message);
    }
    EXPECT_EQ(snapshot(), before);
  }
}

TEST_P(ChangeCompletionTest, WhatAnotherClerkDidSinceTheReadStopsTheCompletion) {
  // What another clerk stores while this one confirms: after the read, before the unit.
  const struct {
    const char* name;
    QStringList statements;
  } cases[] = {
      {"right cancelled",
       {"insert into 项目档案 select * from 采矿申请登记 where 申请序号=4",
        "delete from 采矿申请登记 where 申请序号=4"}},
      {"change completed", {"update 采矿变更登记 set 项目类型=1020 where 申请序号=1"}},
      {"change withdrawn", {"delete from 采矿变更登记 where 申请序号=1"}},
      {"right renumbered", {"update 采矿申请登记 set 许可证号='1100000520009' where 申请序号=4"}},
      {"right retyped", {"update 采矿申请登记 set 项目类型=1040 where 申请序号=4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    emptyStores();
    addRight(kChangeCompletionRegister, 4, kChangeCompletionOld, "金山金矿");
    addChange(1, kChangeCompletionOld);
    scripted.messages.shown.clear();
    QStringList meanwhile;
    const auto otherClerk = [&] {
      for (const QString& statement : c.statements)
        EXPECT_TRUE(data.conn().execute(statement).ok) << statement.toStdString();
      meanwhile = snapshot();
      return true;
    };
    ChangeCompletionRun run{data.conn(), &map, passing, true, logPath(), ui::askOver(nullptr), otherClerk};
    EXPECT_EQ(completeChange(run, 1, {"金山金矿", kChangeCompletionOld, kChangeCompletionNew}).status,
              CompletionStatus::Failed);
    ASSERT_FALSE(scripted.messages.texts().isEmpty());
    EXPECT_EQ(scripted.messages.texts().last(), caserecheck::takenMeanwhileText());
    EXPECT_EQ(snapshot(), meanwhile);
  }
}

TEST_P(ChangeCompletionTest, AFailureInsideTheUnitLeavesEveryStoreAsBefore) {
  for (const FaultPoint point :
       {FaultPoint::AttributeWrite, FaultPoint::BeforeLibraryCommit, FaultPoint::BeforeRegisterCommit}) {
    SCOPED_TRACE(int(point));
    emptyStores();
    addRight(kChangeCompletionRegister, 4, kChangeCompletionOld, "金山金矿");
    addChange(1, kChangeCompletionOld);
    addPrice(kChangeCompletionOld);
    const QStringList before = snapshot();
    UnitOfWork::setFaultHook([point](FaultPoint asked) { return asked == point; });
    EXPECT_EQ(complete(1).status, CompletionStatus::Failed);
    UnitOfWork::setFaultHook({});
    EXPECT_EQ(snapshot(), before);
  }
}

TEST_P(ChangeCompletionTest, ASubmittedChangeRunsToItsCompletion) {
  addRight(kChangeCompletionRegister, 4, kChangeCompletionOld, "金山金矿");
  const QString path = data.folder().filePath("zTempz.txt");
  ASSERT_TRUE(TextFile::writeLines(
                  path, {"[登记项目]", "***采矿变更登记项目内容***", "采矿权人=华北矿业公司", "矿山名称=金山金矿",
                         "原采矿许可证证号=" + kChangeCompletionOld, "经济类型=110", "开采矿种=12345铁矿",
                         "开采深度上限=850", "开采深度下限=600", "矿区范围拐点坐标与标高的总行数= 5",
                         "XY001=1,117.3200,39.5400", "XY002=2,117.3300,39.5400", "XY003=3,117.3300,39.5300",
                         "XY004=4,117.3200,39.5300", "XY005=标高,850,600,1号矿体,1"})
                  .ok());
  const SubmitOutcome read = readChangeFile(data.conn(), path, {"1000", QDate(2005, 6, 1), nullptr});
  ASSERT_EQ(read.status, SubmitStatus::Added);
  // What the clerk adds on the screen before completing: the kinds of change and the new number.
  ASSERT_TRUE(data.conn()
                  .execute("update 采矿变更登记 set 变更类型='00010', 许可证号=?, 东经起=117.32, 东经止=117.33, "
                           "北纬起=39.53, 北纬止=39.54 where 申请序号=?",
                           {kChangeCompletionNew, read.serial})
                  .ok);
  ASSERT_EQ(complete(read.serial).status, CompletionStatus::Completed)
      << scripted.messages.texts().join('\n').toStdString();
  const db::Record rewritten = row(kChangeCompletionRegister, 5);
  EXPECT_EQ(db::FieldText(rewritten, "申请人"), "华北矿业公司");
  EXPECT_EQ(db::FieldText(rewritten, "许可证号"), kChangeCompletionNew);
  EXPECT_GT(rewritten.number("矿区面积"), 0);
  EXPECT_EQ(maps.rows(kChangeCompletionRegister, 5), 1);
  EXPECT_EQ(row(kChangeCompletionChange, read.serial).number("项目类型"), 1020);
}

INSTANTIATE_TEST_SUITE_P(Engines, ChangeCompletionTest, bothEngines(), engineParamName);

}  // namespace

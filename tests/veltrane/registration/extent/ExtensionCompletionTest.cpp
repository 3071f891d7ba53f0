// The completion of an extension: the registered right is archived (its end stamped on that copy) and
// rewritten under a new 申请序号 with the extension's holder, validity and sign-off, keeping its area
// and 项目档案号; the extension becomes 1030, the price rows and the figure follow; a refusal or a
// failure at any step leaves every store as it was.
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/text/TextFile.h"
#include "common/core/ui/MessageService.h"
#include "mapengine/UnitOfWork.h"
#include "support/Reads.h"
#include "veltrane/coords/CaseFigures.h"
#include "veltrane/registration/extent/ExtensionCompletion.h"

namespace {

using mapengine::FaultPoint;
using mapengine::UnitOfWork;

const QString kExtensionCompletionRegister = QStringLiteral("采矿申请登记");
const QString kExtensionCompletionArchive = QStringLiteral("项目档案");
const QString kExtension = QStringLiteral("采矿延续登记");
const QString kOld = QStringLiteral("1100000510001");
const QString kNew = QStringLiteral("1100000530007");
const QString kBlock = QStringLiteral(
    "1,4,1,117.3000,39.5400,2,117.3100,39.5400,3,117.3100,39.5300,4,117.3000,39.5300,850,600,1号矿体,1,");

class ExtensionCompletionTest : public ::testing::TestWithParam<TestEngine> {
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
                        {"申请人", "旧矿业公司"},
                        {"矿区面积", 1.0203},
                        {"开采主矿种", 12345},
                        {"设计利用储量", "100万吨"},
                        {"备注", "原备注"},
                        {"区域坐标", kBlock}});
    if (table != kExtensionCompletionRegister) return;
    UnitOfWork unit(maps.library);
    ASSERT_TRUE(
        casecoords::redrawCases(map, unit, {{kExtensionCompletionRegister, QString::number(serial)}}).isEmpty());
    ASSERT_TRUE(unit.commit().ok());
  }
  // A pending extension of the right, ready to complete.
  void addExtension(qint32 serial, const QString& former, const QVariantMap& extra = {}) {
    QVariantMap row{{"申请序号", serial},
                    {"项目类型", 30},
                    {"许可证号", kNew},
                    {"原许可证号", former},
                    {"项目档案号", "档" + former},
                    {"申请人", "华北矿业公司"},
                    {"矿山名称", "金山金矿"},
                    {"保有储量", "80万吨"},
                    {"受理日期", QDate(2005, 6, 1)},
                    {"有效期限", "5.0"},
                    {"有效期起", QDate(2005, 6, 5)},
                    {"有效期止", QDate(2010, 6, 5)},
                    {"签发时间", QDate(2005, 6, 5)},
                    {"签发", "李"},
                    {"复核", "王"},
                    {"审核", "张"},
                    {"备注", "张's 矿"}};
    for (auto it = extra.begin(); it != extra.end(); ++it) row.insert(it.key(), it.value());
    data.insert(kExtension, row);
  }
  void addPrice(const QString& licence) { data.insert("采矿权价款", {{"许可证号", licence}, {"期数", 1}}); }

  CompletionOutcome complete(qint32 serial, const QString& newLicence = kNew, bool confirm = true,
                             bool upgraded = true) {
    ChangeCompletionRun run{
        data.conn(), &map, passing, upgraded, logPath(), ui::askOver(nullptr), [confirm] { return confirm; }};
    return completeExtension(run, serial, {"金山金矿", kOld, newLicence});
  }
  db::Record row(const QString& table, qint32 serial, const QString& where = "1=1") {
    const db::Recordset rows = readRows(
        data.conn().query(QStringLiteral("select * from %1 where 申请序号=? and %2").arg(table, where), {serial}));
    return rows.isEmpty() ? db::Record() : rows.at(0);
  }
  QString logPath() { return data.folder().filePath("VOR.LOG"); }
  int logLines() { return int(TextFile::readLines(logPath()).lines.filter("延续申请登记办理完成").size()); }

  // Everything a completion may change, to compare before and after.
  QStringList snapshot() {
    QStringList out;
    for (const QString& table :
         {kExtensionCompletionRegister, kExtensionCompletionArchive, kExtension, schema::kPriceTable}) {
      QStringList rows;
      for (const db::Record& r : readRows(data.conn().query(QStringLiteral("select * from %1").arg(table)))) {
        QStringList values;
        for (int i = 0; i < r.count(); ++i) values << r.value(i).toString();
        rows << values.join('|');
      }
      rows.sort();
      out << table + ':' + rows.join('\n');
    }
    for (const db::Record& r : readRows(maps.mapDb.query("select 申请序号 from 采矿申请登记 order by 申请序号")))
      out << "figure " + r.value(0).toString();
    out << QString::number(logLines());
    return out;
  }
  void clearAll() {
    for (const char* table : {"采矿申请登记", "项目档案", "采矿延续登记", "采矿权价款"})
      data.conn().execute(QStringLiteral("delete from %1").arg(QString::fromUtf8(table)));
    maps.mapDb.execute("delete from 采矿申请登记");
  }

  NewRegDatabase data{GetParam()};
  NewRegMap maps{data};
  MapContext& map = maps.context;
  PassingSpatialChecks passing;
  ScriptedMessages::Guard scripted;
};

TEST_P(ExtensionCompletionTest, TheRightIsArchivedAndRewrittenWithTheNewValidity) {
  addRight(kExtensionCompletionRegister, 4, kOld, "金山金矿");
  addRight(kExtensionCompletionRegister, 6, "1100000510002", "银山银矿");
  // An older archive row of the same serial (项目档案 is not unique on 申请序号) stays as it is.
  data.insert(kExtensionCompletionArchive, {{"申请序号", 4}, {"许可证号", "1100000490001"}, {"项目类型", 1010}});
  addExtension(1, kOld);
  addPrice(kOld);
  addPrice("1100000510002");

  const CompletionOutcome done = complete(1);
  ASSERT_EQ(done.status, CompletionStatus::Completed) << scripted.messages.texts().join('\n').toStdString();

  EXPECT_EQ(data.count(kExtensionCompletionRegister, "申请序号=4"), 0);
  const db::Record rewritten = row(kExtensionCompletionRegister, 7);
  ASSERT_GT(rewritten.count(), 0);
  EXPECT_EQ(db::FieldText(rewritten, "许可证号"), kNew);
  EXPECT_EQ(rewritten.number("项目类型"), 1030);
  EXPECT_EQ(db::FieldText(rewritten, "申请人"), "华北矿业公司");
  EXPECT_EQ(db::FieldText(rewritten, "设计利用储量"), "80万吨");
  EXPECT_EQ(rewritten.date("有效期起"), QDate(2005, 6, 5));
  EXPECT_EQ(rewritten.date("有效期止"), QDate(2010, 6, 5));
  EXPECT_EQ(db::FieldText(rewritten, "变更类型"), "00000");
  EXPECT_EQ(db::FieldText(rewritten, "复核"), "王");
  EXPECT_EQ(db::FieldText(rewritten, "备注"), "张's 矿");          // a quote is data, not SQL
  EXPECT_EQ(db::FieldText(rewritten, "项目档案号"), "档" + kOld);  // kept
  EXPECT_DOUBLE_EQ(rewritten.number("矿区面积"), 1.0203);          // the area is kept
  EXPECT_EQ(db::FieldText(rewritten, "区域坐标"), kBlock);
  EXPECT_EQ(rewritten.number("开采主矿种"), 12345);

  // The archive: the right as it was, its end stamped on that copy only.
  const db::Record archived = row(kExtensionCompletionArchive, 4, QStringLiteral("许可证号='%1'").arg(kOld));
  ASSERT_GT(archived.count(), 0);
  EXPECT_EQ(db::FieldText(archived, "申请人"), "旧矿业公司");
  EXPECT_EQ(archived.date("矿权终止时间"), QDate(2005, 6, 5));
  EXPECT_TRUE(row(kExtensionCompletionArchive, 4, "许可证号='1100000490001'").isNull("矿权终止时间"));

  EXPECT_EQ(row(kExtension, 1).number("项目类型"), 1030);
  EXPECT_EQ(data.count("采矿权价款", "许可证号=?", {kNew}), 1);
  EXPECT_EQ(data.count("采矿权价款", "许可证号=?", {"1100000510002"}), 1);
  // The figure follows the new number; the other right keeps its own.
  EXPECT_EQ(maps.rows(kExtensionCompletionRegister, 4), 0);
  EXPECT_EQ(maps.rows(kExtensionCompletionRegister, 7), 1);
  EXPECT_EQ(maps.rows(kExtensionCompletionRegister, 6), 1);
  EXPECT_EQ(logLines(), 1);
}

TEST_P(ExtensionCompletionTest, ANullRemarkKeepsTheRegisteredRemarkAndANotUpgradedDatabaseStampsNothing) {
  addRight(kExtensionCompletionRegister, 4, kOld, "金山金矿");
  addExtension(1, kOld, {{"备注", QVariant()}, {"所在行政区", 110101}});
  ASSERT_EQ(complete(1, kNew, true, false).status, CompletionStatus::Completed);
  const db::Record rewritten = row(kExtensionCompletionRegister, 5);
  EXPECT_EQ(db::FieldText(rewritten, "备注"), "原备注");
  EXPECT_TRUE(rewritten.isNull("所在行政区"));
  EXPECT_TRUE(row(kExtensionCompletionArchive, 4).isNull("矿权终止时间"));
}

TEST_P(ExtensionCompletionTest, RefusalsAndIllegalDataChangeNothing) {
  struct Case {
    const char* name;
    QString licence;
    QString otherName;
    QVariantMap extension;
    bool confirm;
    CompletionStatus status;
    QString message;
  };
  const QString illegal = "延续表单中存在非法数据!";
  const Case cases[] = {
      {"type digit only",
       "1100000550001",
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
       kNew,
       "金山金矿",
       {},
       true,
       CompletionStatus::Stopped,
       "矿山《金山金矿》在库内已存在！请修改[矿山名称]后再保存。"},
      {"cancelled", kNew, "铜山铜矿", {}, false, CompletionStatus::Stopped, ""},
      // The refusal names the box that holds the value, as the screen's checks name it.
      {"no issue date",
       kNew,
       "铜山铜矿",
       {{"签发时间", QVariant()}},
       true,
       CompletionStatus::Failed,
       illegal + "\n\r[签发日期]栏必须填写!"},
      {"no acceptance date",
       kNew,
       "铜山铜矿",
       {{"受理日期", QVariant()}},
       true,
       CompletionStatus::Failed,
       illegal + "\n\r[受理日期]栏必须填写!"},
      {"no validity start",
       kNew,
       "铜山铜矿",
       {{"有效期起", QVariant()}},
       true,
       CompletionStatus::Failed,
       illegal + "\n\r[许可证有效期]栏必须填写!"},
      {"no validity end",
       kNew,
       "铜山铜矿",
       {{"有效期止", QVariant()}},
       true,
       CompletionStatus::Failed,
       illegal + "\n\r[许可证有效期]栏必须填写!"},
      {"only archived",
       kNew,
       "铜山铜矿",
       {{"原许可证号", "1100000530008"}},
       true,
       CompletionStatus::Refused,
       "[原许可证号]在登记库内不存在!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearAll();
    addRight(kExtensionCompletionRegister, 4, kOld, "金山金矿");
    addRight(kExtensionCompletionRegister, 5, "1100000510003", c.otherName);
    addRight(kExtensionCompletionArchive, 2, "1100000530008", "旧矿");
    addExtension(1, kOld, c.extension);
    scripted.messages.shown.clear();
    const QStringList before = snapshot();
    EXPECT_EQ(complete(1, c.licence, c.confirm).status, c.status);
    if (!c.message.isEmpty()) {
      ASSERT_FALSE(scripted.messages.texts().isEmpty());
      EXPECT_EQ(scripted.messages.texts().last(), c.message);
    }
    EXPECT_EQ(snapshot(), before);
  }
}

TEST_P(ExtensionCompletionTest, AFailureAtAnyStepLeavesEveryStoreAsBefore) {
  for (const FaultPoint point :
       {FaultPoint::AttributeWrite, FaultPoint::BeforeLibraryCommit, FaultPoint::BeforeRegisterCommit}) {
    SCOPED_TRACE(int(point));
    clearAll();
    addRight(kExtensionCompletionRegister, 4, kOld, "金山金矿");
    addExtension(1, kOld);
    addPrice(kOld);
    const QStringList before = snapshot();
    UnitOfWork::setFaultHook([point](FaultPoint asked) { return asked == point; });
    EXPECT_EQ(complete(1).status, CompletionStatus::Failed);
    UnitOfWork::setFaultHook({});
    EXPECT_EQ(snapshot(), before);
  }
  // The register refusing the price rows' step inside the rewrite: the archive copy goes with it. (The
  // table is dropped on the file database only; the server keeps its schema for the other tests.)
  if (GetParam() != TestEngine::SQLite) return;
  clearAll();
  addRight(kExtensionCompletionRegister, 4, kOld, "金山金矿");
  addExtension(1, kOld);
  ASSERT_TRUE(data.conn().execute("drop table 采矿权价款").ok);
  scripted.messages.shown.clear();
  EXPECT_EQ(complete(1).status, CompletionStatus::Failed);
  EXPECT_EQ(data.count(kExtensionCompletionArchive, "申请序号=4"), 0);
  EXPECT_EQ(row(kExtensionCompletionRegister, 4).number("项目类型"), 1010);
  EXPECT_EQ(row(kExtension, 1).number("项目类型"), 30);
  ASSERT_FALSE(scripted.messages.texts().isEmpty());
  EXPECT_TRUE(scripted.messages.texts().last().contains("采矿权价款"));
}

INSTANTIATE_TEST_SUITE_P(Engines, ExtensionCompletionTest, bothEngines(), engineParamName);

}  // namespace

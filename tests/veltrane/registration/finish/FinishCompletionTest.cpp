// The completion of a cancellation: the registered right goes into the archive with its end date,
// leaves the register and the map, the application becomes 1090 and the log gets its line; a refusal,
// a cancelled confirmation or a failure at any step of the unit leaves every store as it was, and a
// licence text written as SQL is only a text.
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/helpers/FieldHelpers.h"
#include "common/core/text/TextFile.h"
#include "common/core/ui/MessageService.h"
#include "mapengine/UnitOfWork.h"
#include "support/Reads.h"
#include "veltrane/coords/CaseFigures.h"
#include "veltrane/registration/finish/CancelledLicence.h"
#include "veltrane/registration/finish/FinishCompletion.h"
#include "veltrane/registration/finish/FinishSubmit.h"

namespace {

using mapengine::FaultPoint;
using mapengine::UnitOfWork;

const QString kFinishCompletionRegister = QStringLiteral("采矿申请登记");
const QString kFinishCompletionArchive = QStringLiteral("项目档案");
const QString kFinishCompletionCancel = QStringLiteral("采矿注销登记");
const QString kLicence = QStringLiteral("1100000510001");
const QString kFinishCompletionInjection = QStringLiteral("x' or '1'='1");
const QString kFinishCompletionBlock = QStringLiteral(
    "1,4,1,117.3000,39.5400,2,117.3100,39.5400,3,117.3100,39.5300,4,117.3000,39.5300,850,600,1号矿体,1,");

class FinishCompletionTest : public ::testing::TestWithParam<TestEngine> {
 protected:
  void SetUp() override {
    if (!data.skipReason().isEmpty()) GTEST_SKIP() << data.skipReason().toStdString();
    ASSERT_TRUE(maps.isOpen());
  }
  void TearDown() override { UnitOfWork::setFaultHook({}); }

  // A registered right with its figure in the layer of registered rights.
  void addRight(qint32 serial, const QString& licence, const QVariant& validTo = QVariant()) {
    data.insert(kFinishCompletionRegister, {{"申请序号", serial},
                                            {"项目类型", 1010},
                                            {"许可证号", licence},
                                            {"项目档案号", "档" + licence},
                                            {"矿山名称", "矿" + QString::number(serial)},
                                            {"有效期止", validTo},
                                            {"区域坐标", kFinishCompletionBlock}});
    UnitOfWork unit(maps.library);
    ASSERT_TRUE(casecoords::redrawCases(map, unit, {{kFinishCompletionRegister, QString::number(serial)}}).isEmpty());
    ASSERT_TRUE(unit.commit().ok());
  }
  void addCancellation(qint32 serial, const QString& licence, const QDate& issued = QDate(2008, 5, 1)) {
    data.insert(kFinishCompletionCancel, {{"申请序号", serial},
                                          {"项目类型", 90},
                                          {"原许可证号", licence},
                                          {"许可证号", licence},
                                          {"矿山名称", "金山金矿"},
                                          {"签发时间", issued}});
  }
  CompletionOutcome complete(qint32 serial, bool confirm = true, bool upgraded = true) {
    FinishCompletionRun run{
        data.conn(), &map, upgraded, logPath(), ui::askOver(nullptr), [confirm] { return confirm; }};
    return completeCancellation(run, serial, "金山金矿");
  }
  db::Record row(const QString& table, qint32 serial) {
    const db::Recordset rows =
        readRows(data.conn().query(QStringLiteral("select * from %1 where 申请序号=?").arg(table), {serial}));
    return rows.isEmpty() ? db::Record() : rows.at(0);
  }
  QString logPath() { return data.folder().filePath("VOR.LOG"); }
  int logLines() { return int(TextFile::readLines(logPath()).lines.filter("项目注销办理完成!").size()); }
  void clearAll() {
    for (const QString& table : {kFinishCompletionRegister, kFinishCompletionArchive, kFinishCompletionCancel})
      data.conn().execute("delete from " + table);
    maps.mapDb.execute("delete from 采矿申请登记");
  }

  // Everything a completion may change, to compare before and after.
  QStringList snapshot() {
    QStringList out;
    for (const QString& table : {kFinishCompletionRegister, kFinishCompletionArchive, kFinishCompletionCancel}) {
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

  NewRegDatabase data{GetParam()};
  NewRegMap maps{data};
  MapContext& map = maps.context;
  ScriptedMessages::Guard scripted;
};

TEST_P(FinishCompletionTest, TheRightIsArchivedWithItsEndAndLeavesRegisterAndMap) {
  // The end is the issue date, or the right's own end of validity when that comes first.
  struct Case {
    const char* name;
    QVariant validTo;
    QDate end;
  };
  const Case cases[] = {{"no end of validity", QVariant(), QDate(2008, 5, 1)},
                        {"validity ends later", QDate(2010, 1, 1), QDate(2008, 5, 1)},
                        {"validity ended before", QDate(2007, 3, 1), QDate(2007, 3, 1)},
                        {"same day", QDate(2008, 5, 1), QDate(2008, 5, 1)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearAll();
    addRight(4, kLicence, c.validTo);
    addRight(6, "1100000510002");
    addCancellation(1, kLicence);
    const CompletionOutcome done = complete(1);
    ASSERT_EQ(done.status, CompletionStatus::Completed) << scripted.messages.texts().join('\n').toStdString();
    EXPECT_EQ(data.count(kFinishCompletionRegister, "申请序号=4"), 0);
    EXPECT_EQ(data.count(kFinishCompletionRegister, "申请序号=6"), 1);
    const db::Record archived = row(kFinishCompletionArchive, 4);
    EXPECT_EQ(db::FieldText(archived, "许可证号"), kLicence);
    EXPECT_EQ(archived.date("矿权终止时间"), c.end);
    EXPECT_EQ(row(kFinishCompletionCancel, 1).number("项目类型"), 1090);
    EXPECT_EQ(maps.rows(kFinishCompletionRegister, 4), 0);
    EXPECT_EQ(maps.rows(kFinishCompletionRegister, 6), 1);
  }
  EXPECT_EQ(logLines(), int(std::size(cases)));
  EXPECT_TRUE(TextFile::readLines(logPath()).lines.last().endsWith("【金山金矿】项目注销办理完成!"));
}

TEST_P(FinishCompletionTest, WithoutTheUpgradeTheEndIsNotStamped) {
  addRight(4, kLicence, QDate(2010, 1, 1));
  addCancellation(1, kLicence);
  ASSERT_EQ(complete(1, true, false).status, CompletionStatus::Completed);
  EXPECT_TRUE(row(kFinishCompletionArchive, 4).isNull("矿权终止时间"));
}

TEST_P(FinishCompletionTest, RefusalsAndACancelledConfirmationChangeNothing) {
  struct Case {
    const char* name;
    QString licence;  // the cancellation's 原许可证号
    bool confirm;
    CompletionStatus status;
    QString message;
  };
  const Case cases[] = {
      {"cancelled", kLicence, false, CompletionStatus::Stopped, ""},
      {"not registered", "1100000510009", true, CompletionStatus::Refused, "[原许可证号]在登记库内不存在!"},
      {"pending only", "1100000510003", true, CompletionStatus::Refused, "[原许可证号]在登记库内不存在!"},
      {"licence written as SQL", kFinishCompletionInjection, true, CompletionStatus::Refused,
       "[原许可证号]在登记库内不存在!"},
      {"no licence", "", true, CompletionStatus::Refused, "[原许可证号]在登记库内不存在!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearAll();
    addRight(4, kLicence);
    addRight(5, "1100000510002");
    data.insert(kFinishCompletionRegister, {{"申请序号", 7}, {"项目类型", 10}, {"许可证号", "1100000510003"}});
    addCancellation(1, c.licence);
    scripted.messages.shown.clear();
    const QStringList before = snapshot();
    EXPECT_EQ(complete(1, c.confirm).status, c.status);
    if (!c.message.isEmpty()) {
      EXPECT_EQ(scripted.messages.texts().value(0), c.message);
    }
    EXPECT_EQ(snapshot(), before);
  }
}

TEST_P(FinishCompletionTest, TheLookupTakesTheLicenceAsText) {
  addRight(4, kLicence);
  EXPECT_TRUE(cancelledlicence::find(data.conn(), kLicence).found);
  EXPECT_EQ(cancelledlicence::find(data.conn(), kLicence).serial, 4);
  EXPECT_EQ(cancelledlicence::find(data.conn(), kLicence).archiveNo, "档" + kLicence);
  const RegisteredLicence injected = cancelledlicence::find(data.conn(), kFinishCompletionInjection);
  EXPECT_FALSE(injected.found);
  EXPECT_EQ(injected.serial, -1);
  EXPECT_FALSE(cancelledlicence::find(data.conn(), kLicence + " ").found);  // not trimmed
}

TEST_P(FinishCompletionTest, AFailureInsideTheUnitLeavesEveryStoreAsBefore) {
  for (const FaultPoint point :
       {FaultPoint::AttributeWrite, FaultPoint::BeforeLibraryCommit, FaultPoint::BeforeRegisterCommit}) {
    SCOPED_TRACE(int(point));
    clearAll();
    addRight(4, kLicence);
    addCancellation(1, kLicence);
    const QStringList before = snapshot();
    UnitOfWork::setFaultHook([point](FaultPoint asked) { return asked == point; });
    EXPECT_EQ(complete(1).status, CompletionStatus::Failed);
    UnitOfWork::setFaultHook({});
    EXPECT_EQ(snapshot(), before);
    // A repeat after the failure archives the right once.
    ASSERT_EQ(complete(1).status, CompletionStatus::Completed);
    EXPECT_EQ(data.count(kFinishCompletionArchive, "许可证号=?", {kLicence}), 1);
  }
}

TEST_P(FinishCompletionTest, ASubmittedCancellationRunsToItsCompletion) {
  addRight(4, kLicence);
  const QString path = data.folder().filePath("zTempz.txt");
  ASSERT_TRUE(TextFile::writeLines(
                  path, {"[登记项目]", "***采矿注销登记项目内容***", "采矿权人=华北矿业公司", "矿山名称=金山金矿",
                         "申请注销采矿许可证证号=" + kLicence + "(注销)", "注销原因=资源枯竭"})
                  .ok());
  const SubmitOutcome read = readFinishFile(data.conn(), path, QDate(2008, 4, 1));
  ASSERT_EQ(read.status, SubmitStatus::Added);
  // What the clerk adds on the screen before completing: the issue date.
  ASSERT_TRUE(
      data.conn().execute("update 采矿注销登记 set 签发时间=? where 申请序号=?", {QDate(2008, 5, 1), read.serial}).ok);
  ASSERT_EQ(complete(read.serial).status, CompletionStatus::Completed)
      << scripted.messages.texts().join('\n').toStdString();
  EXPECT_EQ(data.count(kFinishCompletionRegister), 0);
  EXPECT_EQ(row(kFinishCompletionArchive, 4).date("矿权终止时间"), QDate(2008, 5, 1));
  EXPECT_EQ(row(kFinishCompletionCancel, read.serial).number("项目类型"), 1090);
}

INSTANTIATE_TEST_SUITE_P(Engines, FinishCompletionTest, bothEngines(), engineParamName);

}  // namespace

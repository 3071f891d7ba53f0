// The export: which rows each selection takes, the copy rules, the duplicate removal, the refusals
// of bad input, the work file (also after a kill -9 of an export) and the closing messages, on both
// engines.
#include "tests/veltrane/exchange/ExchangeFixture.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/runtime/ProgramFolder.h"
#include "support/ChildTests.h"
#include "support/GisFiles.h"
#include "support/HeldChild.h"
#include "support/Reads.h"
#include "veltrane/exchange/ExportRun.h"
#include "veltrane/exchange/ExportTableCopy.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <functional>

using namespace exchange;

namespace {

const char* const kExportChild = "MRR_EXPORT_CHILD_RUN";

// A display that holds the export once its copy of a table begins, until the export is killed.
class HaltingDisplay : public upgrade::SilentDisplay {
 public:
  void startProgress(qint64) override { holdUntilKilled(); }
};

// The dialog's input for a choice with the text of its box (two texts for the issue dates).
ExportInput input(ExportChoice choice, const QString& text = {}, const QString& last = {}) {
  ExportInput in;
  in.choice = choice;
  switch (choice) {
    case ExportChoice::Authority:
      in.authority = text;
      break;
    case ExportChoice::IssueDates:
      in.firstDate = text;
      in.lastDate = last;
      break;
    case ExportChoice::District:
      in.district = text;
      break;
    case ExportChoice::Licence:
      in.licence = text;
      break;
    default:
      break;
  }
  return in;
}

class ExportRunTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    if (IsSkipped()) return;
    target = out.filePath(QStringLiteral("exp.mdb"));
    // Two registered rights of 110000, one of 120000, a pending application.
    data.addRight(schema::kRegisterTable, 1, "1100000510001", 1010, "甲矿");
    data.addRight(schema::kRegisterTable, 2, "1100000510002", 1010, "乙矿");
    data.addRight(schema::kRegisterTable, 3, "1200000510003", 1010, "丙矿");
    data.addRight(schema::kRegisterTable, 4, "", 10, "丁矿");
    data.conn().execute(QStringLiteral("update 采矿申请登记 set 所在行政区=110101 where 申请序号 in (1,2)"));
    data.conn().execute(QStringLiteral("update 采矿申请登记 set 所在行政区=120102 where 申请序号=3"));
    data.conn().execute(QStringLiteral("update 采矿申请登记 set 签发时间=? where 申请序号=1"),
                        {QDateTime(QDate(2005, 3, 1), QTime())});
    data.conn().execute(QStringLiteral("update 采矿申请登记 set 签发时间=? where 申请序号=2"),
                        {QDateTime(QDate(2006, 3, 1), QTime())});
  }

  bool run(const ExportInput& in) { return ExportRun(data.conn(), drive, display, nullptr).run(in, target); }
  int rows(const QString& table, const QString& condition = {}) { return countIn(target, table, condition); }

  QString target;
};

TEST_P(ExportRunTest, EachSelectionTakesItsRightsAndWholeDatabaseTakesEverything) {
  struct Case {
    ExportInput input;
    int rights;
  };
  const Case cases[] = {
      {input(ExportChoice::Registered), 3},
      {input(ExportChoice::Authority, "110000"), 2},
      {input(ExportChoice::IssueDates, "2005/1/1", "2005/12/31"), 1},
      {input(ExportChoice::District, "1101"), 2},
      {input(ExportChoice::District, "12"), 1},
      {input(ExportChoice::Licence, "1200000510003"), 1},
      {input(ExportChoice::Whole), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.input.choice));
    ASSERT_TRUE(run(c.input));
    EXPECT_EQ(rows(schema::kRegisterTable), c.rights);
    EXPECT_EQ(scripted.messages.texts().last(), "数据库导出完成！");
  }
}

TEST_P(ExportRunTest, RelatedRowsComeOnceAndTypedTextStaysAValue) {
  // A change row tied to right 1 by its archive number and to right 2 by its licence: found twice.
  data.insert(schema::kChangeTable,
              {{"申请序号", 7}, {"项目类型", 1020}, {"项目档案号", "1100000510001"}, {"许可证号", "1100000510002"}});
  data.insert(schema::kChangeTable, {{"申请序号", 8}, {"项目类型", 1020}, {"许可证号", "9900000510009"}});  // unrelated
  ASSERT_TRUE(run(input(ExportChoice::Registered)));
  EXPECT_EQ(rows(schema::kChangeTable), 1);
  ASSERT_TRUE(run(input(ExportChoice::Licence, "x' or '1'='1")));
  EXPECT_EQ(rows(schema::kRegisterTable), 0);
  EXPECT_EQ(rows(schema::kChangeTable), 0);
  EXPECT_EQ(data.count(schema::kRegisterTable), 4);  // the register untouched
}

TEST_P(ExportRunTest, BadInputIsRefusedBeforeAnythingIsWritten) {
  const ExportInput refused[] = {
      input(ExportChoice::District, ""),
      input(ExportChoice::District, "11 or 1=1"),
      input(ExportChoice::IssueDates, "2005/13/1", "2005/12/31"),
      input(ExportChoice::IssueDates, "2005/1/1", ""),
  };
  for (const ExportInput& input : refused) {
    EXPECT_FALSE(run(input));
    EXPECT_FALSE(QFile::exists(target));
  }
  EXPECT_EQ(scripted.messages.texts().count("[所在政区]代码输入错误！"), 2);
  EXPECT_EQ(scripted.messages.texts().count("[签发日期]输入错误！"), 2);
}

TEST_P(ExportRunTest, DeclinedOverwriteKeepsTheOldFileAndNoWorkFileStays) {
  ASSERT_TRUE(run(input(ExportChoice::Whole)));
  scripted.messages.answers = {ui::MsgAnswer::No};
  EXPECT_FALSE(run(input(ExportChoice::Licence, "none")));
  EXPECT_EQ(rows(schema::kRegisterTable), 4);
  EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList{"exp.mdb"});
}

TEST_P(ExportRunTest, OldDatesArriveAsNullAndRadioactiveMineralsAreWarnedOf) {
  data.conn().execute(QStringLiteral("update ") + schema::kRegisterTable +
                          QStringLiteral(" set 签发时间=?, 矿山名称='某铀矿' where 申请序号=3"),
                      {QDateTime(QDate(1000, 6, 1), QTime())});
  data.conn().execute(
      QStringLiteral("update ") + schema::kRegisterTable + QStringLiteral(" set 受理日期=? where 申请序号=2"),
      {QDateTime(QDate(1001, 6, 1), QTime())});
  ASSERT_TRUE(run(input(ExportChoice::Registered)));
  EXPECT_EQ(rows(schema::kRegisterTable, "签发时间 is null"), 1);
  EXPECT_EQ(rows(schema::kRegisterTable, "受理日期 is not null"), 1);
  EXPECT_TRUE(scripted.messages.texts().contains("导出的数据库中有放射性矿产数据，请注意保密！"));
}

TEST_P(ExportRunTest, ATableThatCannotBeCopiedRefusesTheExportAndKeepsThePreviousOne) {
  ASSERT_TRUE(run(input(ExportChoice::Registered)));
  const QByteArray previous = test::fileBytes(target);
  // First the export database's template lacks 项目处罚; then also the register's 采矿权缴费 cannot
  // be read (its columns gone, so the select of the rights' payments fails).
  const struct {
    std::function<void()> damage;
    QStringList failed;
  } cases[] = {
      {[&] {
         db::Connection templateFile;
         ASSERT_TRUE(templateFile.openFile(program.filePath(QStringLiteral("采矿权.SYS"))));
         ASSERT_TRUE(templateFile.execute(QStringLiteral("drop table ") + schema::kPenaltyTable));
       },
       {schema::kPenaltyTable}},
      {[&] {
         ASSERT_TRUE(data.conn().execute(QStringLiteral("drop table ") + schema::kUseFeeTable));
         ASSERT_TRUE(data.conn().execute(QStringLiteral("create table ") + schema::kUseFeeTable +
                                         QStringLiteral(" (其他 integer)")));
       },
       {schema::kUseFeeTable, schema::kPenaltyTable}},
  };
  for (const auto& c : cases) {
    c.damage();
    scripted.messages.shown.clear();
    EXPECT_FALSE(run(input(ExportChoice::Registered)));
    ASSERT_FALSE(scripted.messages.texts().isEmpty());
    const QString told = scripted.messages.texts().last();
    EXPECT_TRUE(told.startsWith(QStringLiteral("数据库导出未完成，以下数据表导出出错："))) << told.toStdString();
    for (const QString& table : c.failed) EXPECT_TRUE(told.contains(table)) << told.toStdString();
    EXPECT_FALSE(scripted.messages.texts().contains(QStringLiteral("数据库导出完成！")));
    EXPECT_EQ(test::fileBytes(target), previous);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"exp.mdb"});
  }
}

TEST_P(ExportRunTest, ARowTheExportDatabaseRefusesIsNamedAndTheOthersArrive) {
  {
    db::Connection templateFile;
    ASSERT_TRUE(templateFile.openFile(program.filePath(QStringLiteral("采矿权.SYS"))));
    ASSERT_TRUE(templateFile.execute(QStringLiteral("create unique index one_name on ") + schema::kRegisterTable +
                                     QStringLiteral("(矿山名称)")));
  }
  data.addRight(schema::kRegisterTable, 5, "1100000510005", 1010, "甲矿");
  ASSERT_TRUE(run(input(ExportChoice::Whole)));
  EXPECT_EQ(rows(schema::kRegisterTable), 4);
  EXPECT_EQ(rows(schema::kRegisterTable, "申请序号 = 5"), 0);
  const QStringList refusals =
      scripted.messages.texts().filter(QStringLiteral("【】导出时数据记录错误！。申请序号= 5\r\n"));
  EXPECT_EQ(refusals.size(), 1);
  EXPECT_EQ(scripted.messages.texts().last(), "数据库导出完成！");
}

TEST_P(ExportRunTest, ANameTheSystemCannotWriteIsAFailureAndLeavesNothing) {
  target = out.filePath(QString(256, u'长') + QStringLiteral(".mdb"));  // far over the 255 bytes of a name
  EXPECT_FALSE(run(input(ExportChoice::Whole)));
  ASSERT_FALSE(scripted.messages.texts().isEmpty());
  EXPECT_EQ(scripted.messages.texts().last(), QStringLiteral("无法写入导出文件: ") + target);
  EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// An export in a child process (engine|folder|schema of the register, program folder, target), held
// in its copy until the parent kills it; with a sixth field "again", exports one after another until
// killed at any point (the measurement of kills at random moments).
TEST(ExportChildRun, ExportsUntilKilled) {
  const QStringList args = childValue(kExportChild).split('|');
  if (args.size() < 5) GTEST_SKIP() << "run by the work-file test only";
  ProgramFolder::setPath(args[3]);
  db::Connection main;
  ASSERT_TRUE(openRegisterOf(args[0], args[1], args[2], main));
  ScriptedMessages::Guard messages;
  FakeFloppyDrive drive;
  if (args.value(5) == u"again") {
    upgrade::SilentDisplay display;
    for (;;) ASSERT_TRUE(ExportRun(main, drive, display, nullptr).run(input(ExportChoice::Whole), args[4]));
  }
  HaltingDisplay display;
  ExportRun(main, drive, display, nullptr).run(input(ExportChoice::Whole), args[4]);
  FAIL() << "the export was to be killed in its copy";
}

TEST_P(ExportRunTest, AKilledExportsWorkFileAndLockGoWithTheNextExport) {
  HeldChild killed("ExportChildRun.ExportsUntilKilled", kExportChild,
                   data.joinText() + u'|' + program.path() + u'|' + out.filePath(QStringLiteral("killed.mdb")));
  ASSERT_TRUE(killed.held()) << killed.output().toStdString();
  const QString work = QStringLiteral("TEMP0001CK.%1.MDB").arg(killed.pid());
  killed.kill();
  EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{work, work + ".lock"}));
  ASSERT_TRUE(run(input(ExportChoice::Whole)));
  EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"exp.mdb"});
}

INSTANTIATE_TEST_SUITE_P(Engines, ExportRunTest, bothEngines(), engineParamName);

// The duplicate removal compares key tuples: keys that only join to the same text stay apart, and a
// run of rows with empty keys keeps its first row.
TEST(ExportDuplicates, KeyTuplesDecideAndTheFirstOfEachRunStays) {
  QTemporaryDir dir;
  TempProgramFolder program;
  ASSERT_TRUE(program.copyStaged(QStringLiteral("采矿权.SYS")));
  db::Connection file;
  ASSERT_TRUE(file.openFile(program.filePath(QStringLiteral("采矿权.SYS"))));
  const QString fees = schema::kUseFeeTable;  // keyed by 许可证号, 项目档案号, 缴费年度
  const auto add = [&](const QVariant& licence, const QVariant& archive, const QVariant& year) {
    ASSERT_TRUE(file.insertRow(fees, {"许可证号", "项目档案号", "缴费年度"}, {licence, archive, year}));
  };
  add("1", "23", "x");  // "1"+"23"+"x"
  add("12", "3", "x");  // "12"+"3"+"x": the same joined text, another tuple
  add("5", "a", "b");
  add("5", "a", "b");  // a repeat
  add(QVariant(), QVariant(), QVariant());
  add(QVariant(), QVariant(), QVariant());  // empty keys: the first stays
  upgrade::SilentDisplay display;
  ExportTableCopy copy(file, file, display, nullptr);
  ASSERT_TRUE(copy.removeDuplicates(fees));
  EXPECT_EQ(readValue(file.scalar("select count(*) from 采矿权缴费")).toInt(), 4);
  EXPECT_TRUE(ExportTableCopy::duplicateKeys(schema::kParameterTable).isEmpty());
}

}  // namespace

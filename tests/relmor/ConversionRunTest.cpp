// Whole runs: a conversion of an older database file, the same file as source and target, a run
// with a failure that leaves source and target untouched, the import of region codes, a target that
// cannot be replaced.
#include "RelmorFixture.h"
#include "relmor/run/ConversionRun.h"
#include "resources/tools/jet/JetFileWriter.h"
#include "support/Reads.h"

#include <gtest/gtest.h>
#include <QDir>

using namespace relmor;

namespace {

const QStringList kOldMining{
    "create table 采矿申请登记 (申请序号 integer, 许可证号 varchar(13), 项目档案号 varchar(13), 项目类型 integer, "
    "申请人 varchar(60), 经济类型 varchar(20), 有效期起 date_text, 有效期止 date_text, 区域坐标 TEXT, 设计规模 float)",
    "create table 采矿变更登记 (申请序号 integer, 许可证号 varchar(13), 原许可证号 varchar(13), 生产规模 varchar(20))",
    "create table 项目档案 (申请序号 integer, 许可证号 varchar(13), 项目档案号 varchar(13), 有效期起 date_text, "
    "有效期止 date_text)",
    "create table 行政区代码 (代码 varchar(6), 名称 varchar(50))",
    "insert into 采矿申请登记 values (1, 'C001', 'A001', 1050, '新矿业公司', '私营', '2001/02/03', '2011/02/03', "
    "'1,2;3,4', 10)",
    "insert into 采矿申请登记 values (2, 'C000', 'A000', 1010, '老矿业公司', '国有', '1995/01/01', '2005/01/01', null, "
    "8)",
    "insert into 采矿变更登记 values (1, 'C001', 'C000', '12.5')",
    "insert into 项目档案 values (1, 'C900', 'A900', '1990/01/01', '1995/01/01')",
    "insert into 行政区代码 values ('999901', '甲县')"};

// A program folder with the mining template and a source file made from statements.
struct Folder {
  // The checks are EXPECT because ASSERT needs a function returning void, which a constructor is
  // not; after a failed check the test still runs on.
  explicit Folder(const QStringList& sourceStatements) {
    EXPECT_TRUE(folder.copyStaged("采矿权.SYS"));
    EXPECT_TRUE(makeDatabaseFile(source, sourceStatements));
  }
  // Must stay the first member: the initialisers of source and target call it, and members are
  // initialised in the order of declaration.
  TempProgramFolder folder;
  QString source = folder.filePath("old.MDB");
  // Only a path: no file exists here until a test makes one or a conversion writes it.
  QString target = folder.filePath("target.MDB");
};

// What a run leaves for the checks. The message guard lives as long as this object, so a test can
// read the texts after the conversion is over.
struct Run {
  RecordingDisplay display;
  ScriptedMessages::Guard messages;
  RunOutcome outcome{};
  int failures = 0;
};

// Runs the two steps in their order: Check_Input fills the detection, which Convert_DB then needs.
// A refused input is recorded as a test failure, but the conversion is still tried.
std::unique_ptr<Run> convert(const TempProgramFolder& folder, const QString& source, const QString& target,
                             bool importOnly = false) {
  // Made before Check_Input so that its message guard is already in place for any question asked
  // from here on.
  auto run = std::make_unique<Run>();
  Detection detection;
  // Convert_DB gets these copies as Check_Input leaves them; the caller's paths stay as they were
  // for the later comparisons.
  QString s = source;
  QString t = target;
  EXPECT_TRUE(Check_Input(nullptr, s, t, {}, detection));
  ConversionRun conversion(nullptr, run->display);
  run->outcome = conversion.Convert_DB({s, t, {}, importOnly, true}, detection);
  run->failures = conversion.failures();
  // The conversion object is still alive here, so the work file must be gone when Convert_DB
  // returns, not merely when the object is destroyed. This holds for failed runs too.
  EXPECT_EQ(QDir(folder.path()).entryList({"KYQRELMOR*"}), QStringList{});  // no work file left behind
  return run;
}

TEST(ConversionRun, OlderDatabaseFileBecomesTheCurrentStructure) {
  Folder f(kOldMining);
  // The whole file is compared byte for byte afterwards, so even a write that changes no row would
  // show.
  const QByteArray sourceBefore = fileBytes(f.source);
  const auto run = convert(f.folder, f.source, f.target);
  EXPECT_EQ(run->outcome, RunOutcome::Converted);
  EXPECT_EQ(run->display.statuses.last(), "转换成功!");
  EXPECT_EQ(fileBytes(f.source), sourceBefore);

  db::Connection t;
  ASSERT_TRUE(t.openFile(f.target));
  EXPECT_EQ(readValue(t.scalar("select 版本号 from 数据库参数")).toString(), "CK3.5");
  EXPECT_EQ(readValue(t.scalar("select 经济类型 from 采矿申请登记 where 许可证号='C001'")).toInt(), 172);
  EXPECT_EQ(readValue(t.scalar("select 项目类型 from 采矿申请登记 where 许可证号='C001'")).toInt(), 1020);
  // The 12.5 comes from the change row's 生产规模, not from the registration's own 10.
  EXPECT_NEAR(readValue(t.scalar("select 设计规模 from 采矿申请登记 where 许可证号='C001'")).toDouble(), 12.5, 1e-9);
  EXPECT_EQ(readValue(t.scalar("select count(*) from 采矿申请登记 where 许可证号='C000'")).toInt(), 0);  // archived
  // No later state of C900 exists, so its own validity end closes it.
  EXPECT_EQ(readValue(t.scalar("select 矿权终止时间 from 项目档案 where 许可证号='C900'")).toString(), "1995/01/01");
  // The source has no transfer table. The row arises because the applicant differs between C000
  // and C001, and it names the earlier one. The query has no condition, so it relies on this being
  // the only transfer.
  EXPECT_EQ(readValue(t.scalar("select 转让申请人 from 采矿转让登记")).toString(), "老矿业公司");
  EXPECT_EQ(readValue(t.scalar("select count(*) from 行政区代码")).toInt(), 1);
}

// The older register of kOldMining as a genuine Jet 4 file, with a memo, a time of day and two old
// dates: one of the year 1000 (made Null with its message) and one of 1001 (kept).
void writeOldMiningJet(const QString& path) {
  using T = JetFileWriter::Type;
  // Rows carry no table name: they belong to the table begun last, with their values in the order
  // of its columns. A table's rows must therefore follow its beginTable at once, and finish comes
  // after them all.
  JetFileWriter w(path);
  ASSERT_TRUE(w.beginTable("采矿申请登记", {{"申请序号", T::Long},
                                            {"许可证号", T::Text, 13},
                                            {"项目档案号", T::Text, 13},
                                            {"项目类型", T::Integer},
                                            {"申请人", T::Text, 60},
                                            {"经济类型", T::Text, 20},
                                            {"有效期起", T::DateTime},
                                            {"有效期止", T::DateTime},
                                            {"区域坐标", T::Memo},
                                            {"设计规模", T::Single},
                                            {"签发时间", T::DateTime}}));
  // Given in UTC so that the time does not depend on the zone of the machine; the target must show
  // it as 09:30:00.
  const QDateTime approved(QDate(2001, 1, 20), QTime(9, 30), Qt::UTC);
  ASSERT_TRUE(w.addRow({1, "C001", "A001", 1050, "新矿业公司", "私营", QDate(2001, 2, 3), QDate(2011, 2, 3),
                        "东经113°,北纬28°;1,2;3,4", 10, approved}));
  // The year 1000 date sits in the second row on purpose, since the expected message names record
  // 2. The empty value is the Null memo.
  ASSERT_TRUE(w.addRow(
      {2, "C000", "A000", 1010, "老矿业公司", "国有", QDate(1995, 1, 1), QDate(2005, 1, 1), {}, 8, QDate(1000, 5, 6)}));
  ASSERT_TRUE(w.beginTable(
      "采矿变更登记",
      {{"申请序号", T::Long}, {"许可证号", T::Text, 13}, {"原许可证号", T::Text, 13}, {"生产规模", T::Text, 20}}));
  ASSERT_TRUE(w.addRow({1, "C001", "C000", "12.5"}));
  ASSERT_TRUE(w.beginTable("项目档案", {{"申请序号", T::Long},
                                        {"许可证号", T::Text, 13},
                                        {"项目档案号", T::Text, 13},
                                        {"有效期起", T::DateTime},
                                        {"有效期止", T::DateTime}}));
  ASSERT_TRUE(w.addRow({1, "C900", "A900", QDate(1001, 1, 1), QDate(1995, 1, 1)}));
  ASSERT_TRUE(w.beginTable("行政区代码", {{"代码", T::Text, 6}, {"名称", T::Text, 50}}));
  ASSERT_TRUE(w.addRow({"999901", "甲县"}));
  ASSERT_TRUE(w.finish()) << w.errorText().toStdString();
}

TEST(ConversionRun, GenuineJetRegisterBecomesTheCurrentStructure) {
  Folder f({});
  // The old.MDB that Folder makes plays no part here; the Jet file beside it is the source.
  const QString source = f.folder.filePath("jet4.mdb");
  writeOldMiningJet(source);
  const QByteArray sourceBefore = fileBytes(source);
  const auto run = convert(f.folder, source, f.target);
  EXPECT_EQ(run->outcome, RunOutcome::Converted);
  EXPECT_EQ(run->display.statuses.last(), "转换成功!");
  EXPECT_EQ(fileBytes(source), sourceBefore);
  ASSERT_FALSE(run->messages.messages.texts().isEmpty());  // the kind's question, then the bad date
  EXPECT_EQ(run->messages.messages.texts().last(), "[采矿申请登记]表第2条记录字段[签发时间]日期型数据:1000/5/6错误...");

  db::Connection t;
  ASSERT_TRUE(t.openFile(f.target));
  EXPECT_EQ(readValue(t.scalar("select 版本号 from 数据库参数")).toString(), "CK3.5");
  const auto c001 = [&](const QString& column) {
    return readValue(t.scalar("select " + column + " from 采矿申请登记 where 许可证号='C001'"));
  };
  EXPECT_EQ(c001("申请人").toString(), "新矿业公司");
  EXPECT_EQ(c001("经济类型").toInt(), 172);
  EXPECT_EQ(c001("项目类型").toInt(), 1020);
  EXPECT_NEAR(c001("设计规模").toDouble(), 12.5, 1e-9);
  EXPECT_EQ(c001("区域坐标").toString(), "东经113°,北纬28°;1,2;3,4");
  // A date stored without a time of day becomes a plain date text, while 签发时间 below keeps its
  // time.
  EXPECT_EQ(c001("有效期起").toString(), "2001/02/03");
  EXPECT_EQ(c001("签发时间").toString(), "2001/01/20 09:30:00");
  EXPECT_EQ(readValue(t.scalar("select count(*) from 采矿申请登记 where 许可证号='C000'")).toInt(), 0);  // archived
  // The refused date belonged to C000, so its Null is looked for in the archive, where that
  // registration has moved.
  EXPECT_TRUE(readValue(t.scalar("select 签发时间 from 项目档案 where 许可证号='C000'")).isNull());
  EXPECT_EQ(readValue(t.scalar("select 有效期起 from 项目档案 where 许可证号='C900'")).toString(), "1001/01/01");
  EXPECT_EQ(readValue(t.scalar("select 转让申请人 from 采矿转让登记")).toString(), "老矿业公司");
  EXPECT_EQ(readValue(t.scalar("select 名称 from 行政区代码")).toString(), "甲县");
}

// The source's bytes are not compared here, since the result takes its place.
TEST(ConversionRun, SourceMayBeTheTarget) {
  Folder f(kOldMining);
  const auto run = convert(f.folder, f.source, f.source);
  EXPECT_EQ(run->outcome, RunOutcome::Converted);
  db::Connection t;
  ASSERT_TRUE(t.openFile(f.source));
  // kOldMining does not create this table, so finding it shows that the file now has the new
  // structure.
  EXPECT_TRUE(t.tableExists("采矿注销登记"));
  EXPECT_EQ(readValue(t.scalar("select 经济类型 from 采矿申请登记 where 许可证号='C001'")).toInt(), 172);
}

TEST(ConversionRun, FailureLeavesSourceAndTargetAsTheyWere) {
  // The extra row repeats 申请序号 1. The old table declares no key and accepts it; the conversion
  // does not.
  Folder f(kOldMining + QStringList{"insert into 采矿申请登记 (申请序号, 许可证号) values (1, 'DUPLICATE')"});
  ASSERT_TRUE(makeDatabaseFile(f.target, {"create table 旧目标 (a integer)"}));
  // The second pass converts the file onto itself and relies on the first having left the source
  // unchanged. There both byte comparisons look at the same file.
  for (const QString& to : {f.target, f.source}) {
    const QByteArray sourceBefore = fileBytes(f.source);
    const QByteArray targetBefore = fileBytes(to);
    const auto run = convert(f.folder, f.source, to);
    EXPECT_EQ(run->outcome, RunOutcome::Failed);
    EXPECT_EQ(run->failures, 1);
    EXPECT_FALSE(run->display.statuses.contains("转换成功!"));
    EXPECT_EQ(run->display.statuses.last(), ConversionRun::failureText(1, false));
    EXPECT_TRUE(run->messages.messages.texts().contains("数据库与矿业权数据库格式不符..."));
    EXPECT_EQ(fileBytes(f.source), sourceBefore);
    EXPECT_EQ(fileBytes(to), targetBefore);
  }
}

TEST(ConversionRun, ImportOnlyReplacesTheTargetWithTheTemplateAndTheSourceCodes) {
  Folder f(kOldMining);
  ASSERT_TRUE(makeDatabaseFile(f.target, {"create table 旧目标 (a integer)"}));
  const auto run = convert(f.folder, f.source, f.target, true);
  EXPECT_EQ(run->outcome, RunOutcome::Imported);
  // The list is compared whole: an import shows these two statuses and none of a conversion's.
  EXPECT_EQ(run->display.statuses, (QStringList{"正在导入[行政区代码]...", "导入成功!"}));
  db::Connection t;
  ASSERT_TRUE(t.openFile(f.target));
  EXPECT_FALSE(t.tableExists("旧目标"));
  EXPECT_EQ(readValue(t.scalar("select 名称 from 行政区代码")).toString(), "甲县");
  // The source holds two registrations; none may come over, as only the region codes are imported.
  EXPECT_EQ(readValue(t.scalar("select count(*) from 采矿申请登记")).toInt(), 0);
}

TEST(ConversionRun, ImportFromASourceWithoutCodesKeepsTheTarget) {
  // There is no 行政区代码 table to import from, and the target must survive that.
  Folder f({"create table 采矿申请登记 (申请序号 integer)"});
  ASSERT_TRUE(makeDatabaseFile(f.target, {"create table 旧目标 (a integer)"}));
  const QByteArray before = fileBytes(f.target);
  const auto run = convert(f.folder, f.source, f.target, true);
  EXPECT_EQ(run->outcome, RunOutcome::Failed);
  EXPECT_FALSE(run->display.statuses.contains("导入成功!"));
  EXPECT_EQ(fileBytes(f.target), before);
}

TEST(ConversionRun, TargetThatCannotBeReplacedIsLeftAndSaysSo) {
  Folder f(kOldMining);
  // The subfolder keeps the folder from being empty, so a plain removal of the target cannot
  // succeed.
  ASSERT_TRUE(QDir(f.folder.path()).mkpath("target.MDB/inside"));  // a folder in the target's place
  const auto run = convert(f.folder, f.source, f.target);
  // Kept apart from Failed: here it is the last step, putting the result in the target's place,
  // that does not succeed.
  EXPECT_EQ(run->outcome, RunOutcome::NotReplaced);
  EXPECT_FALSE(run->display.statuses.contains("转换成功!"));
  EXPECT_TRUE(QFileInfo(f.target).isDir());
  ASSERT_FALSE(run->messages.messages.texts().isEmpty());
  EXPECT_TRUE(run->messages.messages.texts().last().startsWith("无法替换目标数据库"));
}

}  // namespace

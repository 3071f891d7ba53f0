// The table-by-table copy: names and type classes, old dates, the economic-type recoding, refused
// rows, missing tables and the region codes.
#include "RelmorFixture.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/upgrade/StructureCopy.h"
#include "support/Reads.h"

#include <gtest/gtest.h>

namespace {

// The column types are chosen so that some differ in class from the template's: 有效期止 and 矿区面积 hold
// text here and 电话 a number, and those values must stay Null after the copy.
const QString kOldRegister = QStringLiteral(
    "create table 采矿申请登记 (申请序号 integer, 许可证号 varchar(13), 经济类型 varchar(20), 有效期起 date_text, "
    "有效期止 varchar(20), 电话 integer, 矿区面积 varchar(20), 旧备注 varchar(10))");

QVariant workValue(db::Connection& work, const QString& sql) {
  return readValue(work.scalar(sql));
}

// One pass over five source rows covers all the field rules. The fourth row repeats 申请序号 1 and is
// refused as a whole, which leaves four rows and keeps the values of the first row 1.
TEST(StructureCopy, FieldRulesFollowNamesClassesDatesAndRecoding) {
  RunFixture f({kOldRegister,
                "insert into 采矿申请登记 values (1, 'C1', '1', '1000/05/01', '2001/01/01', 123, '1.5', 'x')",
                "insert into 采矿申请登记 values (2, 'C2', '港澳台投资(合资)', '1001/05/01', null, null, null, null)",
                "insert into 采矿申请登记 values (3, 'C3', '40000', null, null, null, null, null)",
                "insert into 采矿申请登记 values (1, 'DUP', '2', null, null, null, null, null)",
                "insert into 采矿申请登记 values (5, 'C5', null, null, null, null, null, null)"});
  upgrade::StructureCopy(f.context()).copyTables({schema::kRegisterTable});

  db::Connection& w = f.work();
  struct Case {
    const char* sql;
    QVariant expected;
  };
  // Both old spellings of the economic type are recoded: the digit '1' gives 110 and the text
  // '港澳台投资(合资)' gives 210. '40000' is above 32767, so the field stays unset, but its row is still
  // copied.
  const Case cases[] = {
      {"select count(*) from 采矿申请登记", 4},  // the duplicate 申请序号 is refused
      {"select 经济类型 from 采矿申请登记 where 申请序号=1", 110},
      {"select 经济类型 from 采矿申请登记 where 申请序号=2", 210},
      {"select 经济类型 is null from 采矿申请登记 where 申请序号=3", 1},  // beyond 16 bits: left unset
      {"select 经济类型 from 采矿申请登记 where 申请序号=5", 110},        // Null reads as ""
      {"select 有效期起 is null from 采矿申请登记 where 申请序号=1", 1},  // year 1000: Null
      {"select 有效期起 from 采矿申请登记 where 申请序号=2", "1001/05/01"},
      {"select 有效期止 is null from 采矿申请登记 where 申请序号=1", 1},  // text into a date: not copied
      {"select 电话 is null from 采矿申请登记 where 申请序号=1", 1},      // number into text: not copied
      {"select 矿区面积 is null from 采矿申请登记 where 申请序号=1", 1},  // text into a number: not copied
      {"select 许可证号 from 采矿申请登记 where 申请序号=5", "C5"},
  };
  // Both sides are compared as strings, so the integer type a column or an "is null" expression
  // comes back with does not matter.
  for (const Case& c : cases) EXPECT_EQ(workValue(w, c.sql).toString(), c.expected.toString()) << c.sql;

  const QStringList texts = f.messages().texts();
  // The date in the message has no leading zeros and no time, because the value is at midnight.
  // Row 2, dated 1001/05/01, raises no such message.
  EXPECT_EQ(texts.count(QStringLiteral("[采矿申请登记]表第1条记录字段[有效期起]日期型数据:1000/5/1错误...")), 1);
  EXPECT_EQ(texts.count(QStringLiteral("数据库与矿业权数据库格式不符...")), 2);  // recoding overflow, refused row
  // The date message is shown but not counted; only the two format errors add to the count.
  EXPECT_EQ(f.context().errors.count(), 2);
  EXPECT_EQ(f.display.statuses, QStringList{QStringLiteral("正在转换[采矿申请登记]...")});
  // Progress is sized by the source's row count and steps for refused rows too: five rows, five
  // steps, although only four arrive.
  EXPECT_EQ(f.display.progressStarts, QList<qint64>{5});
  EXPECT_EQ(f.display.steps, 5);
}

// Only 经济类型 is recoded, here 3 to 172. 受让人经济类型 keeps its 1, which the recoding would have turned
// into 110.
TEST(StructureCopy, TransfereeEconomicTypeIsCopiedNotRecoded) {
  RunFixture f({"create table 采矿转让登记 (申请序号 integer, 经济类型 integer, 受让人经济类型 integer)",
                "insert into 采矿转让登记 values (1, 3, 1)"});
  upgrade::StructureCopy(f.context()).copyTables({schema::kTransferTable});
  EXPECT_EQ(readValue(f.work().scalar("select 经济类型 from 采矿转让登记")).toInt(), 172);
  EXPECT_EQ(readValue(f.work().scalar("select 受让人经济类型 from 采矿转让登记")).toInt(), 1);
}

TEST(StructureCopy, MissingTableIsReportedAndEmptyTableShowsNoProgress) {
  RunFixture f({"create table 旧统计表 (a integer)", "create table 采矿注销登记 (申请序号 integer)"});
  // 旧统计表 does exist in the source; it is the work copy of the template that lacks it. The copy
  // reports that and goes on to the next table.
  upgrade::StructureCopy(f.context()).copyTables({QStringLiteral("旧统计表"), schema::kCancellationTable});
  ASSERT_EQ(f.messages().shown.size(), 1);
  EXPECT_EQ(f.messages().shown[0].text, QStringLiteral("数据库中表 [旧统计表] 不存在..."));
  EXPECT_EQ(f.messages().shown[0].title, QStringLiteral("提示"));
  // The table without a counterpart gets no status line. The empty one gets its status, but a
  // progress bar is not started for zero rows.
  EXPECT_EQ(f.display.statuses, QStringList{QStringLiteral("正在转换[采矿注销登记]...")});
  EXPECT_TRUE(f.display.progressStarts.isEmpty());
  EXPECT_EQ(f.context().errors.count(), 0);
}

TEST(StructureCopy, RegionCodesAreReplacedOnlyWhenKept) {
  const QStringList source{"create table 行政区代码 (代码 varchar(6), 名称 varchar(50), 旧列 integer)",
                           "insert into 行政区代码 values ('999901', '甲县', 1)",
                           "insert into 行政区代码 values ('999902', '乙县', 2)"};
  for (const bool keep : {true, false}) {
    // Each pass builds a fresh fixture, so the rows replaced in the first pass cannot affect the
    // second.
    RunFixture f(source);
    // Counted before the copy, since this is the number that must still be there when the codes
    // are not kept. When they are kept, exactly 2 rows remain: the template's rows are replaced,
    // not added to.
    const qint64 templateRows = readValue(f.work().scalar("select count(*) from 行政区代码")).toLongLong();
    f.context().keepRegionCodes = keep;
    upgrade::StructureCopy(f.context()).copyTables({QStringLiteral("行政区代码")});
    EXPECT_EQ(readValue(f.work().scalar("select count(*) from 行政区代码")).toLongLong(), keep ? 2 : templateRows);
    EXPECT_EQ(f.display.statuses.isEmpty(), !keep);
  }
}

TEST(StructureCopy, ImportTakesNameAndClassOnly) {
  RunFixture f({"create table 行政区代码 (代码 varchar(6), 名称 date_text)",
                "insert into 行政区代码 values ('999901', '2001/01/01')"});
  upgrade::StructureCopy(f.context()).importRegionCodes();
  // The template's own rows are gone, and the source row is inserted even though one of its two
  // fields could not be taken over.
  EXPECT_EQ(readValue(f.work().scalar("select count(*) from 行政区代码")).toInt(), 1);
  EXPECT_EQ(readValue(f.work().scalar("select 代码 from 行政区代码")).toString(), "999901");
  EXPECT_TRUE(readValue(f.work().scalar("select 名称 from 行政区代码")).isNull());  // date into text: stays empty
  EXPECT_EQ(f.display.statuses, QStringList{QStringLiteral("正在导入[行政区代码]...")});
}

TEST(StructureCopy, BadDateTextNamesTableRowFieldAndValue) {
  // A time other than midnight is written out after the date, and the year is padded to four
  // digits: 999 becomes 0999.
  const QDateTime noon(QDate(999, 12, 31), QTime(12, 30), Qt::UTC);
  EXPECT_EQ(upgrade::StructureCopy::badDateText("T", 7, "F", noon),
            "[T]表第7条记录字段[F]日期型数据:0999/12/31 12:30:00错误...");
  struct Case {
    int year;
    bool bad;
  };
  // The check picks out the years 100 and 1000 and is not a lower limit: 99 passes, and so does
  // 1001. An invalid QTime with a valid date gives midnight.
  for (const Case& c : {Case{99, false}, Case{100, true}, Case{1000, true}, Case{1001, false}, Case{2001, false}})
    EXPECT_EQ(upgrade::StructureCopy::isBadDate(QDateTime(QDate(c.year, 1, 1), QTime(), Qt::UTC)), c.bad) << c.year;
}

}  // namespace

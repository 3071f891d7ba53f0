// The version-dependent price fixes, the old transfer rows and the design scale, on the work database.
#include "RelmorFixture.h"
#include "common/core/upgrade/DesignScale.h"
#include "common/core/upgrade/PriceFixes.h"
#include "common/core/upgrade/TransferRows.h"
#include "support/Reads.h"

#include <gtest/gtest.h>

namespace {

// A number, or Null: the value as text ("null" for Null) for a readable comparison.
QString shown(const QVariant& v) {
  return v.isNull() ? QStringLiteral("null") : QString::number(v.toDouble());
}

// Two characters are skipped and the leading number of the rest is read, so the letter after
// CK3.2a does no harm and a text with nothing left gives 0. The result is a decimal number, not a
// list of parts: CK3.15 gives 3.15 and therefore ranks below CK3.2.
TEST(PriceFixes, VersionNumberReadsFromTheThirdCharacter) {
  struct Case {
    const char* version;
    double number;
  };
  for (const Case& c :
       {Case{"CK00", 0}, Case{"CK3.2", 3.2}, Case{"CK3.15", 3.15}, Case{"CK3.2a", 3.2}, Case{"", 0}, Case{"CK", 0}})
    EXPECT_DOUBLE_EQ(upgrade::PriceFixes::versionNumber(c.version), c.number) << c.version;
}

TEST(PriceFixes, MovesDependOnTheSourceVersion) {
  // Licence X has two prices and stands in both register and archive, Z has a price of 0 beside
  // 25.5, and Y has a price but no register row. The transfer row carries a tax of 5 due and 2
  // paid, and a price of 3 due and 0 paid, so that each amount can be recognised after a move.
  const QStringList workRows{"insert into 采矿申请登记 (申请序号, 许可证号) values (1, 'X')",
                             "insert into 采矿申请登记 (申请序号, 许可证号) values (2, 'Z')",
                             "insert into 项目档案 (申请序号, 许可证号) values (1, 'X')",
                             "insert into 采矿权价款 (许可证号, 总价款) values ('X', 10)",
                             "insert into 采矿权价款 (许可证号, 总价款) values ('Y', 5)",
                             "insert into 采矿权价款 (许可证号, 总价款) values ('X', 12)",
                             "insert into 采矿权价款 (许可证号, 总价款) values ('Z', 0)",
                             "insert into 采矿权价款 (许可证号, 总价款) values ('Z', 25.5)",
                             "insert into 采矿转让登记 (申请序号, 应缴资源税, 应缴采矿权价款, 实缴资源税, "
                             "实缴采矿权价款) values (1, 5, 3, 2, 0)"};
  struct Case {
    QStringList source;
    QVariant priceX, priceZ, duePrice, dueTax, paidPrice;
  };
  const QString table = "create table 数据库参数 (版本号 varchar(20))";
  // Two separate conditions are told apart. The licence prices are filled in only when the source
  // has no version table: X gets 12, Z stays Null. The tax amounts move into the price columns
  // when the version is below 3.2 or absent: the due price turns from 3 to 5, the due tax to 0 and
  // the paid price from 0 to 2. A version row holding Null counts as a low version for the second,
  // but its table is there, so the first does not apply.
  const Case cases[] = {
      {{"create table t (a integer)"}, 12.0, QVariant(), 5.0, 0.0, 2.0},                            // no version table
      {{table, "insert into 数据库参数 values ('CK3.1')"}, QVariant(), QVariant(), 5.0, 0.0, 2.0},  // below 3.2
      {{table, "insert into 数据库参数 values ('CK3.2')"}, QVariant(), QVariant(), 3.0, 5.0, 0.0},  // neither
      {{table, "insert into 数据库参数 values (null)"}, QVariant(), QVariant(), 5.0, 0.0, 2.0},
  };
  for (const Case& c : cases) {
    // The version is put into the source database while the rows to be fixed are in the work
    // database. Each case needs a new fixture because `run` changes those rows.
    RunFixture f(c.source);
    executeAll(f.work(), workRows);
    upgrade::PriceFixes(f.context()).run();
    const QString label = c.source.join(';');
    EXPECT_EQ(shown(readValue(f.work().scalar("select 应缴纳采矿权价款 from 采矿申请登记 where 许可证号='X'"))),
              shown(c.priceX))
        << label.toStdString();
    EXPECT_EQ(shown(readValue(f.work().scalar("select 应缴纳采矿权价款 from 项目档案 where 许可证号='X'"))),
              shown(c.priceX))
        << label.toStdString();
    EXPECT_EQ(shown(readValue(f.work().scalar("select 应缴纳采矿权价款 from 采矿申请登记 where 许可证号='Z'"))),
              shown(c.priceZ));
    EXPECT_EQ(shown(readValue(f.work().scalar("select 应缴采矿权价款 from 采矿转让登记"))), shown(c.duePrice))
        << label.toStdString();
    EXPECT_EQ(shown(readValue(f.work().scalar("select 应缴资源税 from 采矿转让登记"))), shown(c.dueTax))
        << label.toStdString();
    EXPECT_EQ(shown(readValue(f.work().scalar("select 实缴采矿权价款 from 采矿转让登记"))), shown(c.paidPrice))
        << label.toStdString();
  }
}

// Rows of type 1050 are transfers that lack a row in 采矿转让登记. The new licence leads through 采矿变更登记
// to the old one, whose holder is looked for in the register and in the archive. T1, T2 and T3
// cover the three outcomes of that search, and T4 the transfer that needs no new row.
TEST(TransferRows, OldTransfersGetTransferRowsWithSerialsAndArchiveMoves) {
  RunFixture f({"create table t (a integer)"});
  executeAll(
      f.work(),
      {// T1: transferor only in the register (moved to the archive); T2: transferor archived; T3: none.
       "insert into 采矿申请登记 (申请序号, 许可证号, 项目类型, 申请人, 经济类型) values (1, 'T1', 1050, '乙公司', "
       "120)",
       "insert into 采矿申请登记 (申请序号, 许可证号, 项目类型, 申请人, 所在行政区, 有效期起) values "
       "(2, 'F1', 1010, '甲公司', 130101, '2001/01/01')",
       "insert into 采矿申请登记 (申请序号, 许可证号, 项目类型) values (3, 'F1', 1030)",
       "insert into 采矿变更登记 (申请序号, 许可证号, 原许可证号) values (1, 'T1', 'F1')",
       "insert into 采矿申请登记 (申请序号, 许可证号, 项目类型, 申请人) values (4, 'T2', 1050, '丁公司')",
       "insert into 采矿变更登记 (申请序号, 许可证号, 原许可证号) values (2, 'T2', 'F2')",
       "insert into 项目档案 (申请序号, 许可证号, 申请人) values (9, 'F2', '丙公司')",
       "insert into 采矿申请登记 (申请序号, 许可证号, 项目类型) values (5, 'T3', 1050)",
       // T4 already has its transfer row.
       "insert into 采矿申请登记 (申请序号, 许可证号, 项目类型) values (6, 'T4', 1050)",
       "insert into 采矿转让登记 (申请序号, 原许可证号) values (7, 'T4')"});
  upgrade::TransferRows(f.context()).run();
  db::Connection& w = f.work();
  EXPECT_EQ(f.context().errors.count(), 0);
  // Serial 7 was there before the run, so the new rows are those above it: 8 for T1, 9 for T2 and
  // 10 for T3.
  const db::Recordset added = readRows(w.query(
      "select 申请序号, 项目类型, 转让申请人, 受让人, 受让人经济类型, 原许可证号, 许可证号, 地理位置, 原有效期起 "
      "from 采矿转让登记 where 申请序号>7 order by 申请序号"));
  ASSERT_EQ(added.rowCount(), 3);
  EXPECT_EQ(added.at(0).text("转让申请人"), "甲公司");
  EXPECT_EQ(added.at(0).text("受让人"), "乙公司");
  EXPECT_EQ(added.at(0).number("受让人经济类型"), 120);
  EXPECT_EQ(added.at(0).text("原许可证号"), "F1");
  // Both licence columns of the new row hold the old licence F1; T1 appears in neither.
  EXPECT_EQ(added.at(0).text("许可证号"), "F1");
  EXPECT_EQ(added.at(0).text("地理位置"), "130101");
  EXPECT_EQ(added.at(0).text("原有效期起"), "2001/01/01");
  EXPECT_EQ(added.at(0).number("项目类型"), 1060);
  EXPECT_EQ(added.at(1).text("转让申请人"), "丙公司");
  EXPECT_EQ(added.at(1).text("受让人"), "丁公司");
  EXPECT_EQ(added.at(2).number("申请序号"), 10);
  EXPECT_TRUE(added.at(2).isNull("项目类型"));  // no transferor row: the serial alone
  // Both register rows of F1 went into the archive, and only they.
  EXPECT_EQ(readValue(w.scalar("select count(*) from 采矿申请登记 where 许可证号='F1'")).toInt(), 0);
  EXPECT_EQ(readValue(w.scalar("select count(*) from 项目档案 where 许可证号='F1'")).toInt(), 2);
  // F2 was in the archive from the start and must not be copied there a second time.
  EXPECT_EQ(readValue(w.scalar("select count(*) from 项目档案 where 许可证号='F2'")).toInt(), 1);
  EXPECT_EQ(readValue(w.scalar("select count(*) from 采矿申请登记 where 项目类型=1050")).toInt(), 0);
  // All four transfers become 1020, including T3 without a transferor and T4, which had its
  // transfer row already.
  EXPECT_EQ(readValue(w.scalar("select count(*) from 采矿申请登记 where 项目类型=1020")).toInt(), 4);
}

// The move to the archive is a copy followed by a deletion. When the unique index rejects the
// copy, the register row has to stay, or F1 would be lost from both tables; the failure is counted
// as one error.
TEST(TransferRows, FailedArchiveCopyKeepsTheRegisterRows) {
  RunFixture f({"create table t (a integer)"});
  executeAll(f.work(), {"insert into 采矿申请登记 (申请序号, 许可证号, 项目类型) values (1, 'T1', 1050)",
                        "insert into 采矿申请登记 (申请序号, 许可证号, 项目类型) values (2, 'F1', 1010)",
                        "insert into 采矿变更登记 (申请序号, 许可证号, 原许可证号) values (1, 'T1', 'F1')",
                        // The archive refuses the copy: the same 申请序号 stands there already.
                        "create unique index archive_serial on 项目档案 (申请序号)",
                        "insert into 项目档案 (申请序号, 许可证号) values (2, 'OTHER')"});
  upgrade::TransferRows(f.context()).run();
  EXPECT_EQ(f.context().errors.count(), 1);
  EXPECT_EQ(readValue(f.work().scalar("select count(*) from 采矿申请登记 where 许可证号='F1'")).toInt(), 1);
}

TEST(DesignScale, ScaleReplacesDesignOnlyBeyondTheThreshold) {
  struct Case {
    const char* production;
    QVariant design;
    QVariant expected;
  };
  // The design scale gives way only to a positive production scale that differs enough. Against
  // 12.5, the design 12.5004 is 0.0004 away and stays, while 12.502 is 0.002 away and is replaced,
  // so the threshold lies between the two. A production scale of 0, a text that is no number, or
  // Null changes nothing, and a design that is Null is not filled in.
  const Case cases[] = {
      {"12.5", 12.0, 12.5},  {"12.5", 12.5004, 12.5004},       {"12.5", 12.502, 12.5},
      {"0", 30.0, 30.0},     {"12.5", QVariant(), QVariant()}, {"abc", 30.0, 30.0},
      {nullptr, 30.0, 30.0},
  };
  for (const Case& c : cases) {
    RunFixture f({"create table t (a integer)"});
    executeAll(f.work(), {"insert into 采矿申请登记 (申请序号, 许可证号, 项目类型) values (1, 'L', 1020)",
                          "insert into 采矿变更登记 (申请序号, 许可证号, 原许可证号) values (1, 'L', 'OLD')"});
    // Bound values let the same statement store a number or Null. No condition is needed, since
    // each table holds a single row.
    ASSERT_TRUE(f.work().execute("update 采矿申请登记 set 设计规模=?", {c.design}));
    ASSERT_TRUE(f.work().execute("update 采矿变更登记 set 生产规模=?",
                                 {c.production ? QVariant(QString::fromUtf8(c.production)) : QVariant()}));
    upgrade::DesignScale(f.context()).run();
    const QVariant got = readValue(f.work().scalar("select 设计规模 from 采矿申请登记"));
    if (c.expected.isNull())
      EXPECT_TRUE(got.isNull());
    else
      EXPECT_NEAR(got.toDouble(), c.expected.toDouble(), 1e-9) << c.production;
  }
}

}  // namespace

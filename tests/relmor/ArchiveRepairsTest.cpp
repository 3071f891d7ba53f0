// Repairs of the document register and the archive's end dates, on the work database.
#include "RelmorFixture.h"
#include "common/core/upgrade/ArchiveRepairs.h"
#include "support/Reads.h"

#include <gtest/gtest.h>

namespace {

// Six documents, each a different reason to be filled or left. Rows 1 and 6 have licence L1,
// registered with A1, and take that number. Row 3 is looked at, but L9 stands only in 项目档案, so it
// stays null. Row 2 is left out by its 公文类别 and row 4 by having none. Row 5 holds an empty string,
// which does not count as a missing number.
TEST(ArchiveRepairs, DocumentsTakeTheArchiveNumberOfTheCurrentRegistration) {
  RunFixture f({"create table 采矿申请登记 (申请序号 integer)"});
  executeAll(f.work(),
             {"insert into 采矿申请登记 (申请序号, 许可证号, 项目档案号) values (1, 'L1', 'A1')",
              "insert into 项目档案 (申请序号, 许可证号, 项目档案号) values (2, 'L9', 'A9')",
              "insert into 发文记录 (序号, 许可证号, 公文类别) values (1, 'L1', '采矿许可证')",
              "insert into 发文记录 (序号, 许可证号, 公文类别) values (2, 'L1', '划定矿区范围批复')",
              "insert into 发文记录 (序号, 许可证号, 公文类别) values (3, 'L9', '采矿许可证')",
              "insert into 发文记录 (序号, 许可证号, 公文类别) values (4, 'L1', null)",
              "insert into 发文记录 (序号, 许可证号, 公文类别, 项目档案号) values (5, 'L1', '采矿许可证', '')",
              "insert into 发文记录 (序号, 许可证号, 公文类别) values (6, 'L1', '通知')"});
  upgrade::ArchiveRepairs(f.context()).repairDocuments();
  const db::Recordset rows = readRows(f.work().query("select 序号, 项目档案号 from 发文记录 order by 序号"));
  QStringList got;
  // A null is spelled out as a word so that it can be told from the empty string of row 5; text
  // alone could show both alike.
  for (const db::Record& r : rows) got << (r.isNull("项目档案号") ? "null" : r.text("项目档案号"));
  EXPECT_EQ(got, (QStringList{"A1", "null", "null", "null", "", "A1"}));
  EXPECT_EQ(f.display.statuses, QStringList{"正在重新整理[发文记录]表..."});
  EXPECT_EQ(f.display.progressStarts, QList<qint64>{3});  // rows 1, 3 and 6 are selected
  // Row 3 takes a step as well, although no number is found for it: progress counts the rows
  // selected, not the rows changed.
  EXPECT_EQ(f.display.steps, 3);
}

TEST(ArchiveRepairs, ArchiveRowsGetTheirEndDateFromTheFirstSourceThatGivesOne) {
  // Each archive row is built so that one source decides its 矿权终止时间, and the rows share one
  // database, so a number used for one case must not turn up as a source for another. C1 is used
  // twice on purpose, by rows 1 and 10.
  RunFixture f({"create table 采矿申请登记 (申请序号 integer)"});
  executeAll(
      f.work(),
      {// Cancelled: the earlier of issue date and validity end.
       "insert into 采矿注销登记 (申请序号, 许可证号) values (1, 'C1')",
       "insert into 采矿注销登记 (申请序号, 许可证号) values (2, 'C2')",
       "insert into 项目档案 (申请序号, 许可证号, 项目档案号, 有效期起, 有效期止, 签发时间) values "
       "(1, 'C1', 'A1', '2000/01/01', '2005/05/10', '2001/05/10')",
       "insert into 项目档案 (申请序号, 许可证号, 项目档案号, 有效期起, 有效期止, 签发时间) values "
       "(2, 'C2', 'A2', '2000/01/01', '2005/05/10', '2006/01/01')",
       // Changed into a new number, registered under it.
       "insert into 采矿变更登记 (申请序号, 许可证号, 原许可证号, 项目类型) values (1, 'R3N', 'R3', 1020)",
       "insert into 采矿申请登记 (申请序号, 许可证号, 项目档案号, 项目类型, 有效期起) values "
       "(1, 'R3N', 'A3', 1020, '2003/03/03')",
       "insert into 项目档案 (申请序号, 许可证号, 项目档案号, 有效期起, 有效期止) values "
       "(3, 'R3', 'A3', '2000/01/01', '2009/01/01')",
       // A later archived state of the same right under another number; one with the same number is passed over.
       "insert into 项目档案 (申请序号, 许可证号, 项目档案号, 有效期起, 有效期止) values "
       "(4, 'S4', 'A4', '2000/01/01', '2009/01/01')",
       "insert into 项目档案 (申请序号, 许可证号, 项目档案号, 有效期起, 有效期止) values "
       "(5, 'S4', 'A4', '2002/02/02', '2009/01/01')",
       "insert into 项目档案 (申请序号, 许可证号, 项目档案号, 有效期起, 有效期止) values "
       "(6, 'S4B', 'A4', '2004/04/04', '2010/10/10')",
       // The current registration of the same right, same number allowed.
       "insert into 项目档案 (申请序号, 许可证号, 项目档案号, 有效期起, 有效期止) values "
       "(7, 'D7', 'A7', '2000/01/01', '2009/01/01')",
       "insert into 采矿申请登记 (申请序号, 许可证号, 项目档案号, 项目类型, 有效期起) values "
       "(2, 'D7', 'A7', 1030, '2000/01/01')",
       // No start: the validity end, else the issue date.
       "insert into 项目档案 (申请序号, 许可证号, 项目档案号, 有效期止, 签发时间) values (8, 'N8', 'A8', '2008/08/08', "
       "'2001/01/01')",
       "insert into 项目档案 (申请序号, 许可证号, 项目档案号, 签发时间) values (9, 'N9', 'A9', '2001/01/01')",
       // Already set: kept.
       "insert into 项目档案 (申请序号, 许可证号, 项目档案号, 有效期起, 有效期止, 矿权终止时间) values "
       "(10, 'C1', 'A10', '2000/01/01', '2005/05/10', '1999/09/09')"});
  // One call handles every row, so the results must not depend on dates set earlier in the same
  // pass: rows 4 and 5 both end at the start of row 6.
  upgrade::ArchiveRepairs(f.context()).repairArchiveEndDates();
  struct Case {
    int serial;
    const char* end;
  };
  // Row 1 ends at its issue date 2001/05/10, which is before 2005/05/10; in row 2 the validity end
  // is the earlier one. Row 3 ends when R3N starts. Row 4 passes over row 5, which has the same
  // number S4, and takes the start of S4B. Row 6 has no successor and falls back to its own
  // validity end, although it has a start. Row 10 keeps 1999/09/09 even though C1 is cancelled.
  const Case cases[] = {{1, "2001/05/10"}, {2, "2005/05/10"}, {3, "2003/03/03"}, {4, "2004/04/04"}, {5, "2004/04/04"},
                        {6, "2010/10/10"}, {7, "2000/01/01"}, {8, "2008/08/08"}, {9, "2001/01/01"}, {10, "1999/09/09"}};
  for (const Case& c : cases)
    EXPECT_EQ(readValue(f.work().scalar("select 矿权终止时间 from 项目档案 where 申请序号=?", {c.serial})).toString(),
              c.end)
        << c.serial;
  EXPECT_EQ(f.display.statuses, QStringList{"正在重新整理[项目档案]表..."});
  // Rows without a start or without a successor are ordinary input and must not be recorded as
  // errors.
  EXPECT_EQ(f.context().errors.count(), 0);
}

TEST(ArchiveRepairs, EmptyArchiveShowsNothingAndExplorationTemplatesArePassedOver) {
  // Both templates must give the same silence, for different reasons: the mining one has no rows
  // to repair, the exploration one is not repaired at all.
  for (const char* name : {"采矿权.SYS", "探矿权.SYS"}) {
    // A fresh fixture for each template keeps the statuses and errors of the first pass out of the
    // second.
    RunFixture f({"create table t (a integer)"}, QString::fromUtf8(name));
    upgrade::ArchiveRepairs repairs(f.context());
    repairs.repairDocuments();
    repairs.repairArchiveEndDates();
    EXPECT_TRUE(f.display.statuses.isEmpty()) << name;
    EXPECT_EQ(f.context().errors.count(), 0) << name;
  }
}

}  // namespace

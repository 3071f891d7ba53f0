// The use-fee arrears check of a year on one small register: validity years, changed rights paid
// under their archive number, rights without licence, the first payment row, reductions, rights
// that cannot be judged, a stop, the summary and the printed lines.
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "veltrane/fees/ArrearsScan.h"

using namespace fees;

namespace {

// One small register serves all the scans: SetUp writes eight rights and their payments, and each
// test picks a year. A changed right, fee row or insertion order shifts the expected totals of
// several tests at once.
class ArrearsScanTest : public testworld::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    if (IsSkipped()) return;
    // Dates are text in the form yyyy/MM/dd, the format they are parsed with below.
    struct Right {
      int serial;
      int type;
      const char* licence;  // "" for Null
      const char* archive;
      const char* from;  // "" for Null
      const char* to;
      double area;
    };
    const Right rights[] = {
        {1, 1010, "1100000510001", "1100000510001", "2003/07/01", "2008/06/30", 12.3},  // due, unpaid
        {2, 1010, "1100000510002", "1100000510002", "2001/01/01", "2004/12/31", 5},     // ended the year before
        {3, 1020, "1100000510003", "1100000310003", "2001/01/01", "2004/12/31", 2},     // changed: paid by archive
        {4, 1010, "", "", "2005/01/01", "2009/01/01", 3},                               // due, no licence
        {5, 1010, "1100000510005", "1100000510005", "2005/12/01", "2006/01/01", 1},     // paid 0
        {6, 1010, "1100000510006", "1100000510006", "2004/01/01", "2010/01/01", 0.2},   // reduced
        {7, 1010, "1100000510007", "1100000510007", "", "", 1},                         // cannot be judged
        {8, 1, "1100000510008", "1100000510008", "2004/01/01", "2010/01/01", 1},        // not registered
    };
    for (const Right& r : rights) {
      QVariantMap row{{"申请序号", r.serial},
                      {"项目类型", r.type},
                      {"申请人", QStringLiteral("矿主%1").arg(r.serial)},
                      {"矿区面积", r.area}};
      // An empty text leaves the column out of the insert, so the register holds Null there and
      // not "". Right 4 gets neither licence nor archive number, right 7 no dates.
      if (*r.licence) row.insert("许可证号", r.licence);
      if (*r.archive) row.insert("项目档案号", r.archive);
      if (*r.from) row.insert("有效期起", QDate::fromString(r.from, "yyyy/MM/dd"));
      if (*r.to) row.insert("有效期止", QDate::fromString(r.to, "yyyy/MM/dd"));
      data.insert(schema::kRegisterTable, row);
    }
    // The year is stored as text. Reduction and exemption stay empty unless given, so right 6 is
    // the one right with a reduced fee.
    const auto pay = [this](const char* licence, const char* archive, const char* year, double paid,
                            QVariant reduction = {}, QVariant exemption = {}) {
      data.insert(schema::kUseFeeTable, {{"许可证号", licence},
                                         {"项目档案号", archive},
                                         {"缴费年度", year},
                                         {"实缴使用费", paid},
                                         {"减缴金额", reduction},
                                         {"免缴金额", exemption}});
    };
    pay("1100000310003", "1100000310003", "2005", 2);  // filed under the changed right's archive number
    pay("1100000510005", "1100000510005", "2005", 0);
    // Must be inserted before the row of 99 below, since the first row of the year is the one that
    // counts: paid in 2005 is 2 + 0 + 0.2 = 2.2.
    pay("1100000510006", "1100000510006", "2005", 0.2, 0.1, 0.2);
    pay("1100000510006", "1100000510006", "2005", 99);    // a second row of the year: only the first counts
    // Takes right 1 off the list for 2004 and leaves it unpaid for 2005.
    pay("1100000510001", "1100000510001", "2004", 12.5);  // another year
  }
  // The year goes in twice, as a number for the validity years and as text for the payment rows.
  // "20a5" becomes 0 as a number but keeps its text. Without rows the listed rights are dropped
  // and the figures alone remain.
  ArrearsFigures scan(
      const QString& year, QList<ArrearsRow>* rows = nullptr,
      std::function<bool(int)> afterEach = [](int) { return true; }) {
    // With 1000 here an amount in 千元 equals the area charged: 12.3 is charged as 12.5 and 0.2 as
    // 0.5, while 2 and 1 stay as they are.
    ArrearsScan s(data.conn(), money::Decimal::parse(u"1000"));
    return s.run(
        year.toInt(), year,
        [rows](const ArrearsRow& row) {
          if (rows) rows->append(row);
        },
        afterEach);
  }
};

// Of the five rights due, one is listed, three count as paid (3, 5 and 6) and right 4 is in
// neither group, as it has no licence.
TEST_P(ArrearsScanTest, JudgesEachRightByItsValidityYearsAndPayments) {
  QList<ArrearsRow> rows;
  const ArrearsFigures f = scan(QStringLiteral("2005"), &rows);
  ASSERT_TRUE(f.read) << f.read.message.toStdString();
  // An ASSERT, because rows[0] is read next.
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].licence, QStringLiteral("1100000510001"));
  EXPECT_EQ(rows[0].holder, QStringLiteral("矿主1"));
  EXPECT_EQ(rows[0].owed, QStringLiteral("12.5"));
  EXPECT_EQ(rows[0].validity, QStringLiteral("2003年07月"));
  EXPECT_EQ(rows[0].serial, QStringLiteral("1"));
  EXPECT_EQ(f.dueCount, 5);                              // rights 1, 3, 4, 5, 6
  // The area 3 of right 4 is missing from the sum: without a licence it raises the count of rights
  // due but not the total.
  EXPECT_EQ(f.dueTotal, *money::Decimal::parse(u"16"));  // 12.5 + 2 + 1 + 0.5
  EXPECT_EQ(f.listedCount, 1);
  EXPECT_EQ(f.unpaidTotal, *money::Decimal::parse(u"12.5"));
  // Right 5 is among them with a payment of 0: a fee row for the year is enough, whatever its
  // amount.
  EXPECT_EQ(f.paidCount, 3);
  EXPECT_EQ(f.paidTotal, *money::Decimal::parse(u"2.2"));
  EXPECT_EQ(f.reducedCount, 1);
  // Compared as decimals, since 0.1 + 0.2 in binary floating point is not exactly 0.3.
  EXPECT_EQ(f.reducedTotal, *money::Decimal::parse(u"0.3"));  // 0.1 + 0.2 exactly
  // Right 7 has no validity dates, so it is named with the field that is lacking and kept out of
  // the counts above.
  EXPECT_EQ(f.unjudged, QStringList{QStringLiteral("1100000510007 (有效期)")});
  // Amounts are printed with one decimal, 16 as 16.0, and every line ends in \r\n, the break at
  // which printLines splits the summary.
  EXPECT_EQ(ArrearsScan::summary(f), QStringLiteral("应缴纳使用费的矿山总数: 5\r\n"
                                                    "应缴纳使用费矿山总计:  16.0千元\r\n"
                                                    "未缴纳使用费的矿山总数: 1\r\n"
                                                    "未缴纳使用费总计:      12.5千元\r\n"
                                                    "已缴费矿山总数（含减免）: 3\r\n"
                                                    "已缴纳使用费总计:      2.2千元\r\n"
                                                    "减免缴费的矿山总数:     1\r\n"
                                                    "减免使用费总计:        0.3千元\r\n"));
  EXPECT_TRUE(ArrearsScan::unjudgedMessage(f).endsWith(u"\n1100000510007 (有效期)"));
}

TEST_P(ArrearsScanTest, WholeYearsAndChangedRightsAcrossYears) {
  struct Case {
    const char* year;
    QStringList listed;
  };
  // Right 3, of type 1020, is listed in every case, even outside its dates 2001 to 2004: its
  // validity does not limit it. The other rights are due in each year their validity touches, if
  // only for some months. Right 4 is due in 2008 but, without a licence, never listed.
  const Case cases[] = {
      {"2003", {"1100000510001", "1100000510002", "1100000510003"}},  // from July 2003: the whole year is due
      {"2004", {"1100000510002", "1100000510003", "1100000510006"}},  // right 1 paid 2004
      {"2008", {"1100000510001", "1100000510003", "1100000510006"}},  // until June 2008
      {"2009", {"1100000510003", "1100000510006"}},
      {"20a5", {"1100000510003"}},  // no payment row is compared with such a year text
  };
  for (const Case& c : cases) {
    QList<ArrearsRow> rows;
    scan(QString::fromLatin1(c.year), &rows);
    QStringList listed;
    for (const ArrearsRow& row : rows) listed << row.licence;
    // Sorted because the order of the scan is not what is tested here.
    listed.sort();
    EXPECT_EQ(listed, c.listed) << c.year;
  }
}

// The callback gets the number of rights handled so far: 1 goes on, 2 returns false and ends the
// scan, hence two calls.
TEST_P(ArrearsScanTest, AStopKeepsWhatWasFound) {
  int calls = 0;
  const ArrearsFigures f = scan(QStringLiteral("2005"), nullptr, [&calls](int handled) {
    ++calls;
    return handled < 2;
  });
  EXPECT_TRUE(f.stopped);
  EXPECT_EQ(calls, 2);
  // An upper bound, since the order of the scan decides whether the two rights handled are due
  // ones.
  EXPECT_LE(f.dueCount, 2);
}

// Needs no register, so it runs once and not per engine. The print date is passed in, which keeps
// the expected text the same on any day.
TEST(ArrearsPrint, LinesAlignByBytesAndClipLongHolders) {
  const QString longHolder =
      QStringLiteral("某某某某某某某某某某某某某某某某某某某某某某某某某某某某某");  // 29 characters, 58 bytes
  const QList<ArrearsRow> rows{{"1100000510001", "甲公司", "12.5", "", "1"},
                               {"1100000510002", longHolder, "3.0", "", "2"}};
  const QStringList lines =
      ArrearsScan::printLines(QStringLiteral("2005"), rows, QStringLiteral("a:\r\nb:\r\n"), QDate(2006, 3, 4));
  EXPECT_EQ(lines[1], QString(10, u' ') + QStringLiteral("采矿权使用费检查结果表"));
  EXPECT_EQ(lines[3], QString(20, u' ') + QStringLiteral("交费年度：2005") + QString(32, u' ') +
                          QStringLiteral("打印日期 : 2006年3月4日"));
  EXPECT_EQ(lines[5],
            QStringLiteral("      许可证号      采矿权人") + QString(38, u' ') + QStringLiteral("欠缴金额(千元)"));
  EXPECT_EQ(lines[6], QString(3, u' ') + QString(80, u'-'));
  // The holder's column is 50 bytes wide and a Chinese character counts as two: 甲公司 takes 6,
  // leaving 44 blanks.
  EXPECT_EQ(lines[7], QStringLiteral("   1100000510001  甲公司") + QString(44, u' ') + QStringLiteral("   12.5"));
  // 58 bytes do not fit into 50, so 22 characters (44 bytes) and three dots are kept, 47 in all,
  // and 3 blanks fill the column. Padding by characters would push the amount out of line.
  EXPECT_EQ(lines[8], QStringLiteral("   1100000510002  ") + longHolder.left(22) + QStringLiteral("...") +
                          QString(50 - 47, u' ') + QStringLiteral("   3.0"));
  // After two empty lines each line of the summary is indented by 20 and followed by an empty one;
  // the \r\n at its end adds no further line.
  EXPECT_EQ(lines.mid(9), (QStringList{"", "", QString(20, u' ') + "a:", "", QString(20, u' ') + "b:", ""}));
}

// Runs each TEST_P of the fixture on both engines, so rules such as "the first payment row counts"
// must hold on either.
INSTANTIATE_TEST_SUITE_P(Engines, ArrearsScanTest, bothEngines(), engineParamName);

}  // namespace

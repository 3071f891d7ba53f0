// The price instalment check over a range of years: listed instalments, the sums in exact
// decimals, licences counted once at their first marked row, and the summary text.
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "veltrane/fees/InstalmentScan.h"

using namespace fees;

namespace {

// Runs the instalment scan on seven price rows of three licences, once for each database engine.
// The fixture stores the rows, and scan() runs a fresh InstalmentScan over a range of years,
// returns its figures and, if asked, collects the listed lines. Amounts are compared as decimals,
// so a sum such as 110.4 must match exactly.
class InstalmentScanTest : public testworld::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // A skip raised in the base SetUp ends only that function, so the derived one has to stop by
    // itself.
    if (IsSkipped()) return;
    struct Row {
      const char* licence;
      int mode;
      int number;  // 期数, 0 for none
      double total;
      const char* approved;  // 批准日期 (capitalised)
      double approvedAmount;
      const char* planned;
      double plannedAmount;
      const char* paidOn;
      double paid;
    };
    // The mode goes into 总期数: 0 is capitalised, 1 a lump sum, and a higher value the number of
    // instalments.
    const Row rows[] = {
        {"1100000510001", 0, 0, 100.1, "2005/03/01", 100.1, "", 0, "", 0},
        {"1100000510001", 1, 0, 100.1, "", 0, "", 0, "2005/04/01", 0.2},
        {"1100000510002", 3, 1, 60.3, "", 0, "2004/06/01", 10.1, "2005/01/05", 10.1},  // paid in the range only
        {"1100000510002", 3, 2, 60.3, "", 0, "2005/06/01", 20.1, "", 0},
        {"1100000510002", 3, 3, 60.3, "", 0, "2006/06/01", 30.1, "", 0},
        {"1100000510003", 2, 2, 8, "", 0, "2005/09/01", 4, "", 0},  // first marked row is instalment 2
        {"1100000510003", 2, 1, 8, "", 0, "2003/09/01", 4, "", 0},
    };
    for (const Row& r : rows) {
      QVariantMap v{{"许可证号", r.licence}, {"采矿权人", "矿主"}, {"总价款", r.total}, {"总期数", r.mode}};
      // Zeros and empty texts are left out of the insert, so those columns get no value instead of
      // a 0 or an invalid date.
      if (r.number) v.insert("期数", r.number);
      if (*r.approved) v.insert("批准日期", QDate::fromString(r.approved, "yyyy/MM/dd"));
      if (r.approvedAmount) v.insert("批准转增金额", r.approvedAmount);
      if (*r.planned) v.insert("计划时间", QDate::fromString(r.planned, "yyyy/MM/dd"));
      if (r.plannedAmount) v.insert("计划金额", r.plannedAmount);
      if (*r.paidOn) v.insert("缴纳日期", QDate::fromString(r.paidOn, "yyyy/MM/dd"));
      if (r.paid) v.insert("实缴金额", r.paid);
      data.insert(schema::kPriceTable, v);
    }
  }
  // The lines pointer may be null when only the figures matter. The second callback returns true
  // throughout, so the scan runs to its end.
  InstalmentFigures scan(int from, int to, QList<InstalmentLine>* lines = nullptr) {
    InstalmentScan s(data.conn());
    return s.run(
        from, to,
        [lines](const InstalmentLine& l) {
          if (lines) lines->append(l);
        },
        [](int) { return true; });
  }
};

TEST_P(InstalmentScanTest, SumsAndCountsOneYear) {
  QList<InstalmentLine> lines;
  const InstalmentFigures f = scan(2005, 2005, &lines);
  // Lines are listed by planned date. Instalment 1 of licence 2 was paid in 2005 but planned for
  // 2004, so it adds to the paid sum without being listed.
  ASSERT_EQ(lines.size(), 2);
  QStringList numbers;
  for (const InstalmentLine& l : lines) numbers << l[0] + u'/' + l[4];
  // Sorting keeps the comparison free of the order in which the rows arrive.
  numbers.sort();
  EXPECT_EQ(numbers, (QStringList{"1100000510002/2", "1100000510003/2"}));
  EXPECT_EQ(f.capitalised, *money::Decimal::parse(u"100.1"));
  EXPECT_EQ(f.lumpSum, *money::Decimal::parse(u"0.2"));
  // The two instalments planned for 2005 give 20.1 + 4 = 24.1.
  EXPECT_EQ(f.instalmentsDue, *money::Decimal::parse(u"24.1"));
  EXPECT_EQ(f.paid, *money::Decimal::parse(u"110.4"));  // 100.1 + 0.2 + 10.1, exactly
  EXPECT_EQ(f.licences, 3);
  // Licence 1 has two rows with the total 100.1, and adding both would give 200.2.
  EXPECT_EQ(f.wholePrice, *money::Decimal::parse(u"100.1"));      // licence 1 once
  EXPECT_EQ(f.firstInstalment, *money::Decimal::parse(u"60.3"));  // licence 3 first met at instalment 2: nothing
  const QStringList summary = InstalmentScan::summary(f).split(QStringLiteral("\r\n"));
  // This total takes what falls in the year: 100.1 + 0.2 + 24.1 = 124.4.
  EXPECT_EQ(summary[0], QStringLiteral("年度总价款1（本年度内期次价款）:             124.400万元"));
  // This one takes whole prices: 100.1 for licence 1 and 60.3 for licence 2, together 160.4.
  EXPECT_EQ(summary[1], QStringLiteral("年度总价款2（第一期跨本年度包括未到期价款）: 160.400万元"));
  EXPECT_EQ(summary[7], QStringLiteral("缴款许可证数:                                 3个"));
}

TEST_P(InstalmentScanTest, RangesOfYears) {
  // From year 1 to 2005 four instalments are planned, including the one already paid. 2006 alone
  // has one, and a range that ends before it starts yields nothing.
  const struct {
    int from, to;
    int listed;
    int licences;
  } cases[] = {{1, 2005, 4, 3}, {2006, 2006, 1, 1}, {2007, 2006, 0, 0}, {2003, 2006, 5, 3}};
  for (const auto& c : cases) {
    QList<InstalmentLine> lines;
    const InstalmentFigures f = scan(c.from, c.to, &lines);
    EXPECT_EQ(lines.size(), c.listed) << c.from << "-" << c.to;
    EXPECT_EQ(f.licences, c.licences) << c.from << "-" << c.to;
  }
  // A reversed range still produces the full summary text, with zero amounts in it.
  const InstalmentFigures none = scan(2007, 2006);
  EXPECT_EQ(InstalmentScan::summary(none).split(QStringLiteral("\r\n"))[6],
            QStringLiteral("年度实缴金额:                                0.000万元"));
}

INSTANTIATE_TEST_SUITE_P(Engines, InstalmentScanTest, bothEngines(), engineParamName);

}  // namespace

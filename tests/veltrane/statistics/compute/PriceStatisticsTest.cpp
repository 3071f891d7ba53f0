// The price-payment statistics on a small register: which price rows count in each mode and at the
// period's edges, the order in which the registration tables are asked, the cell of each price,
// exact sums shown to two decimals, a licence number holding a quote, and a failed query.
#include "support/RegisterTest.h"
#include "veltrane/statistics/compute/PriceStatistics.h"

#include "StatFixture.h"

using namespace stats;
using namespace stats_test;

namespace {

class PriceStatisticsTest : public testworld::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    if (IsSkipped()) return;
    const struct {
      const char* table;
      const char* licence;
      int mineral;
      QVariant economicType;
    } rights[] = {
        {"采矿申请登记", "4100000510001", 11001, 110},  // coal
        {"采矿申请登记", "4100000510002", 99999, 111},  // a mineral the cache lacks; 111 reads as 110
        {"采矿申请登记", "4100000510003", 22001, 120},  // held by the register ...
        {"项目档案", "4100000510003", 11001, 110},      // ... and by the archive: the register decides
        {"项目档案", "4100000510004", 32007, {}},       // no economic type: first row
        {"采矿变更登记", "41000'0510006", 42201, 110},  // a quote in the number
    };
    int serial = 0;
    for (const auto& r : rights)
      data.insert(QString::fromUtf8(r.table), {{"申请序号", ++serial},
                                               {"项目类型", 1010},
                                               {"许可证号", QString::fromUtf8(r.licence)},
                                               {"开采主矿种", r.mineral},
                                               {"经济类型", r.economicType}});
    const struct {
      QVariant licence;
      QVariant instalments;
      int number;
      const char* approved;
      double converted;
      const char* paidOn;
      double paid;
      const char* planned;
      double plannedAmount;
      double wholePrice;
    } prices[] = {
        {"4100000510001", 1, 1, "", 0, "2005/12/31", 0.125, "", 0, 0},        // paid on the last day
        {"4100000510001", 1, 1, "", 0, "2006/01/01", 100, "", 0, 0},          // a day too late
        {"4100000510002", 0, 1, "2005/06/01", 5, "2004/01/01", 7, "", 0, 0},  // converted: 批准 counts
        {"4100000510003", 3, 1, "", 0, "", 0, "2004/03/01", 10, 30},          // three instalments
        {"4100000510003", 3, 2, "", 0, "", 0, "2005/03/01", 10.1, 30},
        {"4100000510003", 3, 3, "", 0, "", 0, "2006/03/01", 9.9, 30},
        {"4100000510004", 1, 1, "", 0, "2005/05/05", 2.5, "", 0, 0},
        {"4100000510005", 1, 1, "", 0, "2005/05/05", 3, "", 0, 0},  // in no registration table
        {"41000'0510006", 1, 1, "", 0, "2005/01/01", 0.1, "", 0, 0},
        {{}, 1, 1, "", 0, "2005/01/01", 50, "", 0, 0},                // no licence
        {"4100000510001", {}, 1, "", 0, "2005/01/01", 60, "", 0, 0},  // no instalment count
    };
    for (const auto& p : prices)
      data.insert("采矿权价款", {{"许可证号", p.licence},
                                 {"总期数", p.instalments},
                                 {"期数", p.number},
                                 {"批准日期", dateValue(p.approved)},
                                 {"批准转增金额", p.converted},
                                 {"缴纳日期", dateValue(p.paidOn)},
                                 {"实缴金额", p.paid},
                                 {"计划时间", dateValue(p.planned)},
                                 {"计划金额", p.plannedAmount},
                                 {"总价款", p.wholePrice}});
  }

  StatRun compute(int first, int last, int mode) {
    PriceStatistics statistics(data.conn(), minerals);
    return statistics.Calc_Price_Sta({first, last, mode, {100, 110, 120}});
  }

  std::vector<glossary::MineralCode> minerals = testMinerals();
};

TEST_P(PriceStatisticsTest, CountsEachPriceInTheCellOfItsRegistration) {
  const StatRun run = compute(2005, 2005, 0);
  ASSERT_TRUE(run.ok()) << run.failure.message.toStdString();
  ASSERT_EQ(run.table.rowCount(), 4);
  ASSERT_EQ(run.table.columnCount(), 20);
  const Cells expected{// row 100: lead of the archive-only licence, through 有色金属 小计 and 合计
                       {{0, 9}, "2.5"},
                       {{0, 7}, "2.5"},
                       {{0, 1}, "2.5"},
                       // row 110: coal 0.125 shown 0.13; the uncached mineral under 其他; gold of the quoted number
                       {{1, 3}, "0.13"},
                       {{1, 2}, "0.13"},
                       {{1, 19}, "5"},
                       {{1, 12}, "0.1"},
                       {{1, 11}, "0.1"},
                       {{1, 1}, "5.23"},  // 5.225 exactly, half away from zero
                                          // row 120: the register's iron decides, the second instalment of its year
                       {{2, 6}, "10.1"},
                       {{2, 5}, "10.1"},
                       {{2, 1}, "10.1"},
                       // the total row adds the figures as shown
                       {{3, 1}, "17.83"},
                       {{3, 2}, "0.13"},
                       {{3, 3}, "0.13"},
                       {{3, 5}, "10.1"},
                       {{3, 6}, "10.1"},
                       {{3, 7}, "2.5"},
                       {{3, 9}, "2.5"},
                       {{3, 11}, "0.1"},
                       {{3, 12}, "0.1"},
                       {{3, 19}, "5"}};
  EXPECT_EQ(filledCells(run.table), expected);
}

TEST_P(PriceStatisticsTest, TheWholePriceCountsOnceInTheYearOfTheFirstInstalment) {
  const struct {
    int first, last, mode;
    Cells expected;
  } cases[] = {
      {2005,
       2005,
       1,
       {{{0, 9}, "2.5"},
        {{0, 7}, "2.5"},
        {{0, 1}, "2.5"},
        {{1, 3}, "0.13"},
        {{1, 2}, "0.13"},
        {{1, 19}, "5"},
        {{1, 12}, "0.1"},
        {{1, 11}, "0.1"},
        {{1, 1}, "5.23"},
        {{3, 1}, "7.73"},
        {{3, 2}, "0.13"},
        {{3, 3}, "0.13"},
        {{3, 7}, "2.5"},
        {{3, 9}, "2.5"},
        {{3, 11}, "0.1"},
        {{3, 12}, "0.1"},
        {{3, 19}, "5"}}},
      {2004, 2004, 1, {{{2, 6}, "30"}, {{2, 5}, "30"}, {{2, 1}, "30"}, {{3, 1}, "30"}, {{3, 5}, "30"}, {{3, 6}, "30"}}},
      {2004, 2004, 0, {{{2, 6}, "10"}, {{2, 5}, "10"}, {{2, 1}, "10"}, {{3, 1}, "10"}, {{3, 5}, "10"}, {{3, 6}, "10"}}},
      {2006, 2005, 0, {}},  // a first year after the last counts nothing
      {2010, 2010, 0, {}},
  };
  for (const auto& c : cases) {
    const StatRun run = compute(c.first, c.last, c.mode);
    ASSERT_TRUE(run.ok());
    EXPECT_EQ(filledCells(run.table), c.expected) << c.first << "-" << c.last << " mode " << c.mode;
  }
}

TEST_P(PriceStatisticsTest, AFailedQueryLeavesTheFiguresEmpty) {
  ASSERT_TRUE(data.conn().execute("alter table 采矿延续登记 drop column 开采主矿种"));
  const StatRun run = compute(2005, 2005, 0);
  EXPECT_FALSE(run.ok());
  EXPECT_FALSE(statFailureText(run.failure).isEmpty());
  EXPECT_EQ(run.table.rowCount(), 4);
  EXPECT_TRUE(filledCells(run.table).empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, PriceStatisticsTest, bothEngines(), engineParamName);

TEST(PriceColumns, ClassAndCodeChooseTheColumn) {
  const struct {
    qint32 mineralClass;
    double code;
    int column;
  } cases[] = {{70010, 11001, 3},  {70010, 17050, 4}, {70010, 11003, 2},  {70020, 22001, 6}, {70020, 22002, 5},
               {70030, 32006, 8},  {70030, 32008, 9}, {70030, 32009, 10}, {70030, 1, 7},     {70050, 42200, 12},
               {70040, 42202, 13}, {70040, 1, 11},    {70060, 1, 14},     {70070, 1, 15},    {70090, 1, 15},
               {70080, 1, 16},     {70100, 1, 17},    {70110, 1, 18},     {0, 11001, 19},    {70120, 1, 19},
               {70010, 11001.4, 2}};  // the tests compare the unrounded code
  for (const auto& c : cases)
    EXPECT_EQ(PriceStatistics::priceColumn(c.mineralClass, c.code), c.column) << c.mineralClass << " " << c.code;
}

}  // namespace

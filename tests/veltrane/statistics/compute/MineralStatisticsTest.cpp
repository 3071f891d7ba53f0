// The main-mineral statistics on a small register: valid, new and cancelled licences, scales, the
// acquisition classes with their prices, a change whose former registration is skipped, the two
// codes of one row, both groupings, the own-level condition and a failed query.
#include "support/RegisterTest.h"
#include "veltrane/statistics/compute/MineralStatistics.h"

#include "StatFixture.h"

using namespace stats;
using namespace stats_test;

namespace {

// The order of the keys is the order of the rows. Row 0 is the total, so 11001 fills row 1, the
// pair row 2 and 22001 row 3. The second key joins two codes with 、 and both count in one row,
// which the rights under 52500 and 52600 rely on.
const QStringList kMineralKeys{"11001", "52500、52600", "22001"};

class MineralStatisticsTest : public testworld::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // A skip raised in the base SetUp returns only from that function, so without this check the
    // inserts would still run for a skipped test.
    if (IsSkipped()) return;
    // The price 99 marks rights whose price must stay out of the sums, such as one issued too
    // early, a change, a conversion from an exploration right or one without a mode. Counting the
    // right issued in 2004, for instance, would turn coal's 13.25 into 112.25.
    const struct {
      const char* table;
      const char* licence;
      int type;
      int mineral;
      double scale;
      const char* issued;
      const char* mode;
      double price;
      const char* ended;  // 矿权终止时间 of an archive row
    } rights[] = {
        {"采矿申请登记", "4100000510001", 1010, 11001, 30, "2005/03/01", "协议出让", 12.5, ""},
        {"采矿申请登记", "4100000510002", 1010, 11001, 10, "2004/05/01", "协议出让", 99, ""},  // issued before S
        {"采矿申请登记", "4100000520003", 1020, 52600, 0, "2005/02/01", "协议出让", 99, ""},   // a change
        {"采矿申请登记", "4200000510004", 1010, 22001, 2.555, "2005/06/01", "竞争出让", 0.75, ""},
        {"采矿申请登记", "4100000510005", 1010, 11001, 0, "2005/07/01", "探矿权转采矿权", 99, ""},
        {"采矿申请登记", "4100000510006", 1010, 11001, 0, "2005/08/01", "协议出让", 0.75, ""},
        {"采矿申请登记", "4100000510008", 1010, 11001, 0, "2005/08/15", "", 99, ""},
        {"采矿申请登记", "4100000510009", 1010, 99999, 0, "2005/08/15", "协议出让", 99, ""},        // no row's mineral
        {"项目档案", "4100000510003", 1010, 52500, 0, "2001/01/01", "协议出让", 99, "2008/01/01"},  // changed
    };
    // Runs on through the cancellations below, so rights and cancellations never share a 申请序号,
    // even across tables.
    int serial = 0;
    // The validity 2001 to 2010 covers the whole period for each right, so expiry never decides a
    // figure here. An empty end date is stored as Null.
    for (const auto& r : rights)
      data.insert(QString::fromUtf8(r.table), {{"申请序号", ++serial},
                                               {"项目类型", r.type},
                                               {"许可证号", QString::fromUtf8(r.licence)},
                                               {"开采主矿种", r.mineral},
                                               {"设计规模", r.scale},
                                               {"签发时间", dateValue(r.issued)},
                                               {"采矿权取得方式", QString::fromUtf8(r.mode)},
                                               {"应缴纳采矿权价款", r.price},
                                               {"有效期起", day("2001/01/01")},
                                               {"有效期止", day("2010/01/01")},
                                               {"矿权终止时间", dateValue(r.ended)}});
    // Ties the change 4100000520003 to the archived 4100000510003. The archive row ended only in
    // 2008, after the period, so this link has to keep the pair from counting as two valid rights.
    data.insert("采矿变更登记", {{"申请序号", 1}, {"许可证号", "4100000520003"}, {"原许可证号", "4100000510003"}});
    // The third cancellation falls one day before the start. If it counted, coal's cancelled scale
    // would be 12 instead of 5 and its count 2 instead of 1.
    const struct {
      const char* licence;
      int mineral;
      double scale;
      const char* issued;
    } cancellations[] = {{"4100000510011", 11001, 5, "2005/09/01"},
                         {"4100000510012", 52600, 1.5, "2005/09/02"},
                         {"4100000510013", 11001, 7, "2004/12/31"}};  // before the period
    for (const auto& c : cancellations)
      data.insert("采矿注销登记", {{"申请序号", ++serial},
                                   {"项目类型", 1090},
                                   {"许可证号", QString::fromUtf8(c.licence)},
                                   {"开采主矿种", c.mineral},
                                   {"生产规模", c.scale},
                                   {"签发时间", day(c.issued)},
                                   {"有效期起", day(c.issued)}});
  }

  StatRun compute(MineralGrouping grouping, bool ownLevel = false) {
    MineralStaInput input;
    input.start = day("2005/01/01");
    input.end = day("2005/12/31");
    input.grouping = grouping;
    input.ownLevelOnly = ownLevel;
    input.unitCode = "410000 河南省";
    input.mineralKeys = kMineralKeys;
    // Only the row keys follow the grouping; the mineral keys go in unchanged. The right with
    // mineral 99999 therefore stays out of province 41 as well, although its licence starts with
    // 41.
    input.rowKeys = grouping == MineralGrouping::Mineral ? kMineralKeys : QStringList{"41", "42"};
    return MineralStatistics(data.conn()).Calc_Mineral_Sta(input);
  }
};

TEST_P(MineralStatisticsTest, FillsTheSheetByMineral) {
  const StatRun run = compute(MineralGrouping::Mineral);
  ASSERT_TRUE(run.ok()) << run.failure.message.toStdString();
  ASSERT_EQ(run.table.rowCount(), 4);
  // Coal's 40 adds 30 and 10, the second from the right issued in 2004, which is not among the
  // four new ones. Column 6 is 3 because the right without an acquisition mode is new but has no
  // class. Column 7 is 12.5 + 0.75, as the converted right adds to the count in column 8 but no
  // price.
  const Cells expected{
      // coal: five valid, four new, one cancelled; scales of the new registrations, whatever their issue
      {{1, 1}, "5"},
      {{1, 2}, "4"},
      {{1, 3}, "1"},
      {{1, 4}, "40"},
      {{1, 5}, "5"},
      {{1, 6}, "3"},
      {{1, 7}, "13.25"},
      {{1, 8}, "1"},
      {{1, 9}, "2"},
      {{1, 10}, "13.25"},
      // rare earths under "52500、52600": the change counts once, never as new
      {{2, 1}, "1"},
      {{2, 3}, "1"},
      {{2, 5}, "1.5"},
      // iron: tendered
      {{3, 1}, "1"},
      {{3, 2}, "1"},
      {{3, 4}, "2.56"},
      {{3, 6}, "1"},
      {{3, 7}, "0.75"},
      {{3, 11}, "1"},
      {{3, 12}, "0.75"},
      // the total row has no scales
      {{0, 1}, "7"},
      {{0, 2}, "5"},
      {{0, 3}, "2"},
      {{0, 6}, "4"},
      {{0, 7}, "14"},
      {{0, 8}, "1"},
      {{0, 9}, "2"},
      {{0, 10}, "13.25"},
      {{0, 11}, "1"},
      {{0, 12}, "0.75"}};
  // The whole maps are compared, so a figure in a cell that should be empty fails the test just as
  // a wrong one does.
  EXPECT_EQ(filledCells(run.table), expected);
}

TEST_P(MineralStatisticsTest, FillsTheSheetByAuthority) {
  // The six valid rights are coal's five and the change. Columns 4 and 5 are missing on purpose:
  // scales are not shown when the rows are authorities.
  const Cells province41{{{1, 1}, "6"},     {{1, 2}, "4"}, {{1, 3}, "2"}, {{1, 6}, "3"},
                         {{1, 7}, "13.25"}, {{1, 8}, "1"}, {{1, 9}, "2"}, {{1, 10}, "13.25"}};
  Cells all = province41;
  const Cells province42{{{2, 1}, "1"},  {{2, 2}, "1"},      {{2, 6}, "1"},  {{2, 7}, "0.75"},
                         {{2, 11}, "1"}, {{2, 12}, "0.75"},  {{0, 1}, "7"},  {{0, 2}, "5"},
                         {{0, 3}, "2"},  {{0, 6}, "4"},      {{0, 7}, "14"}, {{0, 8}, "1"},
                         {{0, 9}, "2"},  {{0, 10}, "13.25"}, {{0, 11}, "1"}, {{0, 12}, "0.75"}};
  // Map insertion keeps existing cells, which is harmless here because this part holds only rows 0
  // and 2.
  all.insert(province42.begin(), province42.end());
  Cells ownLevel = province41;
  // With the own-level condition only licences of 410000 remain, so the total row repeats row 1
  // and row 42 stays empty.
  for (const auto& [cell, text] : province41) ownLevel[{0, cell.second}] = text;
  const struct {
    bool ownLevel;
    const Cells& expected;
  } cases[] = {{false, all}, {true, ownLevel}};
  for (const auto& c : cases) {
    const StatRun run = compute(MineralGrouping::Authority, c.ownLevel);
    ASSERT_TRUE(run.ok()) << run.failure.message.toStdString();
    EXPECT_EQ(filledCells(run.table), c.expected) << c.ownLevel;
  }
}

TEST_P(MineralStatisticsTest, AFailedQueryLeavesTheFiguresEmpty) {
  // The column is dropped after SetUp has filled the register, so only the computation meets the
  // error. The assertion matters: if the drop failed, the run would succeed and the test would
  // prove nothing.
  ASSERT_TRUE(data.conn().execute("alter table 采矿注销登记 drop column 生产规模"));
  const StatRun run = compute(MineralGrouping::Mineral);
  EXPECT_FALSE(run.ok());
  // The registrations could still be counted without that column, yet no partial figures may
  // appear.
  EXPECT_TRUE(filledCells(run.table).empty());
}

INSTANTIATE_TEST_SUITE_P(Engines, MineralStatisticsTest, bothEngines(), engineParamName);

TEST(MineralHelpers, FilterRowsAndAcquisitionModes) {
  // The joined key is split into one condition per code, in key order.
  EXPECT_EQ(MineralStatistics::Make_Mineral_Filter(kMineralKeys),
            "开采主矿种=11001 OR 开采主矿种=52500 OR 开采主矿种=52600 OR 开采主矿种=22001");
  // A key that is not a number is left out of the condition, so its text never reaches the SQL.
  EXPECT_EQ(MineralStatistics::Make_Mineral_Filter({"1' or 1=1", "7"}), "开采主矿种=7");
  // Rows are counted from 1 because row 0 is the total; -1 means that no row fits.
  EXPECT_EQ(MineralStatistics::Find_Sta_Row(kMineralKeys, "52600", MineralGrouping::Mineral), 2);
  EXPECT_EQ(MineralStatistics::Find_Sta_Row(kMineralKeys, "12345", MineralGrouping::Mineral), -1);
  EXPECT_EQ(MineralStatistics::Find_Sta_Row({"41", "42"}, "42", MineralGrouping::Authority), 2);
  // An authority must match its key whole: "4" does not find "41".
  EXPECT_EQ(MineralStatistics::Find_Sta_Row({"41", "42"}, "4", MineralGrouping::Authority), -1);
  // The mode text must match exactly. A trailing space already gives 0, the same result as an
  // empty text.
  const struct {
    const char* text;
    int mode;
  } modes[] = {{"探矿权转采矿权", 1}, {"竞争出让", 2}, {"协议出让", 3}, {"", 0}, {"协议出让 ", 0}};
  for (const auto& m : modes) EXPECT_EQ(MineralStatistics::Get_Acquire_Mode(QString::fromUtf8(m.text)), m.mode);
}

}  // namespace

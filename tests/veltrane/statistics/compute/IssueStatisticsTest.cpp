// The licence-issuance statistics on a small register with a chain of a new licence, its change
// and its extension: the chain in both modes, the three groupings, the class rule, number texts,
// the period's last day against a licence's end, the own-level condition, the detail log and a
// failed query.
#include "support/RegisterTest.h"
#include "veltrane/statistics/compute/IssueStatistics.h"
#include "veltrane/statistics/compute/Tab19Export.h"

#include "StatFixture.h"

#include "support/GisFiles.h"

#include "common/core/text/TextFile.h"

#include <QDir>
#include <QFile>

using namespace stats;
using namespace stats_test;

namespace {

// Category, code and name. The entry with code 0 names the category itself, the others its values;
// 990 and 995, used further down, are left out on purpose so that they match nothing.
const std::vector<glossary::DicEntry> kDic{
    {1, 0, "经济类型"}, {1, 100, "国有"}, {1, 110, "国有企业"}, {1, 120, "集体企业"}};

// Holds seven licences and their payments, chosen so that each rule of the count decides at least
// one of them. The tests differ only in the input they pass through compute, apart from the few
// that add rows or damage a table first.
class IssueStatisticsTest : public testworld::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // A skip in the base class ends only its own SetUp; without this return the inserts would go
    // on without a usable database.
    if (IsSkipped()) return;
    const struct {
      const char* table;
      const char* licence;
      int type;
      int economicType;
      int mineral;
      double area;
      const char* from;
      const char* to;
      const char* ended;  // 矿权终止时间 of an archive row
      const char* issued;
    } rights[] = {
        // the chain: extended (register), changed and new (archive)
        {"采矿申请登记", "4100000530001", 1030, 110, 11001, 12.34567, "2005/03/01", "2010/01/01", "", "2005/03/01"},
        {"项目档案", "4100000520001", 1020, 110, 11001, 5, "2003/01/01", "2010/01/01", "", "2005/02/01"},
        {"项目档案", "4100000510001", 1010, 110, 11001, 5, "2001/01/01", "2010/01/01", "2006/01/01", "2005/01/15"},
        // a class-70010 code no column names, ending on 1 October
        {"采矿申请登记", "4100000510004", 1010, 100, 11002, 7, "2005/05/01", "2005/10/01", "", "2005/05/01"},
        // a mineral the cache lacks
        {"采矿申请登记", "4100000510005", 1010, 120, 99999, 3, "2005/01/01", "2010/01/01", "", "2005/01/01"},
        // a class outside the sheet's list, an unmatched economic type, valid from before the period
        {"采矿申请登记", "4100000520006", 1020, 990, 99001, 2, "2004/06/01", "2010/01/01", "", "2005/04/01"},
        // ended before the period's end: not valid on it
        {"项目档案", "4100000510007", 1010, 110, 11001, 9, "2004/01/01", "2010/01/01", "2005/06/30", "2004/01/01"},
    };
    // Runs through both tables, so the mine names 矿1 to 矿7 follow the order of the list above. The
    // list's values are evaluated from left to right, so the name already sees the raised number.
    int serial = 0;
    for (const auto& r : rights)
      data.insert(QString::fromUtf8(r.table), {{"申请序号", ++serial},
                                               {"项目类型", r.type},
                                               {"许可证号", QString::fromUtf8(r.licence)},
                                               {"矿山名称", QStringLiteral("矿%1").arg(serial)},
                                               {"经济类型", r.economicType},
                                               {"开采主矿种", r.mineral},
                                               {"矿区面积", r.area},
                                               {"有效期起", dateValue(r.from)},
                                               {"有效期止", dateValue(r.to)},
                                               {"矿权终止时间", dateValue(r.ended)},
                                               {"签发时间", dateValue(r.issued)}});
    // These two rows make the chain: 4100000530001 replaces 4100000520001, which replaced
    // 4100000510001. Without them the three would count as separate licences.
    data.insert("采矿变更登记", {{"申请序号", 1}, {"许可证号", "4100000520001"}, {"原许可证号", "4100000510001"}});
    data.insert("采矿延续登记", {{"申请序号", 1}, {"许可证号", "4100000530001"}, {"原许可证号", "4100000520001"}});
    // The payment of 100 falls on the day before the period and must not appear anywhere, and the
    // empty one must count as 0. The sheet shows a tenth of what is paid here: 1.5 becomes 0.15.
    const struct {
      const char* licence;
      const char* paidOn;
      QVariant paid;
    } fees[] = {{"4100000530001", "2005/06/01", 1.5}, {"4100000520001", "2005/03/01", 2},
                {"4100000510001", "2005/01/15", 1},   {"4100000510001", "2004/12/31", 100},
                {"4100000510004", "2005/07/01", {}},  {"4100000520006", "2005/08/01", 12.3456}};
    for (const auto& f : fees)
      data.insert(
          "采矿权缴费",
          {{"许可证号", QString::fromUtf8(f.licence)}, {"缴费日期", dateValue(f.paidOn)}, {"实缴使用费", f.paid}});
  }

  // Runs one computation over a period starting on 1 January 2005. The defaults describe the usual
  // case, so a test names only what it varies.
  IssueRun compute(bool standard, IssueGrouping grouping, const char* end = "2005/12/31", bool writeLog = false,
                   const char* unitCode = "410000 河南省", bool ownLevel = false) {
    IssueStaInput input;
    input.start = day("2005/01/01");
    input.end = day(end);
    input.standard = standard;
    input.grouping = grouping;
    input.ownLevelOnly = ownLevel;
    input.unitCode = QString::fromUtf8(unitCode);
    input.writeLog = writeLog;
    input.programFolder = data.folder().path();
    // One code per sheet row, in order; the table gets a total row on top. Two codes therefore
    // give 3 rows and four give 5.
    input.groupRowCodes =
        grouping == IssueGrouping::Authority ? std::vector<qint16>{41, 1} : std::vector<qint16>{100, 110, 120, 170};
    IssueStatistics statistics(data.conn(), caches);
    return statistics.Calc_Issue_Sta(input);
  }

  // Declared before caches, which is built from it; members are initialised in the order of
  // declaration.
  std::vector<glossary::MineralCode> minerals = testMinerals();
  glossary::CodeCaches caches{kDic, minerals};
};

// Standard mode counts what is valid on the period's last day, a chain only by its newest licence.
// The other mode counts what was issued within the period. Both round the area to four decimals
// and keep five for the fees.
TEST_P(IssueStatisticsTest, CountsTheNewestRegistrationOfAChainAndTidiesTheNumbers) {
  // Only two licences reach the sheet: the extension in row 2, for code 110, and the one with
  // economic type 990, which falls to row 4. Their areas give the total 12.34567 + 2 = 14.34567,
  // shown as 14.3457. Code 100 stays empty because its licence ended on 1 October.
  const Cells standardSheet{
      {{2, 1}, "1"},       {{2, 2}, "1"},  {{2, 3}, "1"},        {{2, 17}, "12.3457"},
      {{2, 18}, "0.15"},                                          // the extension only
      {{4, 1}, "0"},       {{4, 17}, "2"}, {{4, 18}, "1.23456"},  // unlisted class: area and fees, count taken back
      {{0, 1}, "1"},       {{0, 2}, "1"},  {{0, 3}, "1"},        {{0, 17}, "14.3457"},
      {{0, 18}, "1.38456"}};
  // All three links of the chain were issued in 2005 and count, so row 2 shows 3 and the fees (1.5
  // + 2 + 1) / 10 = 0.45. The total area is 12.34567 + 7 + 2 = 21.34567. The licence issued in
  // 2004 is left out.
  const Cells annualSheet{{{1, 1}, "1"},        {{1, 2}, "0"},       {{1, 17}, "7"},
                          {{1, 18}, "0"},  // 11002: 能源 taken back; an empty fee
                          {{2, 1}, "3"},        {{2, 2}, "3"},       {{2, 3}, "3"},
                          {{2, 17}, "12.3457"}, {{2, 18}, "0.45"},  // area once
                          {{4, 1}, "0"},        {{4, 17}, "2"},      {{4, 18}, "1.23456"},
                          {{0, 1}, "4"},        {{0, 2}, "3"},       {{0, 3}, "3"},
                          {{0, 17}, "21.3457"}, {{0, 18}, "1.68456"}};
  // The same two licences as on the standard sheet, placed by project type: 1030 goes to row 3 and
  // 1020 to row 4.
  const Cells byKind{{{3, 1}, "1"}, {{3, 2}, "1"},        {{3, 3}, "1"},        {{3, 17}, "12.3457"}, {{3, 18}, "0.15"},
                     {{4, 1}, "0"}, {{4, 17}, "2"},       {{4, 18}, "1.23456"}, {{0, 1}, "1"},        {{0, 2}, "1"},
                     {{0, 3}, "1"}, {{0, 17}, "14.3457"}, {{0, 18}, "1.38456"}};
  // Both licence numbers begin with 41, the first row code, so row 1 takes everything and equals
  // the total.
  const Cells byAuthority{{{1, 1}, "1"}, {{1, 2}, "1"}, {{1, 3}, "1"}, {{1, 17}, "14.3457"}, {{1, 18}, "1.38456"},
                          {{0, 1}, "1"}, {{0, 2}, "1"}, {{0, 3}, "1"}, {{0, 17}, "14.3457"}, {{0, 18}, "1.38456"}};
  const struct {
    bool standard;
    IssueGrouping grouping;
    int rows;
    const Cells& expected;
  } cases[] = {{true, IssueGrouping::EconomicType, 5, standardSheet},
               {false, IssueGrouping::EconomicType, 5, annualSheet},
               {true, IssueGrouping::RegistrationKind, 5, byKind},
               {true, IssueGrouping::Authority, 3, byAuthority}};
  for (const auto& c : cases) {
    const IssueRun run = compute(c.standard, c.grouping);
    ASSERT_TRUE(run.ok()) << run.failure.message.toStdString();
    EXPECT_EQ(run.table.rowCount(), c.rows);
    // Compares all filled cells at once, so a figure in a cell that is not listed fails as well as
    // a wrong one.
    EXPECT_EQ(filledCells(run.table), c.expected) << c.standard << " " << int(c.grouping);
  }
}

// The licence with code 100 ends on 1 October 2005. A period ending on 30 September still counts
// it, one ending on 1 October no longer does: the end date itself is not a valid day.
TEST_P(IssueStatisticsTest, ALicenceEndingAfterThePeriodsLastDayIsValidOnIt) {
  EXPECT_EQ(compute(true, IssueGrouping::EconomicType, "2005/09/30").table.text(1, 1), "1");
  EXPECT_EQ(compute(true, IssueGrouping::EconomicType, "2005/10/01").table.text(1, 1), "");
}

TEST_P(IssueStatisticsTest, OwnLevelKeepsTheAuthoritysLicences) {
  // The licence numbers here begin with 410000, the unit's own code, so the condition removes
  // nothing and the total stays 1.
  EXPECT_EQ(compute(true, IssueGrouping::EconomicType, "2005/12/31", false, "410000 河南省", true).table.text(0, 1),
            "1");
  // No licence number begins with 42, so neither counts nor areas nor fees may remain, not even as
  // zeros.
  EXPECT_TRUE(
      filledCells(compute(true, IssueGrouping::EconomicType, "2005/12/31", false, "42'000 x", true).table).empty());
}

TEST_P(IssueStatisticsTest, TheDetailLogListsEveryRowWithItsVerdict) {
  const IssueRun run = compute(true, IssueGrouping::EconomicType, "2005/12/31", true);
  ASSERT_TRUE(run.ok());
  EXPECT_TRUE(run.logWritten);
  const TextFile::ReadResult log = TextFile::readLines(data.folder().filePath("发证统计详细信息.log"));
  ASSERT_TRUE(log.result.ok());
  // Five heading lines and five entries. The two licences no longer valid on the last day, 矿4 and
  // 矿7, are not listed at all.
  ASSERT_EQ(log.lines.size(), 10);
  EXPECT_EQ(log.lines[0], "*************采矿权发证情况统计详细信息*************");
  EXPECT_EQ(log.lines[4], "序号,项目状态,许可证号,矿山名称,有效期限,经济类型,项目类型,错误状态");
  EXPECT_EQ(log.lines[5], "1,[登记],4100000530001,矿1,2005/3/1～2010/1/1,煤,国有企业,延续,OK");
  // Rejected rows get *0* in place of a serial number and don't use one up, so the next accepted
  // row is number 2.
  EXPECT_EQ(log.lines[6], "*0*,[登记],4100000510005,矿5,2005/1/1～2010/1/1,未知,集体企业,新立,【矿种不标准】");
  // An unlisted class is accepted with OK although its count is taken back on the sheet; the
  // unmatched economic type leaves its field empty.
  EXPECT_EQ(log.lines[7], "2,[登记],4100000520006,矿6,2004/6/1～2010/1/1,未列类,,变更,OK");
  // Archive rows show the date the right was ended, not the licence's own end. This one has none,
  // so nothing follows the sign, while the next shows 2006/1/1.
  EXPECT_EQ(log.lines[8], "*0*,[档案],4100000520001,矿2,2003/1/1～,煤,国有企业,变更,【原许可证号参与统计】");
  EXPECT_EQ(log.lines[9], "*0*,[档案],4100000510001,矿3,2001/1/1～2006/1/1,煤,国有企业,新立,【原许可证号参与统计】");
  EXPECT_TRUE(IssueScan::logNotice(data.folder().path()).startsWith("发证情况统计的详细信息输出到\r\n   ["));
}

TEST_P(IssueStatisticsTest, AFailedQueryLeavesTheFiguresAndTheLogEmpty) {
  // Removing the fee column makes a query of the computation fail while the licence tables are
  // still readable.
  ASSERT_TRUE(data.conn().execute("alter table 采矿权缴费 drop column 实缴使用费"));
  const IssueRun run = compute(true, IssueGrouping::EconomicType, "2005/12/31", true);
  EXPECT_FALSE(run.ok());
  // Nothing half computed may be handed out: a failed run returns a table without figures and
  // writes no log file.
  EXPECT_TRUE(filledCells(run.table).empty());
  EXPECT_FALSE(run.logWritten);
  EXPECT_FALSE(QFile::exists(data.folder().filePath("发证统计详细信息.log")));
}

TEST_P(IssueStatisticsTest, TheForm19TableTakesOneRecordPerCountedSlot) {
  // Adds a registered licence with area 1 and no payment, valid until 2010.
  const auto right = [this](int serial, const char* licence, int type, int economicType, int mineral,
                            const char* from) {
    data.insert("采矿申请登记", {{"申请序号", serial},
                                 {"项目类型", type},
                                 {"许可证号", QString::fromUtf8(licence)},
                                 {"经济类型", economicType},
                                 {"开采主矿种", mineral},
                                 {"矿区面积", 1},
                                 {"有效期起", day(from)},
                                 {"有效期止", day("2010/01/01")}});
  };
  right(20, "4100000510020", 1010, 995, 11001, "2005/02/01");  // no economic row: "140", 其他
  right(21, "4100000520021", 1020, 120, 22001, "2005/04/01");  // 变更 of the third row
  const QString path = data.folder().filePath("out/tab_19.dbf");
  // The target folder is created first, so the failed copy below can only be due to the template
  // not being there.
  ASSERT_TRUE(QDir().mkpath(data.folder().filePath("out")));
  EXPECT_FALSE(Tab19Export::copyTemplate(data.folder().path(), path));  // no template in the folder yet
  ASSERT_TRUE(data.folder().copyStaged("tab_19.sys"));
  ASSERT_TRUE(Tab19Export::copyTemplate(data.folder().path(), path));
  Tab19Input input;
  input.start = day("2005/01/01");
  input.end = day("2005/12/31");
  input.unitCode = "410000 河南省";
  input.programFolder = data.folder().path();
  // Codes and labels belong together by position: the label at an index names the row of the code
  // at that index.
  input.groupRowCodes = {100, 110, 120, 170};
  input.rowLabels = {"1.国有", "2.国有企业", "3.港澳台独资经营企业", "4.其他"};
  const Tab19Run run = Tab19Export(data.conn(), caches).Export_Tab19_DBF(path, input);
  ASSERT_TRUE(run.ok) << run.failure.toStdString();
  // One record each for the chain's extension and the two licences added above.
  EXPECT_EQ(run.records, 3);  // the unlisted class's slot counts nothing and writes no record
  // Dated as written (years since 1900), not as the template.
  const QDate today = QDate::currentDate();
  const QByteArray header = test::fileBytes(path);
  // The header bytes up to index 29 are read next; a shorter file must stop the test here.
  ASSERT_GT(header.size(), 29);
  // Bytes 1 to 3 of a DBF header hold the date of the last update. Counted from 1900, the year
  // 2024 is stored as 124.
  EXPECT_EQ(quint8(header[1]), today.year() - 1900);
  EXPECT_EQ(quint8(header[2]), today.month());
  EXPECT_EQ(quint8(header[3]), today.day());
  EXPECT_EQ(quint8(header[29]), 0x7A);
  const QString listing = test::ogrinfoAll(path);
  // Placed after the byte checks, so those still run on a machine without the tool.
  if (listing.isEmpty()) GTEST_SKIP() << "ogrinfo is not installed";
  // Collects one field's value from each record of the listing, in file order. The " (" after the
  // name keeps 经济类型 from also matching 经济类型码, and everything after the first " = " is the value.
  const auto values = [&listing](const QString& field) {
    QStringList found;
    for (const QString& line : listing.split(u'\n'))
      if (line.trimmed().startsWith(field + " (")) found << line.section(" = ", 1).trimmed();
    return found;
  };
  // The records follow the sheet's rows, not the order of insertion: the licence without an
  // economic row was added before the one with code 120 but comes last, as 140.
  EXPECT_EQ(values("经济类型码"), QStringList({"110", "120", "140"}));
  // The second name is neither the row label passed in nor the glossary's 集体企业 for code 120.
  EXPECT_EQ(values("经济类型"), QStringList({"国有企业", "港、澳、台商独资经营企业", "其他"}));
  EXPECT_EQ(values("登记类别"), QStringList({"延续", "变更", "新立"}));
  EXPECT_EQ(values("煤"), QStringList({"1", "0", "1"}));
  EXPECT_EQ(values("铁矿"), QStringList({"0", "1", "0"}));
  EXPECT_EQ(values("政区码"), QStringList({"410000", "410000", "410000"}));
  // The extension's payment of 1.5 appears as 0.1500, a tenth as on the sheet; the two added
  // licences have no payments and give zero.
  EXPECT_EQ(values("矿业权费"), QStringList({"0.1500", "0.0000", "0.0000"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, IssueStatisticsTest, bothEngines(), engineParamName);

// A key holds the leading digits of a code, and rows count from 1 because row 0 is the total: "11"
// finds 110 in row 2. An unknown economic key such as "99" goes to the row of 170, not to the last
// row, which is why 180 is in the list. An unknown authority goes to row 1, here the row of code
// 1.
TEST(IssueGroupRows, KeysFindTheirRows) {
  const std::vector<qint16> economic{100, 110, 120, 170, 180};
  const std::vector<qint16> provinces{1, 41, 42};
  const struct {
    const std::vector<qint16>& codes;
    IssueGrouping grouping;
    const char* key;
    int row;
  } cases[] = {{economic, IssueGrouping::EconomicType, "11", 2}, {economic, IssueGrouping::EconomicType, "17", 4},
               {economic, IssueGrouping::EconomicType, "99", 4}, {economic, IssueGrouping::EconomicType, "18", 5},
               {provinces, IssueGrouping::Authority, "42", 3},   {provinces, IssueGrouping::Authority, "10", 1},
               {provinces, IssueGrouping::Authority, "01", 1},   {provinces, IssueGrouping::Authority, "4", 1},
               {provinces, IssueGrouping::Authority, "43", 1}};
  for (const auto& c : cases) EXPECT_EQ(IssueStatistics::Get_Group_Row(c.codes, c.grouping, c.key), c.row) << c.key;
}

}  // namespace

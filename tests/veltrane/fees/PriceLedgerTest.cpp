// Price payments: the shapes of a settlement, totals in exact decimals, the register's price due,
// the input check, lookups in the case tables, values that stay values, and a save that fails
// halfway rolled back whole, on both engines.
#include "support/RegisterTest.h"
#include "tests/support/veltrane/NewRegFixture.h"

#include "common/core/db/SchemaNames.h"
#include "support/Reads.h"
#include "tests/support/TestConstants.h"
#include "veltrane/fees/PriceLedger.h"

using namespace fees;

namespace {

// Saves, loads, looks up and deletes the price rows of a licence on both engines, then tests the
// input check alone. A settlement is capitalised, a lump sum, a mix of these two, or instalments.
// A save replaces the licence's stored rows, writes the joint total on each new row and fills the
// register's price due if that is empty, all in one transaction. This helper gives an entry with
// the boxes of every mode filled, so a test changes only what it is about.
PriceEntry entryOf(PriceMode mode) {
  PriceEntry e;
  e.licence = testworld::kRightLicence;
  e.holder = QStringLiteral("甲矿业公司");
  e.archiveNo = testworld::kRightLicence;
  e.mode = mode;
  // Index 0 is the approved amount and index 2 the approval date; the input check is tested
  // through these positions.
  e.capital = {"100.5", "国土资发[2005]1号", "2005/03/01", "转增"};
  // Index 0 is the amount paid, 1 the late fee and 4 the payment date.
  e.lumpSum = {"20.25", "", "0.5", "", "2005/04/01", "现金"};
  e.count = "3";
  // The columns begin with number, planned date, planned amount, amount paid and payment date, and
  // end with the remark. The planned amounts add up to 10 + 20 + 30.5 = 60.5, the total of the
  // settlement.
  e.grid = {{"1", "2005/01/01", "10", "10", "2005/01/02", "", "", "", ""},
            {"2", "2006/01/01", "20", "", "", "", "", "", ""},
            {"3", "2007/01/01", "30.5", "", "", "", "", "", "末期"}};
  return e;
}

class PriceLedgerTest : public testworld::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // Without this return a skipped engine would still get the insert, because a skip in the base
    // SetUp leaves only that function.
    if (IsSkipped()) return;
    data.insert(QStringLiteral("采矿申请登记"), {{"申请序号", 1},
                                                 {"项目类型", 1010},
                                                 {"许可证号", testworld::kRightLicence},
                                                 {"项目档案号", testworld::kRightLicence},
                                                 {"申请人", "甲矿业公司"}});
  }
  // A null price due reads as 0 here, which the test of the failed save relies on.
  double priceDue() {
    return readValue(data.conn().scalar(QStringLiteral("select 应缴纳采矿权价款 from ") + schema::kRegisterTable +
                                        QStringLiteral(" where 申请序号 = 1")))
        .toDouble();
  }
  // The data member comes from the base class, so its connection is already there when the ledger
  // is built.
  PriceLedger ledger{data.conn()};
};

TEST_P(PriceLedgerTest, EachShapeStoresItsRowsAndTotal) {
  struct Case {
    PriceMode mode;
    bool mixed;
    int rows;
    double total;
  };
  // All four cases save the same licence in turn, so the row counts also show replacement: after
  // the two mixed rows the instalments leave three rows, not five.
  const Case cases[] = {
      {PriceMode::Capital, false, 1, 100.5},
      {PriceMode::LumpSum, false, 1, 20.25},
      {PriceMode::LumpSum, true, 2, 120.75},  // Val(实缴金额) + Val(批准转增金额) on both rows
      {PriceMode::Instalments, false, 3, 60.5},
  };
  for (const Case& c : cases) {
    PriceEntry e = entryOf(c.mode);
    e.mixed = c.mixed;
    const PriceSaveResult saved = ledger.save(e);
    ASSERT_TRUE(saved.result.ok) << saved.result.message.toStdString();
    EXPECT_TRUE(saved.refused.isEmpty());
    EXPECT_EQ(data.count(schema::kPriceTable), c.rows) << int(c.mode);
    // The total is repeated on each row, so as many rows match it as the settlement has.
    EXPECT_EQ(data.count(schema::kPriceTable, QStringLiteral("总价款 = ?"), {c.total}), c.rows) << int(c.mode);
    const std::optional<PriceRecord> loaded = readValue(ledger.load(testworld::kRightLicence));
    ASSERT_TRUE(loaded);
    // A mixed settlement loads with mode 0 and the mixed flag set, although it was saved from the
    // lump-sum mode.
    EXPECT_EQ(loaded->loadedMode, c.mixed ? 0 : int(c.mode));
    EXPECT_EQ(loaded->mixed, c.mixed);
  }
  // The last case of the loop is still stored, so the details of the instalments can be read here.
  const std::optional<PriceRecord> instalments = readValue(ledger.load(testworld::kRightLicence));
  EXPECT_EQ(instalments->count, 3);
  EXPECT_EQ(instalments->total, QStringLiteral("60.500"));
  EXPECT_EQ(instalments->instalments[0][1], QStringLiteral("2005/01/01"));
  EXPECT_EQ(instalments->instalments[2][2], QStringLiteral("30.500"));
  EXPECT_EQ(instalments->instalments[1][3], QStringLiteral("0.000"));  // an empty cell stores 0
  EXPECT_EQ(instalments->instalments[2][8], QStringLiteral("末期"));
  // The register took the first total (100.5) and keeps it.
  EXPECT_DOUBLE_EQ(priceDue(), 100.5);
}

TEST_P(PriceLedgerTest, DeleteByModeLeavesTheOtherPart) {
  // The lump-sum mode with the mixed flag writes two rows, one under 总期数 0 and one under 1.
  PriceEntry e = entryOf(PriceMode::LumpSum);
  e.mixed = true;
  ASSERT_TRUE(ledger.save(e).result.ok);
  EXPECT_TRUE(readValue(ledger.exists(testworld::kRightLicence, 0)));
  // The second argument selects the part by its 总期数, so only the capitalised row goes.
  ASSERT_TRUE(ledger.remove(testworld::kRightLicence, 0).ok);
  EXPECT_FALSE(readValue(ledger.exists(testworld::kRightLicence, 0)));
  EXPECT_TRUE(readValue(ledger.exists(testworld::kRightLicence, 1)));
  // Typed text never widens a statement.
  ASSERT_TRUE(ledger.remove(QStringLiteral("11' or '1'='1"), 1).ok);
  EXPECT_EQ(data.count(schema::kPriceTable), 1);
  e.licence = QStringLiteral("11' or '1'='1");
  e.holder = QStringLiteral("x'); delete from ") + schema::kPriceTable + QStringLiteral("; --");
  // The odd licence is stored as plain text. The entry is still mixed, so it adds two rows to the
  // one that remained, which makes three and leaves the table standing.
  ASSERT_TRUE(ledger.save(e).result.ok);
  EXPECT_EQ(data.count(schema::kPriceTable), 3);
  EXPECT_FALSE(readValue(ledger.findLicence(QStringLiteral("' or ''='"))));
}

TEST_P(PriceLedgerTest, RefusedValuesAreReportedAndLeftEmpty) {
  PriceEntry e = entryOf(PriceMode::Instalments);
  e.grid[1][2] = QStringLiteral("二十");  // left out of the total, its own row stores Val = 0
  e.grid[0][0] = QStringLiteral("1.5");   // no whole instalment number
  // A value that does not convert does not stop the save: the rows are stored and each refusal is
  // reported in the result.
  const PriceSaveResult saved = ledger.save(e);
  ASSERT_TRUE(saved.result.ok) << saved.result.message.toStdString();
  ASSERT_EQ(saved.refused.size(), 2);
  EXPECT_TRUE(saved.refused[0].startsWith(u"错误代码： 13\n\r")) << saved.refused[0].toStdString();
  // The unreadable second amount is left out, which leaves 10 + 30.5 = 40.5.
  EXPECT_EQ(saved.total, *money::Decimal::parse(u"40.5"));
  EXPECT_EQ(data.count(schema::kPriceTable, QStringLiteral("期数 is null")), 1);
}

TEST_P(PriceLedgerTest, AFailedSaveRestoresTheStoredRows) {
  ASSERT_TRUE(ledger.save(entryOf(PriceMode::Capital)).result.ok);
  const bool sqlite = GetParam() == TestEngine::SQLite;
  // The trigger refuses only instalment 3, so the save fails after the old row has been removed
  // and two new ones written. PostgreSQL needs the function before the trigger that calls it,
  // hence the order of the list.
  const QStringList refuse =
      sqlite ? QStringList{QStringLiteral("create trigger refuse3 before insert on 采矿权价款 when new.期数 = 3 "
                                          "begin select raise(abort, 'refused'); end")}
             : QStringList{QStringLiteral("create function refuse3() returns trigger as $$ begin if new.期数 = 3 then "
                                          "raise exception 'refused'; end if; return new; end $$ language plpgsql"),
                           QStringLiteral("create trigger refuse3 before insert on 采矿权价款 for each row execute "
                                          "function refuse3()")};
  for (const QString& sql : refuse) ASSERT_TRUE(data.conn().execute(sql).ok) << sql.toStdString();
  // The earlier save had filled the price due, and a filled value is kept. Emptying it gives the
  // failing save something to fill, so a write that was not rolled back would show.
  ASSERT_TRUE(
      data.conn()
          .execute(QStringLiteral("update ") + schema::kRegisterTable + QStringLiteral(" set 应缴纳采矿权价款 = null"))
          .ok);
  const PriceSaveResult saved = ledger.save(entryOf(PriceMode::Instalments));
  EXPECT_FALSE(saved.result.ok);
  EXPECT_TRUE(saved.result.message.contains(u"refused"));
  // One row is the capitalised one from before; a partial save would have left the first two
  // instalments.
  EXPECT_EQ(data.count(schema::kPriceTable), 1);
  EXPECT_TRUE(readValue(ledger.exists(testworld::kRightLicence, 0)));  // the capitalised row is back
  EXPECT_DOUBLE_EQ(priceDue(), 0);                                     // and the register was not touched
}

TEST_P(PriceLedgerTest, LooksLicencesUpInTheCaseTables) {
  // The transfer row has its own archive number, so the test can tell it from the register's row.
  data.insert(QStringLiteral("采矿转让登记"),
              {{"申请序号", 7}, {"原许可证号", testworld::kRightLicence}, {"受让人", "乙公司"}, {"项目档案号", "X1"}});
  data.insert(QStringLiteral("采矿变更登记"),
              {{"申请序号", 8}, {"许可证号", testworld::kRightLicence}, {"申请人", "丙公司"}});
  EXPECT_EQ(readValue(ledger.findLicence(testworld::kRightLicence))->holder, QStringLiteral("甲矿业公司"));
  // Transfers are searched by 原许可证号 and name the holder in 受让人, while the change table uses 许可证号
  // and 申请人.
  EXPECT_EQ(readValue(ledger.findLicenceOther(QStringLiteral("采矿转让登记"), testworld::kRightLicence))->holder,
            QStringLiteral("乙公司"));
  EXPECT_EQ(readValue(ledger.findLicenceOther(QStringLiteral("采矿转让登记"), testworld::kRightLicence))->archiveNo,
            QStringLiteral("X1"));
  EXPECT_EQ(readValue(ledger.findLicenceOther(QStringLiteral("采矿变更登记"), testworld::kRightLicence))->holder,
            QStringLiteral("丙公司"));
  // No row was stored in this table, so the lookup succeeds and finds nothing.
  EXPECT_FALSE(readValue(ledger.findLicenceOther(QStringLiteral("采矿注销登记"), testworld::kRightLicence)));
  // A text that is not one of the case tables finds no licence either.
  EXPECT_FALSE(
      readValue(ledger.findLicenceOther(QStringLiteral("采矿申请登记; drop table x"), testworld::kRightLicence)));
}

INSTANTIATE_TEST_SUITE_P(Engines, PriceLedgerTest, bothEngines(), engineParamName);

TEST(PriceInput, ChecksTheChosenModeOnly) {
  struct Case {
    PriceMode mode;
    int field;  // capital/lump-sum box, or 10 * row + column for the grid
    const char* text;
    const char* message;
  };
  // The value -1 changes nothing, so the first case shows that a complete entry passes. For the
  // grid, 22 means row 2, column 2, the planned date.
  const Case cases[] = {
      {PriceMode::Capital, -1, "", ""},
      {PriceMode::Capital, 0, "一百", "批准转增金额应为数值!"},
      {PriceMode::Capital, 2, "", "批准日期应为日期!"},
      {PriceMode::LumpSum, 0, "", "实缴金额应为数值!"},
      {PriceMode::LumpSum, 4, "2005/02/30", "缴纳日期应为日期!"},
      {PriceMode::LumpSum, 1, "x", ""},  // 滞纳金 is not tested
      {PriceMode::Instalments, 14, "", "实缴金额应为数值!"},
      {PriceMode::Instalments, 22, "x", "计划时间应为日期!"},
      {PriceMode::Instalments, 26, "x", ""},
  };
  for (const Case& c : cases) {
    PriceEntry e = entryOf(c.mode);
    // The helper leaves the payments of instalments 2 and 3 empty, which a save accepts but this
    // check refuses. They are filled in first, so that the changed cell is the only possible
    // fault.
    e.grid[1][3] = "0";
    e.grid[1][4] = "2006/01/02";
    e.grid[2][3] = "0";
    e.grid[2][4] = "2007/01/02";
    const QString text = QString::fromUtf8(c.text);
    if (c.mode == PriceMode::Capital && c.field >= 0) e.capital[size_t(c.field)] = text;
    if (c.mode == PriceMode::LumpSum && c.field >= 0) e.lumpSum[size_t(c.field)] = text;
    // Rows and columns count from 1 in the case and from 0 in the grid: 14 goes to grid[0][3].
    if (c.mode == PriceMode::Instalments) e.grid[c.field / 10 - 1][size_t(c.field % 10 - 1)] = text;
    const PriceFault fault = checkPriceEntry(e);
    EXPECT_EQ(fault.message, QString::fromUtf8(c.message)) << c.field;
    if (c.mode == PriceMode::Instalments && !fault.ok()) {
      // The fault reports its place counted from 1, in the same numbering as the cases.
      EXPECT_EQ(fault.row, c.field / 10);
      EXPECT_EQ(fault.column, c.field % 10);
    }
  }
  const struct {
    const char* text;
    int count;  // 0: refused
  } counts[] = {{"6", 6}, {"06", 6}, {"2", 2}, {"1", 0}, {"7", 0}, {"2.5", 0}, {"", 0}, {"x", 0}};
  // Whole numbers from 2 to 6 are accepted and a leading zero does no harm. The value 1 is
  // refused, as are fractions, empty text and letters.
  for (const auto& c : counts) EXPECT_EQ(instalmentCount(QString::fromLatin1(c.text)).value_or(0), c.count) << c.text;
}

}  // namespace

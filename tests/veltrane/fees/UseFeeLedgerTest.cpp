// The use-fee payments: loading a registered licence with its fee, spans of years shared exactly,
// replacing a recorded year at the clerk's word, the history under a right's licence numbers, typed
// values that stay values, and a failed year rolled back whole, on both engines.
#include "support/RegisterTest.h"
#include "tests/support/TestConstants.h"

#include "common/core/db/SchemaNames.h"

#include "support/Reads.h"
#include "veltrane/fees/UseFeeLedger.h"

using namespace fees;

namespace {

// Runs the use-fee ledger against a database and checks both what it returns and which rows it
// leaves behind. The fixture registers one licence that the ledger can load and one that it must
// pass over. Tests then save spans of years and read the fee table back through a bound query, a
// row count or the ledger's own history and payment calls. A save splits one span into a row per
// year, puts a question to a callback when a year is already recorded, and reports the years
// written, the years kept and the failures separately.
const QString kEarlier = QStringLiteral("1100000410007");

using testworld::kRightLicence;

class UseFeeLedgerTest : public testworld::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    // A skip raised in the base SetUp returns from that function alone, so this one has to stop by
    // itself before it touches the database.
    if (IsSkipped()) return;
    // The archive number differs from the licence number on purpose: the load test can then tell
    // which of the two ends up in archiveNo.
    data.insert(schema::kRegisterTable, {{"申请序号", 1},
                                         {"项目类型", 1020},
                                         {"许可证号", kRightLicence},
                                         {"项目档案号", kEarlier},
                                         {"申请人", "甲矿业公司"},
                                         {"矿区面积", 12.3}});
    data.insert(schema::kRegisterTable, {{"申请序号", 2}, {"项目类型", 1}, {"许可证号", "1100000510009"}});
  }
  // Amounts cover the whole span, not one year. The exemption stays at 1.0 whatever due and paid
  // are, so spans such as due 25, paid 25 do not balance and are still written: the ledger stores
  // the amounts without comparing them.
  FeeSpan span(const QString& start, const QString& years, const QString& due, const QString& paid) {
    FeeSpan s;
    s.licence = kRightLicence;
    s.startYear = start;
    s.years = years;
    s.holder = QStringLiteral("甲矿业公司");
    s.area = QStringLiteral("12.3000");
    s.due = due;
    s.paid = paid;
    s.lateFee = QStringLiteral("0.5");
    s.reduction = QString();
    s.exemption = QStringLiteral("1.0");
    s.date = QStringLiteral("2005/03/01");
    s.archiveNo = kEarlier;
    return s;
  }
  QString stored(const QString& column, const QString& year) {
    return readValue(data.conn().scalar(QStringLiteral("select ") + column +
                                            QStringLiteral(" from 采矿权缴费 where 许可证号 = ? and 缴费年度 = ?"),
                                        {kRightLicence, year}))
        .toString();
  }
  // Built from data.conn() while the fixture is constructed, before SetUp inserts any row. This
  // works because members of the base class are constructed first.
  UseFeeLedger ledger{data.conn(), money::Decimal::parse(u"1000"), true};
};

// The area of 12.3 costs 12.5 a year at the rate of 1000, so the area does not enter the fee as it
// stands.
TEST_P(UseFeeLedgerTest, LoadsARegisteredLicenceWithTheFeeOfItsYears) {
  LicenceFee fee;
  EXPECT_EQ(readValue(ledger.load(kRightLicence, QStringLiteral("3"), &fee)), LicenceLoad::Found);
  EXPECT_EQ(fee.holder, QStringLiteral("甲矿业公司"));
  EXPECT_EQ(fee.areaText, QStringLiteral("12.3000"));
  EXPECT_EQ(fee.archiveNo, kEarlier);
  EXPECT_EQ(fee.dueText, QStringLiteral("37.5"));  // 3 × 12.5
  EXPECT_EQ(readValue(ledger.load(kRightLicence, QStringLiteral("x"), &fee)), LicenceLoad::Found);
  EXPECT_EQ(fee.dueText, QStringLiteral("12.5"));  // a years text that is no number counts as one year
  // Not registered (项目类型 1), unknown, or a typed text that tries to widen the query.
  for (const char* licence : {"1100000510009", "1100000510002", "11' or '1'='1"})
    EXPECT_EQ(readValue(ledger.load(QString::fromUtf8(licence), QStringLiteral("1"))), LicenceLoad::NotFound)
        << licence;
  // A rate this large must come back as its own result, Overflow, so that a caller can tell it
  // from an unknown licence.
  UseFeeLedger huge{data.conn(), money::Decimal::parse(u"1e12"), true};
  EXPECT_EQ(readValue(huge.load(kRightLicence, QStringLiteral("1"), &fee)), LicenceLoad::Overflow);
}

TEST_P(UseFeeLedgerTest, SpansShareDueAndPaidExactlyAndRepeatTheRest) {
  const FeeSaveReport report = ledger.save(span("2005", "3", "10.0", "9.0"), [](const QString&) { return true; });
  EXPECT_EQ(report.written, (QList<int>{2005, 2006, 2007}));
  EXPECT_TRUE(report.failures.isEmpty()) << report.failures.join(u'|').toStdString();
  for (const char* year : {"2005", "2006", "2007"}) {
    const QString y = QString::fromLatin1(year);
    // The share of 10.0 over 3 years has to be the decimal with 14 places. EXPECT_DOUBLE_EQ allows
    // 4 units in the last place, about 1.8e-15 here, while 10.0 / 3 computed as a double lies
    // about 3.3e-15 away and would not match.
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("应缴使用费"), y).toDouble(), 3.33333333333333) << year;
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("实缴使用费"), y).toDouble(), 3) << year;
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("滞纳金"), y).toDouble(), 0.5) << year;
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("免缴金额"), y).toDouble(), 1) << year;
    EXPECT_EQ(stored(QStringLiteral("项目档案号"), y), kEarlier);
  }
  EXPECT_EQ(data.count(schema::kUseFeeTable, QStringLiteral("减缴金额 is null")), 3);  // an empty reduction stays Null
  // Zero years leave nothing to divide by and give a failure with code 11. A negative count covers
  // no year, so it reports no failure either. The row count below shows that neither call wrote
  // anything.
  EXPECT_TRUE(ledger.save(span("2008", "0", "10", "10"), {}).failures.first().startsWith(u"错误代码:  11\n\r"));
  EXPECT_TRUE(ledger.save(span("2008", "-2", "10", "10"), {}).failures.isEmpty());
  EXPECT_EQ(data.count(schema::kUseFeeTable), 3);
}

// The first save leaves 12.5 in 2005 and 2006 (25 over 2 years); the second offers 10 a year (30
// over 3). The stored amount therefore tells which save a row came from.
TEST_P(UseFeeLedgerTest, ARecordedYearIsReplacedOnlyOnYes) {
  ledger.save(span("2005", "2", "25", "25"), {});
  QStringList asked;
  // 2005: keep; 2006: replace; 2007: new.
  const FeeSaveReport report = ledger.save(span("2005", "3", "30", "30"), [&](const QString& question) {
    asked << question;
    // Yes to the second question alone. Were 2007 to raise a question too, it would be the third,
    // get No and be missing from the written years.
    return asked.size() == 2;
  });
  EXPECT_EQ(asked.first(), QStringLiteral("许可证[1100000510001]2005年度的采矿使用费已缴! 是否进行变更?"));
  EXPECT_EQ(report.kept, QList<int>{2005});
  EXPECT_EQ(report.written, (QList<int>{2006, 2007}));
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("应缴使用费"), QStringLiteral("2005")).toDouble(), 12.5);
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("应缴使用费"), QStringLiteral("2006")).toDouble(), 10);
  EXPECT_EQ(data.count(schema::kUseFeeTable), 3);
}

// Quotes, semicolons and comment marks in the licence, holder and remark must reach the table
// unchanged. The licence is not in the register, and the save still writes it.
TEST_P(UseFeeLedgerTest, TypedTextIsStoredAsAValue) {
  FeeSpan s = span("2005", "1", "1", "1");
  s.licence = QStringLiteral("11' or '1'='1");
  s.holder = QStringLiteral("O'Brien; drop table ") + schema::kUseFeeTable;
  s.remark = QStringLiteral("'); delete from ") + schema::kUseFeeTable + QStringLiteral("; --");
  // A bystander row: if the remark ran as a statement, this row would vanish and the count of 2
  // would fail.
  ledger.save(span("2004", "1", "1", "1"), {});
  EXPECT_EQ(ledger.save(s, {}).written, QList<int>{2005});
  EXPECT_EQ(data.count(schema::kUseFeeTable), 2);
  EXPECT_EQ(data.count(schema::kUseFeeTable, QStringLiteral("采矿权人 = ?"), {s.holder}), 1);
  // Rows for 2005 exist, so a licence text that took effect as a condition would find one.
  EXPECT_FALSE(readValue(ledger.payment(QStringLiteral("' or ''='"), QStringLiteral("2005"))));
}

TEST_P(UseFeeLedgerTest, HistoryFollowsTheRightAcrossItsLicenceNumbers) {
  ledger.save(span("2005", "1", "12.5", "12.5"), {});
  // Inserted directly under the earlier licence number. It shares just the archive number with the
  // 2005 row, and that is what ties the two into one history.
  data.insert(schema::kUseFeeTable,
              {{"许可证号", kEarlier}, {"缴费年度", "2004"}, {"项目档案号", kEarlier}, {"矿区面积", 12.3}});
  const FeeHistory history = readValue(ledger.history(kRightLicence));
  EXPECT_EQ(history.rows, 2);
  EXPECT_EQ(history.caption, QStringLiteral("(1100000510001)"));
  // Each payment takes seven lines, so the second starts at index 7 and its reduction is at index
  // 9. Its year line carries the licence number because that differs from the one asked for.
  const QStringList lines = history.text.split(QStringLiteral("\r\n"));
  EXPECT_EQ(lines[0], QStringLiteral("  缴费年度:  2005年"));
  EXPECT_EQ(lines[1], QStringLiteral("  矿区面积:  12.300 平方公里"));
  EXPECT_EQ(lines[2], QStringLiteral("  减缴金额:  "));  // empty: the label alone
  EXPECT_EQ(lines[3], QStringLiteral("  免缴金额:  1.0 千元"));
  EXPECT_EQ(lines[4], QStringLiteral("  实缴金额:  12.5 千元"));
  EXPECT_EQ(lines[5], QStringLiteral("  滞纳金:  0.5 千元"));
  EXPECT_EQ(lines[7], QStringLiteral("  缴费年度:  2004年(1100000410007)"));  // latest year first
  EXPECT_EQ(lines[9], QStringLiteral("  减缴金额:  "));
  const std::optional<YearPayment> paid = readValue(ledger.payment(kRightLicence, QStringLiteral("2005")));
  ASSERT_TRUE(paid);
  EXPECT_EQ(paid->paid, QStringLiteral("12.5"));
  // The late fee has two decimals here but one in the history text, so the two formats have to be
  // changed separately.
  EXPECT_EQ(paid->lateFee, QStringLiteral("0.50"));
  EXPECT_EQ(paid->reduction, QString());
}

// The first save stores 10 a year and the second offers 20, so an amount of 10 in 2006 proves the
// old row survived. Without a rollback the year would have no row at all and the count would be 2.
TEST_P(UseFeeLedgerTest, AFailedYearIsRolledBackWholeAndTheSaveGoesOn) {
  ledger.save(span("2005", "3", "30", "30"), {});
  // The store refuses a new row for 2006 after its old row was deleted.
  const bool sqlite = GetParam() == TestEngine::SQLite;
  // The trigger is created after the first save, since it would have refused that 2006 row as
  // well. PostgreSQL needs a separate function for the trigger body; SQLite takes it inline.
  const QStringList refuse =
      sqlite ? QStringList{QStringLiteral(
                   "create trigger refuse2006 before insert on 采矿权缴费 when new.缴费年度 = '2006' "
                   "begin select raise(abort, 'refused'); end")}
             : QStringList{QStringLiteral("create function refuse2006() returns trigger as $$ begin if new.缴费年度 = "
                                          "'2006' then raise exception 'refused'; end if; return new; end $$ "
                                          "language plpgsql"),
                           QStringLiteral("create trigger refuse2006 before insert on 采矿权缴费 for each row execute "
                                          "function refuse2006()")};
  for (const QString& sql : refuse) ASSERT_TRUE(data.conn().execute(sql).ok) << sql.toStdString();
  const FeeSaveReport report = ledger.save(span("2005", "3", "60", "60"), [](const QString&) { return true; });
  EXPECT_EQ(report.written, (QList<int>{2005, 2007}));
  ASSERT_EQ(report.failures.size(), 1);
  EXPECT_TRUE(report.failures.first().contains(u"refused")) << report.failures.first().toStdString();
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("应缴使用费"), QStringLiteral("2006")).toDouble(), 10);  // the old row is back
  EXPECT_DOUBLE_EQ(stored(QStringLiteral("应缴使用费"), QStringLiteral("2007")).toDouble(), 20);
  EXPECT_EQ(data.count(schema::kUseFeeTable), 3);
}

// Parameterised tests run only through an instantiation; this one repeats each of them per engine,
// and GetParam() tells a test which engine it is on.
INSTANTIATE_TEST_SUITE_P(Engines, UseFeeLedgerTest, bothEngines(), engineParamName);

}  // namespace

/*
 * Sums price payments by economic type and mineral class. Calc_Price_Sta first reads the
 * registrations into a lookup by licence, then goes through the price rows: countedAmount decides
 * whether and with what amount a row counts, and the registration's texts give its cell.
 * Afterwards completeRow forms the sub-totals from exact figures, and only then are the cells
 * rounded and the bottom row summed. Unlike a table with its total on top, body rows start at 0
 * here and the total row is the last.
 */
#include "veltrane/statistics/compute/PriceStatistics.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/runtime/VbNumbers.h"
#include "veltrane/statistics/compute/StaUtil.h"

#include <QDate>
#include <QHash>
#include <cmath>

namespace stats {

namespace {

// What decides a price's cell: the registration's main mineral and economic type, as texts.
struct Registration {
  QString mineral;
  QString economicType;
};

// Reads the four registration tables in their lookup order; a licence takes the first row found.
db::DbResult readRegistrations(db::Connection& connection, QHash<QString, Registration>& into) {
  const QString tables[] = {schema::kRegisterTable, schema::kChangeTable, schema::kExtensionTable,
                            schema::kArchiveTable};
  for (const QString& table : tables) {
    QHash<QString, Registration> own;
    const db::DbResult result = connection.forEachRow(
        QStringLiteral("select 许可证号, 开采主矿种, 经济类型 from ") + table + QStringLiteral(" order by 申请序号"),
        [&own, &into](const db::Record& row) {
          const QString licence = row.text(schema::kLicenceNo);
          // Earlier tables win over later ones, and within a table the lowest 申请序号 wins. A licence
          // in both the register and the archive keeps the register's mineral and type.
          if (!into.contains(licence) && !own.contains(licence))
            own.insert(licence, {row.text(schema::kMainMineral), row.text(schema::kEconomicType)});
          return true;
        });
    if (!result) return result;
    // The two maps share no key, so the merge overwrites nothing. A table whose query failed
    // returns above and contributes nothing.
    into.insert(own);
  }
  return db::DbResult::success();
}

// The amount a price row counts with in the period, or nullopt when it does not count.
std::optional<money::Decimal> countedAmount(const db::Record& row, const QDate& start, const QDate& end,
                                            int priceMode) {
  const auto inPeriod = [&](const char* column) {
    const QDate date = row.date(QString::fromUtf8(column));
    return date.isValid() && start <= date && date <= end;
  };
  const auto amount = [&row](const char* column) { return money::Decimal::val(row.text(QString::fromUtf8(column))); };
  if (row.isNull(QStringLiteral("总期数"))) return std::nullopt;
  const double instalments = row.number(QStringLiteral("总期数"));
  // The number of instalments decides which date and which amount apply: none uses the approval,
  // one the actual payment, two or more the plan.
  if (instalments == 0) return inPeriod("批准日期") ? std::optional(amount("批准转增金额")) : std::nullopt;
  if (instalments == 1) return inPeriod("缴纳日期") ? std::optional(amount("实缴金额")) : std::nullopt;
  // Negative counts and fractions below 2, such as 1.5, end here and do not count.
  if (instalments < 2 || !inPeriod("计划时间")) return std::nullopt;
  if (priceMode == 0) return amount("计划金额");
  // The whole price counts once, with instalment 1 and only if that one is planned within the
  // period. Take 300 in three instalments of 100 planned for 2019, 2020 and 2021: for 2019 mode 0
  // gives 100 and mode 1 gives 300; for 2020 they give 100 and nothing.
  return row.number(QStringLiteral("期数")) == 1 ? std::optional(amount("总价款")) : std::nullopt;
}

// The body row of an economic-type text: the first row whose code's first two digits read as the
// text's number divided by 10; row 0 when none does.
int priceRow(const std::vector<qint16>& codes, const QString& economicType) {
  // With codes 110 and 120, the text "123" gives 12 and so row 1.
  const double key = std::floor(vb::val(economicType) / 10);
  for (size_t k = 0; k < codes.size(); ++k)
    if (vb::val(QString::number(codes[k]).left(2)) == key) return int(k);
  return 0;
}

// Sub-totals and the row total of one body row, from the figures as read.
void completeRow(StatTable& table, int r) {
  const auto sum = [&](std::initializer_list<int> columns) {
    money::Decimal total;
    for (int c : columns) total += table.number(r, c);
    return total;
  };
  const auto setSum = [&](int column, std::initializer_list<int> columns) {
    table.setText(r, column, sum(columns).toString());
  };
  // The first column of a group holds the amounts without a column of their own until it is
  // replaced by the group's sum: 5, 3 and 1 in columns 2 to 4 make column 2 show 9. A second call
  // would add the parts again, so each row is completed once.
  setSum(2, {2, 3, 4});
  setSum(5, {5, 6});
  setSum(7, {7, 8, 9, 10});
  setSum(11, {11, 12, 13});
  setSum(15, {15, 16});
  // This must come after the sub-totals. It takes each group's first column alone, so that its
  // parts are not counted twice.
  setSum(1, {2, 5, 7, 11, 14, 15, 17, 18, 19});
}

// "0.##" with an exact half away from zero; zero and empty give "".
QString shown(const QString& text) {
  if (text.isEmpty()) return {};
  const money::Decimal value = money::Decimal::val(text).rounded(2, money::Decimal::Rounding::HalfAwayFromZero);
  // Zero is tested after rounding, so 0.004 gives an empty text as well.
  return value.isZero() ? QString() : value.toString();
}

}  // namespace

PriceStatistics::PriceStatistics(db::Connection& connection, const std::vector<glossary::MineralCode>& minerals)
    : mConnection(connection), mMinerals(minerals) {}

int PriceStatistics::priceColumn(qint32 mineralClass, double code) {
  switch (mineralClass) {
    case 70010:
      return code == 11001 ? 3 : code == 17050 ? 4 : 2;
    case 70020:
      return code == 22001 ? 6 : 5;
    case 70030:
      return code == 32006 ? 8 : (code == 32007 || code == 32008) ? 9 : code == 32009 ? 10 : 7;
    case 70040:
    case 70050:
      return (code == 42200 || code == 42201) ? 12 : code == 42202 ? 13 : 11;
    case 70060:
      return 14;
    case 70080:
      return 16;
    case 70100:
      return 17;
    case 70110:
      return 18;
    default:
      // Classes 70080 and 70100 have been handled above, which leaves 70070 and 70090 among the
      // listed classes for column 15. Class 0 and other unlisted ones fall into column 19.
      return (mineralClass >= 70070 && mineralClass <= 70090) ? 15 : 19;
  }
}

StatRun PriceStatistics::Calc_Price_Sta(const PriceStaInput& input, const StatProgress& progress) {
  const int bodyRows = int(input.groupRowCodes.size());
  StatRun run{StatTable(bodyRows + 1, kColumns), {}};
  StatTable& table = run.table;
  QHash<QString, Registration> registrations;
  run.failure = readRegistrations(mConnection, registrations);
  if (!run.ok()) return run;

  const MineralClasses classes(mMinerals);
  const QDate start(input.firstYear, 1, 1);
  const QDate end(input.lastYear, 12, 31);
  const QString sql =
      QStringLiteral(
          "select 许可证号, 总期数, 批准日期, 批准转增金额, 缴纳日期, 实缴金额, 期数, 计划时间, 计划金额, 总价款 "
          "from ") +
      schema::kPriceTable + QStringLiteral(" order by 许可证号");
  // The extra count query is needed only to report progress; without a callback a ready zero
  // stands in for it.
  const auto counted = progress ? mConnection.scalar(QStringLiteral("select count(*) from ") + schema::kPriceTable)
                                : db::ScalarResult(QVariant(0));
  run.failure = counted.error();
  if (!run.ok()) return run;
  const int total = counted->toInt();
  int handled = 0;
  run.failure = mConnection.forEachRow(sql, [&](const db::Record& row) {
    if (progress) progress(++handled, total);
    if (row.isNull(schema::kLicenceNo)) return true;
    const std::optional<money::Decimal> amount = countedAmount(row, start, end, input.priceMode);
    if (!amount) return true;
    const auto found = registrations.constFind(row.text(schema::kLicenceNo));
    if (found == registrations.constEnd()) return true;
    const double code = vb::val(found->mineral);
    // The class is looked up by the rounded code, the column chosen by the unrounded one: 11001.4
    // gets the class of 11001, but within class 70010 it lands in column 2 instead of 3.
    const qint32 mineralClass = classes.Get_Mineral_Class(qint32(vb::roundHalfEven(code)));
    table.add(priceRow(input.groupRowCodes, found->economicType), priceColumn(mineralClass, code), *amount);
    return true;
  });
  if (!run.ok()) {
    table.clear();
    return run;
  }
  // The sub-totals need the exact figures, so every row is completed before the loop below rounds
  // the cells.
  for (int r = 0; r < bodyRows; ++r) completeRow(table, r);
  const int totalRow = bodyRows;
  for (int c = 1; c < kColumns; ++c) {
    money::Decimal sum;
    for (int r = 0; r < bodyRows; ++r) {
      table.setText(r, c, shown(table.text(r, c)));
      // The total adds the rounded texts just set, so that a column adds up as displayed: two
      // cells of 0.005 show 0.01 each and total 0.02.
      sum += table.number(r, c);
    }
    // Without body rows, priceRow's fallback of 0 is the total row itself, so the amounts already
    // lie there and the loop above has left the sum at zero.
    if (bodyRows == 0) sum = money::Decimal::val(shown(table.text(totalRow, c)));  // nowhere else to show them
    table.setText(totalRow, c, sum.isZero() ? QString() : sum.toString());
  }
  return run;
}

}  // namespace stats

/*
 * Counts valid, new and cancelled licences per mineral or province in three passes: the register,
 * the archive, then the cancellations. The first two share one set of superseded numbers and
 * depend on reading newest first, because a registration can only rule out a former licence that
 * is read after it. Calc_Mineral_Sta loads the former numbers before the passes and stops at the
 * first failure. Once the passes have succeeded, complete derives the acquisition totals and row 0
 * and then formats the texts.
 */
#include "veltrane/statistics/compute/MineralStatistics.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/db/SqlQuote.h"

namespace stats {

namespace {

// Columns of the sheet's body.
enum Column {
  kValid = 1,
  kNew = 2,
  kCancelled = 3,
  kNewScale = 4,
  kCancelledScale = 5,
  // This column and the next stay empty during the passes; complete fills them from the columns
  // that follow.
  kAcquiredCount = 6,
  kAcquiredPrice = 7,
  kConverted = 8,
  kAgreed = 9,
  kAgreedPrice = 10,
  kTendered = 11,
  kTenderedPrice = 12
};

// What a pass reads and from where.
struct Pass {
  QString columns;
  QString fromWhere;
};

QStringList passQueries(const MineralStaInput& input, bool fileDatabase, const QString& mineralFilter,
                        const LevelFilter& level) {
  const QString s = db::dateLiteral(input.start, fileDatabase);
  const QString e = db::dateLiteral(input.end, fileDatabase);
  // Both bounds include the last day. For a period ending on 2020-12-31, a licence that expires
  // that day is valid and one that expired on 2020-12-30 is not.
  const QString valid = QStringLiteral("有效期止>=") + e + QStringLiteral(" AND 有效期起<=") + e;
  const QString right = QStringLiteral(
      "select 许可证号, 项目类型, 开采主矿种, 设计规模, 签发时间, 采矿权取得方式, 应缴纳采矿权价款 from ");
  // The order is fixed: Calc_Mineral_Sta treats index 2 as the cancellations, and the register
  // must come before the archive for the superseded check.
  const Pass passes[] = {
      {right, schema::kRegisterTable + QStringLiteral(" where 项目类型>1000 and ") + valid},
      {right, schema::kArchiveTable + QStringLiteral(" where ") +
                  QString(valid).replace(schema::kValidTo, QStringLiteral("矿权终止时间"))},
      {QStringLiteral("select 项目类型, 签发时间, 开采主矿种, 许可证号, 生产规模 from "),
       schema::kCancellationTable + QStringLiteral(" where 项目类型=1090 and 签发时间>=") + s +
           QStringLiteral(" AND 签发时间<=") + e},
  };
  QStringList queries;
  for (const Pass& pass : passes)
    queries << pass.columns + pass.fromWhere + QStringLiteral(" and (") + mineralFilter + u')' + level.andClause() +
                   QStringLiteral(" order by 有效期起 DESC NULLS LAST");  // no start date: last on both engines
  return queries;
}

// The body row of a registration: by its mineral, or by its licence's province prefix.
int rowOf(const MineralStaInput& input, const db::Record& row) {
  const QString key = input.grouping == MineralGrouping::Mineral ? row.text(schema::kMainMineral)
                                                                 : row.text(schema::kLicenceNo).left(2);
  return MineralStatistics::Find_Sta_Row(input.rowKeys, key, input.grouping);
}

void complete(StatTable& table) {
  for (int i = 1; i < table.rowCount(); ++i) {
    table.setText(i, kAcquiredCount,
                  (table.number(i, kConverted) + table.number(i, kAgreed) + table.number(i, kTendered)).toString());
    // Converted rights have no price column, so the price total has two terms where the count has
    // three.
    table.setText(i, kAcquiredPrice, (table.number(i, kAgreedPrice) + table.number(i, kTenderedPrice)).toString());
    // Row 0 is summed from unrounded figures, and the two scale columns are left out of it.
    for (int j = 1; j < MineralStatistics::kColumns; ++j)
      if (j != kNewScale && j != kCancelledScale) table.add(0, j, table.number(i, j));
  }
  const int shownTwoDecimals[] = {kNewScale, kCancelledScale, kAcquiredPrice, kAgreedPrice, kTenderedPrice};
  for (int r = 0; r < table.rowCount(); ++r) {
    for (int c : shownTwoDecimals)
      if (!table.text(r, c).isEmpty())
        table.setText(r, c, table.number(r, c).rounded(2, money::Decimal::Rounding::HalfAwayFromZero).toString());
    // Emptying follows the rounding so that a price of 0.004, which rounds to zero, disappears
    // too.
    for (int c = 1; c < MineralStatistics::kColumns; ++c)
      if (table.text(r, c) == QLatin1String("0")) table.setText(r, c, {});
  }
}

}  // namespace

QString MineralStatistics::Make_Mineral_Filter(const QStringList& mineralKeys) {
  QStringList pieces;
  for (const QString& entry : mineralKeys)
    for (const QString& code : entry.split(QStringLiteral("、"))) {
      bool number = false;
      // Only the parsed number enters the SQL text, not the entry itself: " 11001 " gives 11001,
      // and a piece with letters is dropped.
      const qint64 value = code.trimmed().toLongLong(&number);
      if (number) pieces << QStringLiteral("开采主矿种=") + QString::number(value);
    }
  return pieces.join(QStringLiteral(" OR "));
}

int MineralStatistics::Find_Sta_Row(const QStringList& rowKeys, const QString& key, MineralGrouping grouping) {
  // A mineral row may stand for two codes, hence the substring test: the key "52600" finds the row
  // "52500、52600". Province prefixes must match whole.
  for (qsizetype k = 0; k < rowKeys.size(); ++k)
    if (grouping == MineralGrouping::Mineral ? rowKeys[k].contains(key) : rowKeys[k] == key) return int(k) + 1;
  return -1;
}

int MineralStatistics::Get_Acquire_Mode(const QString& text) {
  if (text == QStringLiteral("探矿权转采矿权")) return 1;
  if (text == QStringLiteral("竞争出让")) return 2;
  if (text == QStringLiteral("协议出让")) return 3;
  return 0;
}

StatRun MineralStatistics::Calc_Mineral_Sta(const MineralStaInput& input, const StatProgress& progress) {
  StatRun run{StatTable(int(input.rowKeys.size()) + 1, kColumns), {}};
  StatTable& table = run.table;
  FormerNumbers former;
  // If this load fails, run.ok() is already false and the loop below is not entered.
  run.failure = former.load(mConnection);
  const LevelFilter level = Make_Level_Filter(input.unitCode, input.ownLevelOnly, 2);
  const QString filter = Make_Mineral_Filter(input.mineralKeys);
  const QStringList queries =
      passQueries(input, mConnection.isFileDatabase(), filter.isEmpty() ? QStringLiteral("1=0") : filter, level);
  SupersededNumbers seen;
  const bool byMineral = input.grouping == MineralGrouping::Mineral;
  for (int pass = 0; pass < 3 && run.ok(); ++pass) {
    int handled = 0;
    run.failure = mConnection.forEachRow(queries[pass], level.params, [&](const db::Record& row) {
      // The total is passed as 0 because the rows are not counted beforehand.
      if (progress) progress(++handled, 0);
      const int r = rowOf(input, row);
      // Cancellations are counted as they come, without the superseded check, and have their own
      // columns in the query.
      if (pass == 2) {
        if (r < 0) return true;
        table.add(r, kCancelled, 1);
        if (byMineral) table.add(r, kCancelledScale, money::Decimal::val(row.text(QStringLiteral("生产规模"))));
        return true;
      }
      const QString licence = row.text(schema::kLicenceNo);
      const QString kind = kindDigit(row.text(schema::kProjectType));
      if (!seen.contains(licence) && r >= 0) {
        table.add(r, kValid, 1);
        if (kind == QLatin1String("1")) {
          if (byMineral) table.add(r, kNewScale, money::Decimal::val(row.text(QStringLiteral("设计规模"))));
          const QDate issued = row.date(QStringLiteral("签发时间"));
          // A new registration without an issue date counts as valid but not as newly issued.
          if (issued.isValid() && issued >= input.start) {
            const money::Decimal price = money::Decimal::val(row.text(schema::kPriceDue));
            switch (Get_Acquire_Mode(row.text(QStringLiteral("采矿权取得方式")))) {
              case 1:
                table.add(r, kConverted, 1);
                break;
              case 2:
                table.add(r, kTendered, 1);
                table.add(r, kTenderedPrice, price);
                break;
              case 3:
                table.add(r, kAgreed, 1);
                table.add(r, kAgreedPrice, price);
                break;
              default:
                // An unknown way of acquisition still counts as new below, so the new licences can
                // exceed the acquisition total.
                break;
            }
            table.add(r, kNew, 1);
          }
        }
      }
      // This runs even for a row that was itself superseded or has no body row, so chains hold: C
      // names B, and B, though skipped, still rules out A. It must follow the check above, or a
      // registration that names its own number as the former one would exclude itself.
      if (kind != QLatin1String("1")) seen.add(former.Get_Old_XKZ(licence, kind));
      return true;
    });
  }
  if (!run.ok()) {
    table.clear();
    return run;
  }
  complete(table);
  return run;
}

}  // namespace stats

/*
 * Moves amounts between price and tax columns of the work database, depending on the structure
 * version found in the source. run() reads the version first, because both fixes hang on it:
 * movePrices on the version table being absent, moveResourceTax on the number in the version text.
 * Each update reports its own failure, so a refused one does not hold back the next.
 */
#include "common/core/upgrade/PriceFixes.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/runtime/VbNumbers.h"

namespace upgrade {

double PriceFixes::versionNumber(const QString& version) {
  // qMin keeps the cut inside a text shorter than two characters. The rest is read as a decimal,
  // not as parts: "CK3.10" gives 3.1 and so lies below 3.2.
  return vb::val(QStringView(version).mid(qMin<qsizetype>(2, version.size())));
}

QString PriceFixes::sourceVersion(bool* hasTable) {
  *hasTable = mContext.source.tableExists(schema::kVersionTable);
  if (!*hasTable) return QStringLiteral("CK00");
  QString version;
  bool read = false;
  // Returning false ends the read after the first row; later rows are ignored.
  mContext.errors.check(mContext.source.forEachRow(schema::kVersionTable, [&](const db::Record& row) {
    read = row.contains(schema::kVersionNo);
    version = row.text(schema::kVersionNo);
    return false;
  }));
  // With no row the text stays empty, its number is 0, and run() goes on as for an old version
  // after the reported failure.
  if (!read) mContext.errors.fail();  // no row, or no 版本号: the version cannot be read
  return version;
}

void PriceFixes::movePrices() {
  if (!mContext.work.tableExists(schema::kPriceTable)) return;
  const auto rows = mContext.work.query(QStringLiteral("select 许可证号,总价款 from ") + schema::kPriceTable);
  if (!mContext.errors.check(rows.error())) return;
  // Only the first row of each run of rows of one licence counts.
  QString previous;
  for (const db::Record& row : rows) {
    const QString licence = row.text(schema::kLicenceNo);
    // Only neighbours are compared. For licences A, A, B, A the second A is skipped, but the last
    // one is handled again and its amount overwrites the first.
    if (licence == previous) continue;
    // Set before the test for 0, so a run whose first row has no amount is passed over whole.
    previous = licence;
    const double total = vb::val(row.text(QStringLiteral("总价款")));
    if (total == 0) continue;
    for (const QString& table : {schema::kRegisterTable, schema::kArchiveTable}) {
      if (!mContext.work.tableExists(table)) continue;
      mContext.errors.check(mContext.work.execute(
          QStringLiteral("update ") + table + QStringLiteral(" set 应缴纳采矿权价款=? where 许可证号=?"),
          {total, licence}));
    }
  }
}

void PriceFixes::moveResourceTax() {
  if (!mContext.work.tableExists(schema::kTransferTable)) return;
  const auto probe = mContext.work.query(QStringLiteral("select 应缴资源税 from ") + schema::kTransferTable +
                                         QStringLiteral(" where 应缴资源税>0"));
  // Returns only when the probe was read and found nothing; after a failed probe the moves are
  // still tried.
  if (mContext.errors.check(probe.error()) && probe.isEmpty()) return;
  // Each tax amount moves into its price column, then is cleared wherever that price holds an amount.
  static const std::pair<QString, QString> columns[] = {
      {QStringLiteral("应缴资源税"), QStringLiteral("应缴采矿权价款")},
      {QStringLiteral("减免资源税"), QStringLiteral("减免采矿权价款")},
      {QStringLiteral("实缴资源税"), QStringLiteral("实缴采矿权价款")},
  };
  for (const auto& [tax, price] : columns) {
    QString sql =
        (QStringLiteral("update ") + schema::kTransferTable + QStringLiteral(" set %1=%2 where %2>0")).arg(price, tax);
    if (mContext.taxOnlyIntoZeroPrice) sql += QStringLiteral(" and %1=0").arg(price);
    mContext.errors.check(mContext.work.execute(sql));
  }
  // Clearing waits until all moves are done. With taxOnlyIntoZeroPrice, a tax of 30 beside a kept
  // price of 50 is cleared as well.
  for (const auto& [tax, price] : columns)
    mContext.errors.check(mContext.work.execute(
        (QStringLiteral("update ") + schema::kTransferTable + QStringLiteral(" set %1=0 where %2>0")).arg(tax, price)));
}

void PriceFixes::run() {
  bool hasTable = false;
  const QString version = sourceVersion(&hasTable);
  if (!hasTable) movePrices();
  // A source without the version table counts as 0 here, so both fixes can run in one conversion.
  if (mContext.work.tableExists(schema::kVersionTable) && versionNumber(version) < 3.2) moveResourceTax();
}

}  // namespace upgrade

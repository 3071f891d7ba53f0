/*
 * Collects the values proposed for a notice in two independent steps: the case row gives payer,
 * address, postcode, mine name and area, and the price rows give the amount due. A failed query
 * adds its text to the errors and does not stop the other step, so a result can hold both values
 * and errors.
 */
#include "veltrane/fees/NoticeData.h"

#include "common/core/db/Connection.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"
#include "common/core/runtime/VbDates.h"

namespace fees {

namespace {

QString errorLine(const db::DbResult& result) {
  return db::errorText(result);
}

// The price of one row when it applies, else nullopt.
std::optional<money::Decimal> rowPrice(const db::Record& row, const QDate& today) {
  const QString mode = db::FieldText(row, QStringLiteral("总期数")).trimmed();
  // A row without a settlement mode never applies, and the search goes on to the next row.
  if (mode.isEmpty()) return std::nullopt;
  const money::Decimal count = money::Decimal::val(mode);
  // The count also tells the kind of settlement: 0 is conversion into capital, 1 a single payment,
  // and more than 1 instalments.
  if (count.isZero()) return money::Decimal::val(db::FieldText(row, QStringLiteral("批准转增金额")));
  if (count == money::Decimal(1)) return money::Decimal::val(db::FieldText(row, QStringLiteral("总价款")));
  const std::optional<QDate> planned = vb::cDate(db::FieldText(row, QStringLiteral("计划时间")));
  // An instalment applies only in its planned year: with 3 instalments and a plan date in 2024,
  // the row counts while today is in 2024. A missing or unreadable date rules it out.
  if (count > money::Decimal(1) && planned && planned->year() == today.year())
    return money::Decimal::val(db::FieldText(row, QStringLiteral("计划金额")));
  return std::nullopt;
}

}  // namespace

QString noticeArea(const QString& areaText) {
  const money::Decimal area = money::Decimal::val(areaText);
  // A zero area gives an empty text, not "0.".
  if (area.isZero()) return QString();
  QString text = area.rounded(7, money::Decimal::Rounding::HalfAwayFromZero).toString();
  if (!text.contains(QLatin1Char('.'))) text += QLatin1Char('.');
  return text;
}

NoticeData loadNoticeData(db::Connection& connection, const QString& caseTable, const QString& licence, bool dbUpgraded,
                          const QDate& today) {
  NoticeData out;
  if (licence.isEmpty()) return out;
  const QStringList caseTables{schema::kRegisterTable, schema::kChangeTable, schema::kExtensionTable,
                               schema::kCancellationTable, schema::kTransferTable};
  if (caseTables.contains(caseTable)) {  // only a known table name enters the SQL text
    // Cancellation and transfer rows are looked up by the former licence number, the other three
    // tables by the current one.
    const bool byFormer = caseTable == schema::kCancellationTable || caseTable == schema::kTransferTable;
    const auto rows =
        connection.query(QStringLiteral("select * from ") + caseTable + QStringLiteral(" where ") +
                             (byFormer ? QStringLiteral("原许可证号") : schema::kLicenceNo) + QStringLiteral(" = ?"),
                         {licence});
    if (!rows) out.errors << errorLine(rows.error());
    if (!rows.isEmpty()) {
      const db::Record& row = rows.at(0);
      // A transfer is charged to the transferee, so name, address and postcode come from that
      // party's columns; mine name and area use the same columns as elsewhere.
      const bool transfer = caseTable == schema::kTransferTable;
      out.found = true;
      out.payer = db::FieldText(row, transfer ? QStringLiteral("受让人") : schema::kApplicant);
      out.address = db::FieldText(row, transfer ? QStringLiteral("受让人地址") : QStringLiteral("地址"));
      out.postcode = db::FieldText(row, transfer ? QStringLiteral("受让人邮编") : QStringLiteral("邮编"));
      out.mineName = db::FieldText(row, schema::kMineName);
      out.area = noticeArea(db::FieldText(row, schema::kMineArea));
    }
  }
  // The price table is read only with the upgraded structure; the case values found above are
  // still returned.
  if (!dbUpgraded) return out;
  const auto prices = connection.query(
      QStringLiteral("select * from ") + schema::kPriceTable + QStringLiteral(" where 许可证号 = ?"), {licence});
  if (!prices) out.errors << errorLine(prices.error());
  for (int i = 0; i < prices.rowCount(); ++i) {
    if (const std::optional<money::Decimal> price = rowPrice(prices.at(i), today)) {
      // The table holds ten thousands of yuan, so four places are shifted: 12.5 becomes 125000.
      // The first row that applies ends the search, and later ones are not added up.
      out.price = price->scaled(4).significant(15).toString();
      break;
    }
  }
  return out;
}

}  // namespace fees

/*
 * Turns the browser's typed filter into one parameterised select: each condition that applies adds
 * its text and its bound values in step, and the conditions are joined with "and".
 */
#include "veltrane/documents/DocumentFilter.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/runtime/VbDates.h"
#include "veltrane/documents/DocumentDraft.h"

#include <optional>

namespace documents {

namespace {

const QString kAll = QStringLiteral("全部");

// Empty text and text that is not a date from 1900 on both give nothing, which the caller treats
// as a bad bound.
std::optional<QDate> boundDate(const QString& text) {
  if (text.isEmpty() || !vb::isValidDateFrom1900(text)) return std::nullopt;
  return vb::cDate(text);
}

}  // namespace

QStringList documentTypeEntries() {
  return {
      kAll,           kZoneReplyType,   kTransferReplyType, kGrantNoticeType,  kRefuseNoticeType,   kIssueNoticeType,
      kFeeNoticeType, kFeeReminderType, kPriceNoticeType,   kExpiryNoticeType, kPenaltyDecisionType};
}

DocumentQuery documentQuery(const DocumentFilter& filter, const QDate& today) {
  DocumentQuery query;
  // Placeholders are matched by position, so params must grow in the same order as conditions.
  QStringList conditions;
  if (!filter.type.isEmpty() && filter.type != kAll) {
    conditions << QStringLiteral("公文类别=?");
    query.params << filter.type;
  }
  if (!filter.from.isEmpty()) {
    const std::optional<QDate> from = boundDate(filter.from);
    const std::optional<QDate> to = filter.to.isEmpty() ? std::optional<QDate>(today) : boundDate(filter.to);
    // ok is still false and sql empty here, which tells the caller not to run the query.
    if (!from || !to) return query;
    conditions << QStringLiteral("发文时间 >= ?") << QStringLiteral("发文时间 <= ?");
    query.params << *from << *to;
  }
  if (!filter.body.trimmed().isEmpty()) {
    conditions << QStringLiteral("正文 LIKE ?");
    // Blankness is tested on the trimmed text, but the search keeps typed spaces: " ab" becomes "%
    // ab%".
    query.params << QLatin1Char('%') + filter.body + QLatin1Char('%');
  }
  query.sql =
      QStringLiteral(
          "select 许可证号,公文类别,发文时间,文号,正文,抄送,拟稿,签发,申请序号,公文文头,项目档案号,序号 from ") +
      schema::kDocumentTable;
  if (!conditions.isEmpty()) query.sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
  query.sql += QStringLiteral(" ORDER BY 发文时间");
  query.ok = true;
  return query;
}

}  // namespace documents

/*
 * Names, for each table a merge handles, the columns that tell whether two rows are the same data,
 * and turns them into a bound SQL condition. A caller gets the key from sameDataKey, appends
 * keyCondition to its statement and binds keyValues in list order, so target and source columns
 * must stay paired by position.
 */
#include "veridane/report/MergeKeys.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FieldHelpers.h"

namespace veridane::merge {

SameDataKey sameDataKey(const QString& table) {
  const QString& licence = schema::kLicenceNo;
  static const QStringList byLicence{schema::kRegisterTable, schema::kChangeTable, schema::kExtensionTable,
                                     schema::kArchiveTable, schema::kCancellationTable};
  if (byLicence.contains(table)) return {licence, {licence}, {licence}};
  // A transfer replaces the rows whose former licence is the source row's licence.
  if (table == schema::kTransferTable) return {licence, {QStringLiteral("原许可证号")}, {licence}};
  if (table == schema::kPlanningAreaTable)
    return {QStringLiteral("区域名称"), {QStringLiteral("区域名称")}, {QStringLiteral("区域名称")}};
  if (table == schema::kDelineationTable)
    return {QStringLiteral("矿区名称"), {QStringLiteral("矿区名称")}, {QStringLiteral("矿区名称")}};
  if (table == schema::kPenaltyTable)
    return {licence, {licence, QStringLiteral("处罚原因")}, {licence, QStringLiteral("处罚原因")}};
  if (table == schema::kDocumentTable)
    return {QStringLiteral("正文"), {licence, QStringLiteral("正文")}, {licence, QStringLiteral("正文")}};
  // Here both column lists are empty and keyCondition would give a bare " where ", so callers must
  // rule this key out before building SQL.
  return {};
}

QString keyCondition(const SameDataKey& key) {
  QStringList parts;
  // Column names go into the text and values stay bound, so two columns a and b give " where a=?
  // and b=?".
  for (const QString& column : key.targetColumns) parts << column + QStringLiteral("=?");
  return QStringLiteral(" where ") + parts.join(QStringLiteral(" and "));
}

QVariantList keyValues(const SameDataKey& key, const db::Record& source) {
  QVariantList values;
  for (const QString& column : key.sourceColumns) values << db::FieldText(source, column);
  return values;
}

}  // namespace veridane::merge

/*
 * Builds the select statements of the export from a fixed list of tables. runStatement extends
 * selectionStatement, so the table test there guards both.
 */
#include "veltrane/gisexport/GisSelection.h"

#include "common/core/db/SchemaNames.h"

namespace gisexport {

QStringList exportableTables() {
  return {schema::kRegisterTable, schema::kDelineationTable, schema::kPlanningAreaTable};
}

QString nameColumnOf(const QString& table) {
  if (table == schema::kDelineationTable) return QStringLiteral("矿区名称");
  if (table == schema::kPlanningAreaTable) return QStringLiteral("区域名称");
  return schema::kMineName;
}

QString selectionStatement(const QString& table, const QString& condition) {
  // The table name is joined into the SQL text, so only names from the fixed list may pass.
  if (!exportableTables().contains(table)) return {};
  QString sql = QStringLiteral("select * from ") + table;
  if (!condition.isEmpty()) sql += QStringLiteral(" where ") + condition + QStringLiteral(" order by 申请序号;");
  return sql;
}

QString runStatement(const QString& table, const QString& condition) {
  // selectionStatement sorts only when there is a condition; the order is added here for the
  // unconditioned case, so a run reads its records by 申请序号 either way. An empty statement stays
  // empty.
  const QString sql = selectionStatement(table, condition);
  return sql.isEmpty() || !condition.isEmpty() ? sql : sql + QStringLiteral(" order by 申请序号;");
}

}  // namespace gisexport

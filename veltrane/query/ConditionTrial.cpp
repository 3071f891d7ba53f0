/*
 * Turns typed condition text into SQL the database has accepted, by parsing it, rendering it again
 * and opening a select with it. The shorter overload reads the columns of the table first and
 * passes them to the other.
 */
#include "veltrane/query/ConditionTrial.h"

#include "common/core/db/Connection.h"
#include "veltrane/query/ConditionParser.h"

namespace query {

std::optional<QString> tryCondition(db::Connection& connection, const QString& table, const QString& text,
                                    const ConnectorWords& words) {
  return tryCondition(connection, table, db::columnInfos(connection, table), text, words);
}

std::optional<QString> tryCondition(db::Connection& connection, const QString& table,
                                    const std::vector<db::ColumnInfo>& columns, const QString& text,
                                    const ConnectorWords& words) {
  // Without columns no field can be checked, so even an empty text is refused.
  if (columns.empty()) return std::nullopt;
  const std::optional<Condition> condition = parseCondition(text, columns);
  if (!condition) return std::nullopt;
  const QString sql = renderCondition(*condition, connection.isFileDatabase(), words);
  QString trial = QStringLiteral("select * from ") + table;
  if (!sql.isEmpty()) trial += QStringLiteral(" where ") + sql;
  // Returning false stops at the first row: only whether the statement opens matters, not what it
  // finds.
  const db::DbResult result = connection.forEachRow(trial, [](const db::Record&) {
    return false;  // opened and closed at once
  });
  if (!result.ok) return std::nullopt;
  // Returned without "where", which the caller has to add when the text is not empty.
  return sql;
}

}  // namespace query

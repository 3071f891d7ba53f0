/*
 * Answers by plain delegation to the connection, the field list and the ODBC catalogue; a field
 * exists when its index is not negative.
 */
#include "common/core/helpers/DbHelpers.h"

#include "common/core/db/OdbcCatalog.h"

namespace db {

bool TableExists(const QString& table, db::Connection& connection) {
  return connection.tableExists(table);
}

bool FieldExists(const QString& field, const db::Fields& fields) {
  return fields.indexOf(field) >= 0;
}

QString GetDSNDriver(const QString& dataSourceName) {
  return db::odbcDriverOf(dataSourceName);
}

}  // namespace db

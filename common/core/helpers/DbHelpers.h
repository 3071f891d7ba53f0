#pragma once
// Schema tests on a connection and a result, and the driver of an ODBC data source.

#include "common/core/db/Connection.h"

#include <QString>

namespace db {

/// True when the database has a user table of exactly this name (case and all); system tables do
/// not count.
bool TableExists(const QString& table, db::Connection& connection);

/// True when the result has a column of this name, compared without regard to case.
bool FieldExists(const QString& field, const db::Fields& fields);

/// The driver description of an ODBC data source, its name compared as ODBC does (without regard
/// to case); "" when there is no such data source. The start-up tests it for "Microsoft Access Driver".
QString GetDSNDriver(const QString& dataSourceName);

}  // namespace db

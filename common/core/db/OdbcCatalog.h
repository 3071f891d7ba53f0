#pragma once
// What the ODBC driver manager knows: the data sources with their drivers, and the installed drivers.

#include <QString>
#include <QStringList>
#include <vector>

namespace db {

struct OdbcDataSource {
  QString name;
  QString driver;  // the driver's description as the driver manager lists it
};

/// User and system data sources, as the driver manager lists them.
std::vector<OdbcDataSource> odbcDataSources();
/// Installed ODBC drivers by description.
QStringList odbcDrivers();
/// The driver of a data source; data-source names are compared as ODBC does, without regard to case.
/// Empty when the data source is unknown.
QString odbcDriverOf(const QString& dataSourceName);

}  // namespace db

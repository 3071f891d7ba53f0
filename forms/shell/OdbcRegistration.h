#pragma once
// Registration of an ODBC data source with the driver manager (unixODBC's installer library): the
// data source's section with its driver and attributes is written into the user's data-source file.
// Names and values are checked first, so that no input can add sections or lines to that file.

#include <QList>
#include <QPair>
#include <QString>

namespace forms {

using OdbcAttributes = QList<QPair<QString, QString>>;

struct OdbcRegistrationResult {
  bool ok = false;
  QString message;  // why the registration failed (not ok)
};

/// Registers (or re-registers) the data source `name` for the driver (its description, as the
/// driver list shows it) with the attributes (key, value). Refused without writing anything when the
/// name is empty or holds "[", "]", "=", ";" or a line break, when a key is not made of letters,
/// digits, "_" and blanks, or when a value holds a line break.
OdbcRegistrationResult registerOdbcDataSource(const QString& name, const QString& driver,
                                              const OdbcAttributes& attributes);

/// The attributes offered for a new data source of the driver, with default values: server, port and
/// database for PostgreSQL and SQL Server drivers, the database file for SQLite drivers, the database
/// otherwise.
OdbcAttributes suggestedOdbcAttributes(const QString& driver);

}  // namespace forms

#pragma once
// Reads a database file of this system (any structure version) through the data layer. The type of
// a column comes from its declared SQL type; where that type is shared by several column types of
// the schema ("integer" for byte and integer, "double" for currency and double) the declaration of
// the same table and column in the current schema tells them apart.

#include "common/core/db/Connection.h"
#include "common/core/upgrade/SourceReader.h"

#include <QHash>

namespace upgrade {

class SqliteSourceReader : public SourceReader {
 public:
  /// Opens the file with the password and reads its tables and their columns; the failure when it
  /// cannot be opened or that cannot be read.
  static OpenedReader open(const QString& path, const QString& password);

  QStringList tables() override;
  std::vector<SourceColumn> columns(const QString& table) override;
  qint64 rowCount(const QString& table) override;
  db::DbResult forEachRow(const QString& table, const std::function<bool(const db::Record&)>& visit) override;
  db::Connection* databaseFile() override { return &mConnection; }

  /// A row as forEachRow gives it: the texts of the columns at dateColumns (the date-class columns)
  /// that are dates (vb::cDateTime) turned into QDateTime values.
  static db::Record withDates(const db::Record& row, const std::vector<int>& dateColumns);

  /// The ADO type number of a column declared with this SQL type in a table of the given name.
  static int adoTypeOfDeclared(const QString& declaredType, const QString& table, const QString& column);

 private:
  std::vector<int> dateColumns(const QString& table);
  db::DbResult readCatalogue();
  db::DbResult readColumns(const QString& table);

  db::Connection mConnection;
  QStringList mTables;                                 // catalogue order
  QHash<QString, std::vector<SourceColumn>> mColumns;  // by table, in stored order
};

}  // namespace upgrade

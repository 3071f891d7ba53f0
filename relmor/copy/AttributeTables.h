#pragma once
// The attribute tables of one map library as the library copy reads and writes them: the SQLite file
// beside a library file, or the tables of the library's schema on the server. Table and column names
// come from the library's data: they are always quoted, never pasted in as they stand.

#include "common/core/db/Connection.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace relmor {

class AttributeTables {
 public:
  struct Column {
    QString name;
    QString type;  // the declared type as the store gives it
  };

  /// Opens the attribute database file beside a library file (it must exist).
  db::DbResult openFile(const QString& path);
  /// The tables of a schema on a server connection (which stays the caller's).
  void useServer(db::Connection& server, const QString& schema);
  void close();
  bool onServer() const { return !mSchema.isEmpty(); }
  db::Connection& connection() { return *mConnection; }

  /// The attribute tables, by name; tables the library keeps for itself (left out by isOwnTable)
  /// are not among them.
  db::ReadResult<QStringList> tables();
  /// The columns of a table in their order; empty when it does not exist.
  db::ReadResult<std::vector<Column>> columns(const QString& table);
  db::ReadResult<qint64> rowCount(const QString& table);

  /// Makes a table of the columns (types taken over as this store takes them).
  db::DbResult createTable(const QString& table, const std::vector<Column>& columns);
  db::DbResult addColumn(const QString& table, const Column& column);
  /// Every row of a table, its columns in the given order.
  db::DbResult forEachRow(const QString& table, const QStringList& columns,
                          const std::function<bool(const db::Record&)>& visit);
  /// Appends rows (values in the columns' order), by one prepared insert.
  db::DbResult insertRows(const QString& table, const QStringList& columns, const std::vector<QVariantList>& rows);

  /// The table's name as statements write it: quoted, and on a server qualified by the schema.
  QString qualified(const QString& table) const;
  /// A column's name as the store holds it, quoted.
  QString columnName(const QString& column) const;
  /// A declared type of the other store as this one declares it.
  QString typeFor(const QString& declared) const;

  /// A value as a column of that declared type takes it on a server (which converts no bound value).
  static QVariant valueFor(const QVariant& value, const QString& type);

  /// Set by the caller: names of tables the library keeps for itself in the same store.
  std::function<bool(const QString&)> isOwnTable;

 private:
  db::Connection mFile;
  db::Connection* mConnection = &mFile;
  QString mSchema;
};

}  // namespace relmor

#pragma once
// A connection to a registration database: a database file (SQLite; the old "Access database file")
// or an ODBC data source. Screens use this class and never QtSql directly.
//
// SQL passed in is text in the portable subset the programs write; values typed by a user or read
// from a file are never pasted into it: pass them as parameters ("?" placeholders) or through
// db::quote(). The Jet functions left, right, mid, len, val, DateValue, isnull and iif are available
// on both engines, and "delete * from" is accepted.

#include "common/core/db/DbError.h"
#include "common/core/db/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

class QSqlDatabase;

namespace db {

enum class Engine { SQLiteFile, Odbc };

class Connection {
 public:
  Connection();
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  /// Opens a database file. A file that carries a password opens only with that password; a file
  /// without one opens with any. A missing file fails (it is never created here).
  DbResult openFile(const QString& path, const QString& password = {});
  /// Creates a new empty database file (fails when the file exists).
  DbResult createFile(const QString& path);
  /// Opens an ODBC data source by name. The name must be a plain name and the user name may not hold
  /// ";" or braces (both refused); the password is escaped, so no value can add attributes to the
  /// driver's connection string.
  DbResult openOdbc(const QString& dataSourceName, const QString& user, const QString& password);
  void close();

  bool isOpen() const;
  Engine engine() const { return mEngine; }
  /// True for a database file: SQL date literals are then written as DateValue('...').
  bool isFileDatabase() const { return mEngine == Engine::SQLiteFile; }
  /// The file path or the data source name.
  QString source() const { return mSource; }
  /// The ODBC driver's name (empty for a database file).
  QString driverName() const;

  /// Runs a statement that returns no rows.
  DbResult execute(const QString& sql, const QVariantList& params = {});
  /// Runs one statement once per parameter row, prepared once (bulk inserts and copies). Stops at
  /// the first failure; run it inside a Transaction so that a failure leaves nothing half-written.
  DbResult executeMany(const QString& sql, const std::vector<QVariantList>& rows);
  /// Runs a query and reads all its rows. A failed query gives an empty recordset and sets *result.
  Recordset query(const QString& sql, const QVariantList& params = {}, DbResult* result = nullptr);
  /// The first column of the first row, or an invalid QVariant when there is no row or the query fails.
  QVariant scalar(const QString& sql, const QVariantList& params = {}, DbResult* result = nullptr);

  /// Inserts one row: values by column name.
  DbResult insertRow(const QString& table, const Record& values);
  DbResult insertRow(const QString& table, const QStringList& columns, const QVariantList& values);

  /// User tables of the database (no system or internal tables), as stored.
  QStringList tables();
  /// True when a user table of exactly this name (case and all) exists.
  bool tableExists(const QString& table);
  /// Column names of a table in their stored order; empty when the table does not exist.
  QStringList columns(const QString& table);

  DbResult beginTransaction();
  DbResult commit();
  DbResult rollback();
  bool inTransaction() const { return mInTransaction; }

  /// The SQL text as sent to the engine (dialect rewrites applied).
  QString dialectSql(const QString& sql) const;

  /// The underlying QtSql connection, for the data layer's own classes only.
  QSqlDatabase& handle();

 private:
  DbResult openSqlite(const QString& path);
  DbResult finishOpen();
  QString mName;
  std::unique_ptr<QSqlDatabase> mDb;
  QString mSource;
  Engine mEngine = Engine::SQLiteFile;
  bool mInTransaction = false;
};

/// A transaction that rolls back unless committed: every user action that writes several statements
/// runs inside one.
class Transaction {
 public:
  explicit Transaction(Connection& connection);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  bool started() const { return mStarted.ok; }
  const DbResult& startResult() const { return mStarted; }
  DbResult commit();

 private:
  Connection& mConnection;
  DbResult mStarted;
  bool mDone = false;
};

}  // namespace db

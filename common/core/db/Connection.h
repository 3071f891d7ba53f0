#pragma once
// A connection to a registration database: a database file (SQLite; the old "Access database file")
// or an ODBC data source. Screens use this class and never QtSql directly.
//
// SQL passed in is text in the portable subset the programs write; values typed by a user or read
// from a file are never pasted into it: pass them as parameters ("?" placeholders) or through
// db::quote(). The Jet functions left, right, mid, len, val, DateValue, isnull and iif are available
// on both engines, and "delete * from" is accepted.

#include "common/core/db/DbError.h"
#include "common/core/db/ReadResults.h"
#include "common/core/db/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QSqlDatabase;
class QSqlError;
struct sqlite3;

namespace db {

class SqliteStatements;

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
  /// driver's connection string. A database name, when given, is handed to the driver as the data
  /// source's DATABASE attribute (a server's other database); it must be a plain name as well.
  DbResult openOdbc(const QString& dataSourceName, const QString& user, const QString& password,
                    const QString& database = {});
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
  /// Runs a query and reads all its rows; a failed query gives its failure and no rows.
  QueryResult query(const QString& sql, const QVariantList& params = {});
  /// Runs a query and hands its rows to visit one at a time, keeping none (scans over a whole table).
  /// visit returns false to stop early, which is no failure. The record is valid during the call only.
  /// A failure may come after some rows were visited.
  [[nodiscard]] DbResult forEachRow(const QString& sql, const QVariantList& params,
                                    const std::function<bool(const Record&)>& visit);
  [[nodiscard]] DbResult forEachRow(const QString& sql, const std::function<bool(const Record&)>& visit) {
    return forEachRow(sql, {}, visit);
  }
  /// The first column of the first row (an invalid value when there is no row), or the failure.
  ScalarResult scalar(const QString& sql, const QVariantList& params = {});

  /// Inserts one row: values by column name.
  DbResult insertRow(const QString& table, const Record& values);
  DbResult insertRow(const QString& table, const QStringList& columns, const QVariantList& values);

  /// User tables of the database (no system or internal tables), as stored.
  QStringList tables();
  /// Views of the database, as stored.
  QStringList views();
  /// True when a user table of exactly this name (case and all) exists.
  bool tableExists(const QString& table);
  /// Column names of a table in their stored order; empty when the table does not exist.
  QStringList columns(const QString& table);

  /// Begins a transaction. On a database file it takes the write lock at once (waiting for another
  /// writer up to the busy timeout), so that two writers never meet halfway and fail on the lock.
  /// Inside a transaction it begins a nested one that joins the outer: a savepoint where the engine
  /// has them, so that rolling the inner one back undoes only its own statements; where the engine
  /// has none, rolling the inner one back makes the outer one's commit fail (nothing is kept).
  DbResult beginTransaction();
  /// Ends the innermost transaction: the outermost one commits (rolled back when that fails).
  DbResult commit();
  /// Undoes the innermost transaction.
  DbResult rollback();
  bool inTransaction() const { return !mLevels.empty(); }
  int transactionDepth() const { return int(mLevels.size()); }

  /// True when a failure came from another writer rather than from the statement: a database file
  /// locked beyond the busy timeout, or on a server a serialization failure or deadlock. Such a
  /// write may succeed when tried again from its start.
  bool isConflict(const DbResult& failure) const;

  /// A scalar function of the program's own, computed in C++: it gets its arguments as the data layer
  /// reads values and gives its result (an invalid or null QVariant for Null); std::nullopt fails
  /// the statement that called it. Database files only (a data source gives a failure); it serves
  /// this connection's statements until removeFunction or close.
  using SqlFunction = std::function<std::optional<QVariant>(const QVariantList& arguments)>;
  DbResult addFunction(const QString& name, int argumentCount, SqlFunction function);
  void removeFunction(const QString& name, int argumentCount);

  /// The SQL text as sent to the engine (dialect rewrites applied).
  QString dialectSql(const QString& sql) const;

  /// The underlying QtSql connection, for the data layer's own classes only.
  QSqlDatabase& handle();

 private:
  friend class PreparedStatement;
  friend class RowCursor;
  /// The driver's error as a result.
  static DbResult driverFailure(const QSqlError& error);
  using RowSink = std::function<bool(Record&)>;
  using FieldsPtr = std::shared_ptr<const Fields>;
  DbResult openSqlite(const QString& path);
  DbResult finishOpen();
  /// Runs one statement; rows, when sink is given, go to it one at a time until it returns false,
  /// and *fields receives the result's column names.
  DbResult run(const QString& sql, const QVariantList& params, const RowSink* sink, FieldsPtr* fields);
  DbResult runSqlite(const QString& sql, const QVariantList& params, const RowSink* sink, FieldsPtr& fields);
  DbResult runOdbc(const QString& sql, const QVariantList& params, const RowSink* sink, FieldsPtr& fields);
  QString mName;
  std::unique_ptr<QSqlDatabase> mDb;
  // Statements compiled through SQLite's own interface on the driver's handle (database files).
  std::unique_ptr<SqliteStatements> mStatements;
  QString mSource;
  DbResult beginOutermost();
  DbResult endOutermost(bool keep);
  DbResult runControl(const QString& sql);
  Engine mEngine = Engine::SQLiteFile;
  struct Level {
    bool savepoint = false;  // a nested level with a savepoint of its own
  };
  std::vector<Level> mLevels;  // open transaction levels, outermost first
  bool mDoomed = false;        // a nested level without savepoint was rolled back
};

/// A transaction that rolls back unless committed: every user action that writes several statements
/// runs inside one. Inside another transaction of the connection it is a nested one (see
/// Connection::beginTransaction).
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

/// For the span of a run that writes many rows to a database file: the connection's temporary
/// storage (statement journals, sorts, temporary tables) kept in memory, then set back. A statement
/// inside a transaction keeps an undo record of the pages it changes; on disk each row written then
/// costs writes to a temporary file. Changing the setting drops the connection's temporary tables, so
/// none may be in use when the span starts or ends. A data source is left as it is.
class TempStoreInMemory {
 public:
  explicit TempStoreInMemory(Connection& connection);
  ~TempStoreInMemory();
  TempStoreInMemory(const TempStoreInMemory&) = delete;
  TempStoreInMemory& operator=(const TempStoreInMemory&) = delete;

 private:
  Connection& mConnection;
  std::optional<int> mPrevious;  // the setting before the span, when the span changed it
};

}  // namespace db

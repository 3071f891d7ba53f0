#pragma once
// A connection to a registration database: a database file (SQLite; the old "Access database file")
// or an ODBC data source. Screens use this class and never QtSql directly.
//
// SQL passed in is text in the portable subset the programs write; values typed by a user or read
// from a file are never pasted into it: pass them as parameters ("?" placeholders) or through
// db::quote(). The Jet functions left, right, mid, len, val, DateValue, isnull and iif are available
// on both engines, and "delete * from" is accepted.
//
// A data source whose connection is lost (the server restarted or stopped, the network gone) is
// opened again on the next action, with the same login and the session setup run again, so that a
// program goes on working once its server is back:
// - The action that meets the loss fails with a failure that says so (DbResult::connectionLost,
//   db::connectionLostFailure); the observer hears of the loss and of the reopening.
// - A transaction open when the connection went is gone with it: every further statement of it and
//   its commit fail, none is sent to the server; only after its outermost level has ended does the
//   next action reopen the connection. Nothing of it is ever sent again.
// - What cannot have reached the server yet is sent again once on the reopened connection: a read
//   outside a transaction that gave no row, and the first request of a transaction (the loss ended
//   that transaction with nothing in it). A write outside a transaction is never sent again.
// - Statements prepared and cursors opened before a reopening belong to the old connection and fail
//   as lost.
// A database file is never reopened.

#include "common/core/db/ConnectionLoss.h"
#include "common/core/db/DbError.h"
#include "common/core/db/HeldLocks.h"
#include "common/core/db/ReadResults.h"
#include "common/core/db/Recordset.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QSqlDatabase;
class QSqlError;
struct sqlite3;
struct sqlite3_stmt;

namespace db {

class SqliteStatements;
class RowValues;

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
  /// source's DATABASE attribute (a server's other database); it must be a plain name as well. The
  /// login stays in memory (never written anywhere) until close, for reopening a lost connection.
  DbResult openOdbc(const QString& dataSourceName, const QString& user, const QString& password,
                    const QString& database = {});
  void close();
  /// A data source: what opens a second connection to it with this one's login and session setup,
  /// for work on another thread (call it there, on a connection of that thread, while this one stays
  /// open; the login is copied now and stays in memory only). Empty for a database file or a closed
  /// connection.
  std::function<DbResult(Connection& second)> secondOpener() const;

  /// True from a successful open until close, also while a lost connection waits to be reopened.
  bool isOpen() const;
  Engine engine() const { return mEngine; }
  /// True for a database file: SQL date literals are then written as DateValue('...').
  bool isFileDatabase() const { return mEngine == Engine::SQLiteFile; }
  /// The file path or the data source name.
  QString source() const { return mSource; }
  /// The server's product as its driver reports it (SQL_DBMS_NAME, such as "PostgreSQL"), read
  /// when the connection opens; empty for a database file and where the driver does not say.
  QString serverProduct() const { return mServerProduct; }

  /// Statements the program runs on a data source after opening it (session settings such as the
  /// schema search path): run now, and again each time a lost connection is reopened. The texts are
  /// the program's own, never user input. The first failure is returned (the rest not run).
  DbResult setSessionSetup(const QStringList& statements);
  /// Told when the connection to the server is found lost and when it has been reopened.
  void setObserver(ConnectionObserver observer) { mObserver = std::move(observer); }
  /// True while a lost connection waits to be reopened by the next action.
  bool isLost() const { return mLost; }
  /// Rises with every opening (a reopening included): what was prepared on an earlier one is gone.
  int generation() const { return mGeneration; }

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
  /// As forEachRow, each row handed as its values, without a record made of it: for long scans that
  /// read a few values of every row. The values are valid during the call only.
  [[nodiscard]] DbResult forEachRowValues(const QString& sql, const QVariantList& params,
                                          const std::function<bool(const RowValues&)>& visit);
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
  friend class ServerStream;
  /// The driver's error as a result.
  static DbResult driverFailure(const QSqlError& error);
  using RowSink = std::function<bool(Record&)>;
  using FieldsPtr = std::shared_ptr<const Fields>;
  DbResult openSqlite(const QString& path);
  /// Opens the ODBC driver's connection with values checked and escaped already.
  DbResult openDriver(const QString& databaseName, const QString& user, const QString& password, const QString& source);
  DbResult finishOpen();
  /// Runs one statement; rows, when sink is given, go to it one at a time until it returns false,
  /// and *fields receives the result's column names.
  DbResult run(const QString& sql, const QVariantList& params, const RowSink* sink, FieldsPtr* fields);
  DbResult runSqlite(const QString& sql, const QVariantList& params, const RowSink* sink, FieldsPtr& fields);
  /// Runs one statement on the database file, handing each row's statement to row (when given) until
  /// it returns false; *fields (when asked) receives the result's column names.
  using StatementSink = std::function<bool(sqlite3_stmt*)>;
  DbResult stepSqlite(const QString& sql, const QVariantList& params, const StatementSink* row, FieldsPtr* fields);
  DbResult runOdbc(const QString& sql, const QVariantList& params, const RowSink* sink, FieldsPtr& fields,
                   bool& delivered);
  DbResult executeManyOdbc(const QString& sql, const std::vector<QVariantList>& rows, bool& delivered);

  // A data source's connection (ConnectionServer.cpp).
  enum class Request { Read, Write };
  /// Sends one request to the server (send sets delivered once anything of it took effect or reached
  /// the caller), reopening a lost connection first and sending once more where the request cannot
  /// have reached the server before the loss (see the opening comment).
  DbResult onServer(Request request, const std::function<DbResult(bool& delivered)>& send);
  /// The table or view names of the data source's catalogue, with the same reopening as onServer.
  QStringList serverCatalogue(bool views);
  /// The driver's error on this connection, as a lost connection's failure when the connection went.
  DbResult serverFailure(const QSqlError& error, LostAt at = LostAt::Statement);
  /// Whether the driver reports the connection dead; nullopt where it cannot say.
  std::optional<bool> driverReportsDead();
  /// Notes the connection lost (the observer told once) and gives the failure that says so.
  DbResult markLost(const DbResult& driverFailure, LostAt at = LostAt::Statement);
  /// Reopens a lost connection outside a transaction; inside one, the transaction's failure.
  DbResult reopenIfLost();
  /// Opens the data source again with the login kept, and runs the session setup.
  DbResult reopen();
  DbResult runSessionSetup();
  void readServerProduct();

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
  HeldLock mHeld;              // counted from the outermost level's begin to its end (HeldLocks.h)
  bool mDoomed = false;        // a nested level without savepoint was rolled back
  int mSentInTransaction = 0;  // requests sent to the server in the open outermost transaction
  // A data source's session.
  struct Login {
    QString user;
    QString password;
    QString database;  // the database asked for; empty: the data source's own
  };
  Login mLogin;  // as given, for a stream to the same server (ServerStream.h); in memory only
  QString mServerProduct;
  QStringList mSessionSetup;
  ConnectionObserver mObserver;
  bool mLost = false;
  int mGeneration = 0;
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

#pragma once
// Large reads from the PostgreSQL server of a data source, in the server's binary form and streamed row
// by row, through PostgreSQL's own client library (libpq) on a connection of their own with the data
// source's login. The ODBC driver hands a row over as text and converts each value, several times
// slower than the server sends it: a whole table of figures costs about three times the server's own
// hand-over. For the reads of whole tables that a clerk waits for (the map library's first map and
// its copy on the clerk's machine); nothing is written through a stream.
//
// - A stream reaches the server that the data source names in the ODBC configuration (Servername,
//   Port, SSLmode; Database, or the database the connection asked for), encrypted as SSLmode says or
//   else as the ODBC connection is, and is kept only when it reached the very server and database of
//   the ODBC connection, logged in as the same user; otherwise it is not opened and the caller reads
//   through the ODBC connection.
// - The login is the ODBC connection's, kept in memory only, as the connection keeps it.
// - A stream is used on one thread at a time; its server process may be cancelled from any thread
//   (backendPid).

#include "common/core/db/Connection.h"
#include "common/core/db/DbError.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <vector>

struct pg_conn;

namespace db {

class ServerStream {
 public:
  /// One row as the server sent it, valid during the visit only.
  class Row {
   public:
    int columns() const;
    /// A value's bytes in the server's binary form (a bigint big-endian, a bytea as it is, a text in
    /// UTF-8); nullptr for Null.
    const char* data(int column) const;
    /// The number of bytes of a value; -1 for Null.
    int size(int column) const;
    /// A bigint value; 0 for Null or a value of another size.
    qint64 int64(int column) const;

   private:
    friend class ServerStream;
    struct Value {
      const char* data;  // nullptr for Null
      int size;          // -1 for Null
    };
    std::vector<Value> mValues;  // the row's own, or the server's bytes of a copied row
  };

  ServerStream();
  ~ServerStream();
  ServerStream(const ServerStream&) = delete;
  ServerStream& operator=(const ServerStream&) = delete;

  /// Opens a stream to the server of dataSource (an open ODBC connection to PostgreSQL), logged in as
  /// it is; the failure says why when none can be opened (a database file, a server of another kind,
  /// the server refusing the stream's connection, another server or database answering). With
  /// warmUp, that statement is sent once the stream is open and its rows are dropped at the stream's
  /// next call (a failure of it is not the stream's): the server's process loads what the reads to
  /// come need while the caller goes on.
  DbResult open(Connection& dataSource, const QString& warmUp = {});
  void close();
  bool isOpen() const { return mConnection != nullptr; }
  /// The server's process of the stream, for a cancel through another connection (from any thread);
  /// 0 when closed.
  int backendPid() const { return mBackendPid.load(); }
  /// True once the server's connection went: the stream is of no more use.
  bool isLost() const;

  /// Runs a statement that returns no rows, parameters as $1, $2, … given as text.
  DbResult execute(const QString& sql, const QStringList& params = {});
  /// Outside every transaction of connection (the data source the stream was opened on): begins a
  /// read-only transaction of connection in repeatable read and one of the stream in the very same
  /// snapshot, so that both read one state of the server. Nothing begun on a failure.
  DbResult beginSharedRead(Connection& connection);
  /// Ends the transactions of beginSharedRead; the connection's failure first.
  DbResult endSharedRead(Connection& connection);
  /// True while the stream reads in a shared read.
  bool inTransaction() const { return mInTransaction; }
  /// Runs a query and hands each row to visit as it arrives, keeping none; visit returns false to
  /// stop, which is no failure (the rest of the statement is cancelled). A failure may come after
  /// some rows were visited.
  [[nodiscard]] DbResult forEachRow(const QString& sql, const QStringList& params,
                                    const std::function<bool(const Row&)>& visit);

 private:
  /// Connects to the server the data source's configuration names, with the login.
  DbResult connect(const Connection::Login& login, bool encrypted);
  /// Fails unless the stream reached the server, database and user of the expected identity.
  DbResult checkIdentity(const QStringList& expected);
  /// The server's text as a failure; a lost connection's failure when the connection went.
  DbResult failure(const QString& serverText);
  /// Reads what is left of a statement's results, keeping none; its failure when one came.
  DbResult drain();
  /// Sends the warm-up (none when empty), its rows dropped at the stream's next call.
  void sendWarmUp(const QString& warmUp);
  /// Drops the warm-up's rows when it was sent and not yet read.
  void settleWarmUp();
  /// Begins the stream's transaction in snapshot (exported by the connection); nothing begun on a failure.
  DbResult joinSnapshot(const QString& snapshot);
  /// Gives connection's session back its defaults of the transactions (beginSharedRead).
  static void resetSessionDefaults(Connection& connection);
  /// Sends a statement and asks for its rows one at a time in binary.
  DbResult send(const QString& sql, const QStringList& params);
  /// forEachRow of a statement with parameters: its rows one at a time as results of their own.
  DbResult eachResultRow(const QString& sql, const QStringList& params, const std::function<bool(const Row&)>& visit);
  /// forEachRow of a statement without: its rows copied out in the server's binary form.
  DbResult eachCopiedRow(const QString& sql, const std::function<bool(const Row&)>& visit);
  /// Asks the server to stop the statement under way.
  void cancel();
  enum class CopyPiece { Row, NoRow, Unreadable };  // NoRow: the copy's header alone, or its end
  /// Reads a piece of a binary copy (the first after the copy's header) into row, whose values then
  /// point into the piece.
  static CopyPiece readCopied(const char* piece, int size, bool& headerRead, Row& row);

  pg_conn* mConnection = nullptr;
  std::atomic<int> mBackendPid{0};
  bool mInTransaction = false;
  bool mLost = false;
  bool mWarming = false;  // the warm-up sent, its results not yet read
  QString mSource;        // the data source's name, for the failures' texts
};

}  // namespace db

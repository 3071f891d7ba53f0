#pragma once
// A throwaway PostgreSQL cluster with PostGIS for the map benchmarks' baseline, started and stopped by
// the same script the tests use (scripts/pg-test-cluster.sh: loopback, its own port and socket folder,
// a random password that never reaches a command line); removed with the object.
// Reached through libpq (the server's own client library), so that the baseline pays no more than
// a prepared statement's round trip.

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

struct pg_conn;
struct pg_result;

namespace bench {

class PostgisCluster {
 public:
  PostgisCluster();
  ~PostgisCluster();
  PostgisCluster(const PostgisCluster&) = delete;
  PostgisCluster& operator=(const PostgisCluster&) = delete;

  /// Starts the cluster and a database with PostGIS; false (and why in skipReason()) when the
  /// server or PostGIS is not installed or does not start.
  bool start();
  QString skipReason() const { return mSkipReason; }

  /// Runs SQL without results; false (message in lastError()) on failure.
  bool execute(const QByteArray& sql);
  /// Sends rows to "COPY … FROM STDIN" (text format, one line each).
  bool copyIn(const QByteArray& copySql, const std::vector<QByteArray>& lines);
  /// Prepares a named statement once.
  bool prepare(const QByteArray& name, const QByteArray& sql, int parameters);
  /// Runs a prepared statement with text parameters and reads the first column of every row as a
  /// number; -1 in the count on failure.
  int runPrepared(const QByteArray& name, const std::vector<QByteArray>& parameters, std::vector<qint64>* ids);
  /// A row of a result, every column as text.
  using TextRow = std::vector<QByteArray>;
  /// Runs a prepared statement with text parameters and reads every column of every row as text; -1
  /// on failure.
  int runPreparedRows(const QByteArray& name, const std::vector<QByteArray>& parameters, std::vector<TextRow>* rows);
  /// Runs SQL and reads its rows as text (EXPLAIN output, say); -1 on failure.
  int queryRows(const QByteArray& sql, std::vector<TextRow>* rows);
  QString lastError() const { return mLastError; }

 private:
  bool runScript(const QStringList& arguments, QByteArray* output = nullptr);
  /// Reads a result's rows (when rows is not null) and frees it; -1 unless it returned rows.
  int readRows(pg_result* result, std::vector<TextRow>* rows);
  QTemporaryDir mWork;
  QString mSkipReason;
  QString mLastError;
  bool mStarted = false;
  pg_conn* mConnection = nullptr;
};

}  // namespace bench

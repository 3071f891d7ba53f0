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
  QString lastError() const { return mLastError; }

 private:
  bool runScript(const QStringList& arguments, QByteArray* output = nullptr);
  QTemporaryDir mWork;
  QString mSkipReason;
  QString mLastError;
  bool mStarted = false;
  pg_conn* mConnection = nullptr;
};

}  // namespace bench

#pragma once
// A map library in a schema of its own on the throwaway PostgreSQL server with PostGIS that the tests
// use (scripts/pg-test-cluster.sh start <folder> build/stage/schema_postgres.sql postgis, its
// MRR_TEST_DSN, MRR_TEST_DSN_USER and MRR_TEST_DSN_PASSWORD exported), for the benchmarks that run
// the server library beside the file library. The schema is dropped when the object goes.

#include "common/core/db/Connection.h"
#include "mapengine/MapLibrary.h"
#include "mapengine/MapTypes.h"

#include <QString>

namespace bench {

struct ServerLibrary {
  /// Run: the library lives and goes with the object. KeptWhenAsked: with MRR_BENCH_KEEP set, the
  /// library stays on the server for the next runs (a million areas take half an hour to draw there).
  enum class Lifetime { Run, KeptWhenAsked };

  /// Makes an empty library in the schema "<stem>_<pid>" (one left over by an earlier run of this
  /// process number dropped first) and opens it; skipReason says why when there is no server, or
  /// when the engine cannot make or open the library there. A kept library lives in the schema
  /// "<stem>_kept": one found there is opened as it stands (`reused`), else one is made.
  explicit ServerLibrary(const QString& stem, Lifetime lifetime = Lifetime::Run);
  ~ServerLibrary();
  ServerLibrary(const ServerLibrary&) = delete;
  ServerLibrary& operator=(const ServerLibrary&) = delete;

  /// Drops the library and makes an empty one in its place (a kept one found incomplete).
  void makeAnew();

  /// Opens a connection to the test server.
  static db::DbResult openServer(db::Connection& connection);
  /// Reads the layer until the copy of library on this machine, built behind the reads when the
  /// library found none, is built and read (or its build failed: the server then answers); false
  /// when it takes longer than ten minutes.
  static bool waitForCopy(const mapengine::MapLibrary& library, const QString& layerName);

  /// Brings the planner's statistics of a layer's feature table up to date (as the server's own
  /// autovacuum does after a while) after a bulk load; false when the server refuses.
  bool analyse(const QString& layerName);
  /// The plan of the engine's read of a layer's figures inside a rectangle, as EXPLAIN ANALYZE gives
  /// it (the statement as the engine sends it); the failure's text when it cannot be had.
  QString explainWindow(const QString& layerName, const mapengine::MapRect& window);

  /// The plans of the reads that bring a clerk's copy of the library up to the server (EXPLAIN
  /// ANALYZE); the failure's text when they cannot be had.
  QString explainChanges(const QString& layerName);

  db::Connection connection;
  mapengine::MapLibrary library;
  QString schema;
  QString skipReason;
  QString cacheFolder;  // of the library's copy on this machine, removed at the end
  bool kept = false;    // the schema stays on the server
  bool reused = false;  // a kept library opened as an earlier run left it
};

}  // namespace bench

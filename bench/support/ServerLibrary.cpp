/*
 * Sets up a map library in its own PostgreSQL schema, reads query plans from it and takes it down
 * again. The constructor connects, points the engine at a copy folder for this process, then
 * reopens a kept schema or goes through makeAnew. Failures on the way end in skipReason, which has
 * to be empty before the other methods are of use. The statistics and plan methods send their SQL
 * over the connection the library was opened with. The destructor closes the library before it
 * removes the folder and the schema.
 */
#include "bench/support/ServerLibrary.h"

#include "common/core/db/SqlQuote.h"
#include "mapengine/serverstore/ServerLocation.h"
#include "mapengine/serverstore/ServerNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>

namespace bench {

db::DbResult ServerLibrary::openServer(db::Connection& connection) {
  const QString dsn = qEnvironmentVariable("MRR_TEST_DSN");
  if (dsn.isEmpty()) return db::DbResult::failure(QStringLiteral("MRR_TEST_DSN not set (no test server)"));
  return connection.openOdbc(dsn, qEnvironmentVariable("MRR_TEST_DSN_USER"),
                             qEnvironmentVariable("MRR_TEST_DSN_PASSWORD"));
}

bool ServerLibrary::waitForCopy(const mapengine::MapLibrary& library, const QString& layerName) {
  mapengine::MapLayer layer = library.layer(layerName);
  QElapsedTimer waited;
  waited.start();
  // The limit is in milliseconds and is tested between reads, so a slow read can overrun it.
  while (waited.elapsed() < 600000) {
    // A read starts the build when there is no copy, and switches to the copy once it is built.
    layer.entityAt({0, 0}, 1);
    // Tested after the read, since the read is what starts a build: a missing percentage before it
    // would say nothing about the copy.
    if (!library.copyPercent()) return true;
    QThread::msleep(20);
  }
  return false;
}

ServerLibrary::ServerLibrary(const QString& stem, Lifetime lifetime) {
  // The variable counts by being set, whatever its value: MRR_BENCH_KEEP=0 keeps the schema too.
  kept = lifetime == Lifetime::KeptWhenAsked && qEnvironmentVariableIsSet("MRR_BENCH_KEEP");
  // With the stem "areas" and process 4711 the schema is areas_4711, which keeps parallel runs
  // apart. The kept name, areas_kept, has no process number, so that a later run can find it.
  schema =
      kept ? stem + QStringLiteral("_kept") : QStringLiteral("%1_%2").arg(stem).arg(QCoreApplication::applicationPid());
  if (const db::DbResult r = openServer(connection); !r) {
    skipReason = r.message;
    return;
  }
  // The library's copy on this machine lives and goes with the run.
  cacheFolder =
      QDir(QDir::tempPath()).filePath(QStringLiteral("%1_%2-copies").arg(stem).arg(QCoreApplication::applicationPid()));
  // An earlier process with the same number may have left files here; they have to be gone before
  // the library opens.
  QDir(cacheFolder).removeRecursively();
  // MRR_BENCH_SERVER_WITHOUT_COPY: every read goes to the server, as before the copy (the figures
  // to compare with).
  mapengine::MapLibrary::setServerCacheFolder(qEnvironmentVariableIsSet("MRR_BENCH_SERVER_WITHOUT_COPY") ? QString()
                                                                                                         : cacheFolder);
  // A kept schema that does not open with MapError::None falls through to makeAnew, which drops
  // it.
  if (kept && library.open(mapengine::ServerLocation::at(schema, connection)) == mapengine::MapError::None) {
    reused = true;
    return;
  }
  makeAnew();
}

void ServerLibrary::makeAnew() {
  library.close();
  reused = false;
  skipReason.clear();
  // "if exists" lets the drop pass when there is no such schema yet; without "cascade" PostgreSQL
  // refuses to drop a schema that still holds tables.
  connection.execute(QStringLiteral("drop schema if exists %1 cascade").arg(db::quoteName(schema)));
  if (const auto made = mapengine::MapLibrary::createEmpty(mapengine::ServerLocation::at(schema, connection));
      !made.ok() || *made != mapengine::MapError::None) {
    // Two kinds of failure meet here: without a value, made carries an error message; with a value
    // other than None, it is an engine error shown by its number.
    skipReason = QStringLiteral("cannot make a map library on the server (%1)")
                     .arg(made.ok() ? QString::number(int(*made)) : made.error().message);
    return;
  }
  if (const mapengine::MapOutcome opened = library.open(mapengine::ServerLocation::at(schema, connection));
      !opened.ok())
    skipReason = QStringLiteral("cannot open the map library on the server: ") + opened.message;
}

namespace {

QString featureTable(const QString& schema, const QString& layerName) {
  return mapengine::ServerNames::qualified(schema, mapengine::ServerNames::featureTable(layerName));
}

}  // namespace

bool ServerLibrary::analyse(const QString& layerName) {
  return connection.execute(QStringLiteral("analyze ") + featureTable(schema, layerName)).ok;
}

QString ServerLibrary::explainWindow(const QString& layerName, const mapengine::MapRect& window) {
  // The read of MapLayer's spatial queries on the server (ServerDataset's rows under a spatial filter).
  const QString sql = QStringLiteral(
                          "explain analyze select \"OID\", encode(ST_AsBinary(geom), 'hex'), \"TEXT\", "
                          "\"TMPLT\" from %1 where geom && ST_MakeEnvelope(?, ?, ?, ?) order by \"OID\"")
                          .arg(featureTable(schema, layerName));
  QString plan;
  // EXPLAIN ANALYZE really runs the query and returns the plan as one text column, a row per line.
  // The bound values follow the order of ST_MakeEnvelope: least x, least y, greatest x, greatest
  // y.
  const db::DbResult read =
      connection.forEachRow(sql, {window.minX, window.minY, window.maxX, window.maxY}, [&](const db::Record& row) {
        plan += row.text(0) + u'\n';
        return true;
      });
  return read ? plan : read.message;
}

QString ServerLibrary::explainChanges(const QString& layerName) {
  // The reads that bring a clerk's copy up to the server: the rows stamped since its counter, and
  // the rows deleted since (both at the counter as it stands: nothing newer).
  const QString counter = QStringLiteral("(select cast(value as bigint) from %1 where key = 'change_count')")
                              .arg(mapengine::ServerNames::qualified(schema, QStringLiteral("mapengine_library")));
  QString plan;
  for (const QString& sql :
       {QStringLiteral("explain analyze select \"OID\", ST_AsBinary(geom) from %1 where \"CHANGED\" > %2")
            .arg(featureTable(schema, layerName), counter),
        QStringLiteral("explain analyze select layer_table, oid from %1 where stamp > %2")
            .arg(mapengine::ServerNames::qualified(schema, QStringLiteral("mapengine_deleted")), counter)}) {
    const db::DbResult read = connection.forEachRow(sql, [&](const db::Record& row) {
      plan += row.text(0) + u'\n';
      return true;
    });
    // A failure in the second read returns its message alone, without the plan gathered from the
    // first.
    if (!read) return read.message;
  }
  return plan;
}

ServerLibrary::~ServerLibrary() {
  library.close();
  // The folder name is still empty when no server was reached, and QDir takes an empty path for
  // the current directory, which must not be removed.
  if (!cacheFolder.isEmpty()) QDir(cacheFolder).removeRecursively();
  if (connection.isOpen() && !kept)
    connection.execute(QStringLiteral("drop schema if exists %1 cascade").arg(db::quoteName(schema)));
}

}  // namespace bench

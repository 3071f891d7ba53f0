#include "bench/support/ServerLibrary.h"

#include "common/core/db/SqlQuote.h"
#include "mapengine/ServerDataset.h"

#include <QCoreApplication>

namespace bench {

db::DbResult ServerLibrary::openServer(db::Connection& connection) {
  const QString dsn = qEnvironmentVariable("MRR_TEST_DSN");
  if (dsn.isEmpty()) return db::DbResult::failure(QStringLiteral("MRR_TEST_DSN not set (no test server)"));
  return connection.openOdbc(dsn, qEnvironmentVariable("MRR_TEST_DSN_USER"),
                             qEnvironmentVariable("MRR_TEST_DSN_PASSWORD"));
}

ServerLibrary::ServerLibrary(const QString& stem) {
  schema = QStringLiteral("%1_%2").arg(stem).arg(QCoreApplication::applicationPid());
  if (const db::DbResult r = openServer(connection); !r) {
    skipReason = r.message;
    return;
  }
  connection.execute(QStringLiteral("drop schema if exists %1 cascade").arg(db::quoteName(schema)));
  if (const mapengine::MapError made = mapengine::MapLibrary::createEmptyOnServer(connection, schema);
      made != mapengine::MapError::None) {
    skipReason = QStringLiteral("cannot make a map library on the server (%1)").arg(int(made));
    return;
  }
  if (library.openOnServer(connection, schema) != mapengine::MapError::None)
    skipReason = QStringLiteral("cannot open the map library on the server: ") + library.lastErrorMessage();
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
  const db::DbResult read =
      connection.forEachRow(sql, {window.minX, window.minY, window.maxX, window.maxY}, [&](const db::Record& row) {
        plan += row.text(0) + u'\n';
        return true;
      });
  return read ? plan : read.message;
}

ServerLibrary::~ServerLibrary() {
  library.close();
  if (connection.isOpen())
    connection.execute(QStringLiteral("drop schema if exists %1 cascade").arg(db::quoteName(schema)));
}

}  // namespace bench

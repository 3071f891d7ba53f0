#include "common/core/db/WriterLock.h"

#include "common/core/db/BusyWait.h"

namespace db {

bool isPostgres(Connection& connection) {
  // The server's own word, whatever the data source's driver entry is called.
  return connection.engine() == Engine::Odbc &&
         connection.serverProduct().contains(QStringLiteral("PostgreSQL"), Qt::CaseInsensitive);
}

DbResult lockAgainstWriters(Connection& connection, const QString& table) {
  if (!isPostgres(connection)) return DbResult::success();
  // The wait is bounded as a database file's is (a writer stuck elsewhere ends in a message).
  DbResult r = connection.execute(QStringLiteral("SET LOCAL lock_timeout = %1").arg(defaultBusyTimeoutMs()));
  if (r) r = connection.execute(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table));
  return r;
}

QString lockingReadSuffix(Connection& connection) {
  return isPostgres(connection) ? QStringLiteral(" for update") : QString();
}

bool writersSerialised(Connection& connection) {
  return connection.isFileDatabase() || isPostgres(connection);
}

}  // namespace db

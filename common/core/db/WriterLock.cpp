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
  // The wait is bounded as a database file's is (a writer stuck elsewhere ends in a message), or as
  // the session's own bound (an office's) where that is shorter.
  DbResult r =
      connection.execute(QStringLiteral("select set_config('lock_timeout', %1::text, true) where extract(epoch from "
                                        "current_setting('lock_timeout')::interval) not between 0.001 and %2")
                             .arg(defaultBusyTimeoutMs())
                             .arg(defaultBusyTimeoutMs() / 1000.0));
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

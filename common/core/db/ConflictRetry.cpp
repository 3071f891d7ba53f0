#include "common/core/db/ConflictRetry.h"

#include <QRandomGenerator>
#include <QThread>

namespace db {

DbResult retryOnConflict(Connection& connection, const std::function<DbResult()>& write, int attempts) {
  DbResult result = write();
  for (int attempt = 1; attempt < attempts && !result.ok; ++attempt) {
    if (connection.inTransaction() || !connection.isConflict(result)) break;
    // Let the other writer finish; the spread keeps writers that met once from meeting again.
    QThread::msleep(10UL * ulong(attempt) + QRandomGenerator::global()->bounded(20U));
    result = write();
  }
  return result;
}

}  // namespace db

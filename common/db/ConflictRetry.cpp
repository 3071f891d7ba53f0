/*
 * Repeats a write that lost against another writer, pausing longer each time: with attempts = 4
 * the pauses are 15, 30 and 45 ms.
 */
#include "common/db/ConflictRetry.h"

#include <QThread>

namespace db {

DbResult retryOnConflict(Connection& connection, const std::function<DbResult()>& write, int attempts) {
  DbResult result = write();
  for (int attempt = 1; attempt < attempts && !result.ok; ++attempt) {
    // Inside an open transaction the conflict goes straight back to the caller, who alone can redo
    // the whole transaction.
    if (connection.inTransaction() || !connection.isConflict(result)) break;
    QThread::msleep(15UL * attempt);  // let the other writer finish
    result = write();
  }
  return result;
}

}  // namespace db

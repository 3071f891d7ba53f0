/*
 * Runs the SQL by which clerks sharing one library notice each other's writes and take turns at
 * writing. A writer takes the lock and then raises the counter in the same transaction. Readers
 * compare the counter with the one they saw last and ask changedEntities for what is stamped above
 * it. The counter is a row of mapengine_library, kept as text and read here as a 64-bit integer.
 */
#include "mapengine/serverstore/ServerSharing.h"

#include "common/core/db/Connection.h"
#include "common/core/db/SqlQuote.h"
#include "mapengine/serverstore/ServerMirror.h"
#include "mapengine/serverstore/ServerNames.h"

#include <algorithm>
#include <map>

namespace mapengine::ServerLibrary {

namespace {

const QLatin1String kCounterKey("change_count");

}  // namespace

db::ReadResult<qint64> changeCount(db::Connection& server, const QString& schema) {
  const db::ScalarResult count = server.scalar(
      QStringLiteral("select value from %1 where key = ?").arg(ServerNames::qualified(schema, "mapengine_library")),
      {kCounterKey});
  // A null value is a failure rather than a count of 0, which a caller could take for a real state
  // of the library.
  if (!count.ok() || count.value().isNull())
    return count.ok() ? db::DbResult::failure(QStringLiteral("图库没有变更计数")) : count.error();
  return count.value().toLongLong();
}

db::ReadResult<ChangeCounter::Head> changeHead(db::Connection& server, const QString& schema) {
  const QString library = ServerNames::qualified(schema, QStringLiteral("mapengine_library"));
  // One statement reads all three, so they belong to the same moment even while another clerk
  // writes. to_regclass gives null for a relation that does not exist, where naming it directly
  // would make the query fail.
  const db::QueryResult read =
      server.query(QStringLiteral("select (select value from %1 where key = ?), (select value from %1 where "
                                  "key = ?), to_regclass(?) is not null")
                       .arg(library),
                   {kCounterKey, ServerMirror::deletionsNoteKey(),
                    ServerNames::qualified(schema, QStringLiteral("mapengine_entities_changed"))});
  if (!read || read.isEmpty() || read.at(0).value(0).isNull())
    return read ? db::DbResult::failure(QStringLiteral("图库没有变更计数")) : read.error();
  ChangeCounter::Head head;
  head.counter = read.at(0).value(0).toLongLong();
  // A missing note reads as null and becomes 0; unlike the counter, it is no failure.
  head.listedFrom = read.at(0).value(1).toLongLong();
  head.listed = read.at(0).value(2).toBool();
  return head;
}

db::ReadResult<std::vector<ChangeCounter::Changed>> changedEntities(db::Connection& server, const QString& schema,
                                                                    qint64 count) {
  // Rows stamped above count stand now; listed deletions of the others are gone.
  std::map<qint64, std::optional<EntityRecord>> changed;
  // The last column tells the two halves apart: 1 for a row of the index, 0 for a listed deletion.
  // Both compare with "greater than", so with a count of 41 the rows stamped 41 are left out and
  // those stamped 42 come.
  const db::DbResult read = server.forEachRow(
      QStringLiteral("select id, layer_id, type, compound, parent, ordinal, 1 from %1 where %2 > ? union all "
                     "select oid, 0, 0, 0, 0, 0, 0 from %3 where layer_table = ? and stamp > ?")
          .arg(ServerNames::qualified(schema, QStringLiteral("mapengine_entities")),
               db::quoteName(ServerMirror::stampColumn()),
               ServerNames::qualified(schema, QStringLiteral("mapengine_deleted"))),
      {count, QStringLiteral("mapengine_entities"), count}, [&](const db::Record& row) {
        const qint64 oid = row.value(0).toLongLong();
        if (row.value(6).toInt() == 0) {
          // The union promises no order, so an entity deleted and made again under the same oid
          // may come either way round. try_emplace leaves an existing record alone, and the
          // assignment below replaces an empty one: the standing row wins in both orders.
          changed.try_emplace(oid);
          return true;
        }
        EntityRecord entity;
        entity.layerId = row.value(1).toLongLong();
        entity.type = EntityType(row.value(2).toInt());
        entity.compound = row.value(3).toInt() != 0;
        entity.parent = row.value(4).toLongLong();
        entity.ordinal = row.value(5).toInt();
        changed[oid] = entity;
        return true;
      });
  if (!read) return read;
  std::vector<ChangeCounter::Changed> list;
  list.reserve(changed.size());
  for (auto& [oid, row] : changed) list.push_back({oid, std::move(row)});
  return list;
}

db::ReadResult<qint64> raiseChangeCount(db::Connection& server, const QString& schema, qint64 keptStamps) {
  // Raised on the server in a single update, "41" to "42", so no value read earlier by this
  // program can be written back over a newer one.
  const db::ScalarResult count = server.scalar(
      QStringLiteral("update %1 set value = cast(cast(value as bigint) + 1 as text) where key = ? returning value")
          .arg(ServerNames::qualified(schema, "mapengine_library")),
      {kCounterKey});
  if (!count.ok() || count.value().isNull()) return count.ok() ? db::DbResult::failure(QString()) : count.error();
  const qint64 counter = count.value().toLongLong();
  // Under the lock, in the write's transaction: now and then the oldest listed deletions go.
  if (const db::DbResult pruned = ServerMirror::pruneDeleted(server, schema, counter, keptStamps); !pruned)
    return pruned;
  return counter;
}

WriteLock lockForWrite(db::Connection& server, const QString& schema, int busyTimeoutMs) {
  // The server queues the writers: the lock is waited for there, by the library's function, bounded as
  // the register's locks are.
  const db::DbResult r = server.execute(QStringLiteral("select %1.mapengine_lock_write(?)").arg(db::quoteName(schema)),
                                        {std::max(1, busyTimeoutMs)});
  if (r) return {true, false, {}};
  // The wait ran out while another clerk wrote: the server waited the whole bound.
  const bool busy = !r.connectionLost && r.lockTimedOut;
  return {
      false, busy,
      busy ? QStringLiteral("图库正被其他办事员的办理占用，等待已超时，本次操作未作任何修改，请稍后再试。") : r.message,
      busy};
}

}  // namespace mapengine::ServerLibrary

/*
 * Keeps a write counter in the library file and stamps the entities each write touches, so that a
 * reader can ask which entities lie above a given count. Within one write the order is prepare,
 * note for the entities touched, then raise: note stamps with the counter plus one, and raise
 * makes that number the counter. None of the functions begins or commits a transaction, so the
 * caller holds them in one and rolls back when any of them fails. Failure comes back as false or
 * nullopt, and FileStore fetches the text from the connection.
 */
#include "mapengine/filestore/FileChanges.h"

#include "mapengine/SqliteHandles.h"

namespace mapengine::FileChanges {

namespace {

// The stamp of the write under way: the counter it will commit.
constexpr char kNextStamp[] =
    "(SELECT CAST(value AS INTEGER) + 1 FROM main.mapengine_library WHERE key = 'change_count')";

bool run(sqlite3* db, const QByteArray& sql) {
  return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

// The statements run in order after the catalogue's schema, since the last one inserts into
// mapengine_library. No 'changes_listed_from' row is made, so head gives listedFrom as 0 for a new
// file.
QByteArrayList creationSql() {
  return {"CREATE TABLE main.mapengine_changes (oid INTEGER PRIMARY KEY, stamp INTEGER NOT NULL)",
          "CREATE INDEX main.mapengine_changes_stamp ON mapengine_changes (stamp)",
          // The row the server library keeps its counter in as well (made from this file's rows).
          "INSERT INTO main.mapengine_library (id, key, value) VALUES (4, 'change_count', '0')"};
}

std::optional<ChangeCounter::Head> head(sqlite3* db) {
  const SqliteStatementPtr read =
      prepareSqlite(db,
                    "SELECT (SELECT CAST(value AS INTEGER) FROM main.mapengine_library WHERE key = 'change_count'), "
                    "(SELECT CAST(value AS INTEGER) FROM main.mapengine_library WHERE key = 'changes_listed_from'), "
                    "EXISTS (SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = 'mapengine_changes')");
  if (!read || sqlite3_step(read.get()) != SQLITE_ROW) return std::nullopt;
  ChangeCounter::Head head;
  // A missing row makes its subquery NULL, which SQLite converts to 0: a file without a counter
  // counts as 0.
  head.counter = sqlite3_column_int64(read.get(), 0);
  head.listedFrom = sqlite3_column_int64(read.get(), 1);
  head.listed = sqlite3_column_int(read.get(), 2) != 0;
  return head;
}

std::optional<std::vector<ChangeCounter::Changed>> since(sqlite3* db, qint64 count) {
  const SqliteStatementPtr read = prepareSqlite(
      db,
      "SELECT c.oid, e.id IS NOT NULL, e.layer_id, e.type, e.compound, e.parent, e.ordinal "
      "FROM main.mapengine_changes c LEFT JOIN main.mapengine_entities e ON e.id = c.oid WHERE c.stamp > ?1");
  if (!read) return std::nullopt;
  sqlite3_bind_int64(read.get(), 1, count);
  std::vector<ChangeCounter::Changed> changed;
  int rc;
  while ((rc = sqlite3_step(read.get())) == SQLITE_ROW) {
    sqlite3_stmt* s = read.get();
    ChangeCounter::Changed entity{sqlite3_column_int64(s, 0), std::nullopt};
    // The join leaves the entity's columns NULL when its row is gone. The change is then passed on
    // without a row, which tells a removal from an entity whose values are 0.
    if (sqlite3_column_int(s, 1) != 0) {
      EntityRecord row;
      row.layerId = sqlite3_column_int64(s, 2);
      row.type = EntityType(sqlite3_column_int(s, 3));
      row.compound = sqlite3_column_int(s, 4) != 0;
      row.parent = sqlite3_column_int64(s, 5);
      row.ordinal = sqlite3_column_int(s, 6);
      entity.row = row;
    }
    changed.push_back(entity);
  }
  // The loop also ends on an error. A partly read list is thrown away, because the caller would
  // otherwise miss changes without knowing it.
  return rc == SQLITE_DONE ? std::optional(std::move(changed)) : std::nullopt;
}

// With the counter at 41, the new list is noted as starting at 42, the stamp this write's notes
// get. The counter's row must come first, as that number is computed from it.
bool prepare(sqlite3* db) {
  const std::optional<ChangeCounter::Head> now = head(db);
  if (!now) return false;
  if (now->listed) return true;
  // An older file: the counter's row when missing, then the list, listing from this write's stamp on.
  return run(db,
             "INSERT INTO main.mapengine_library (key, value) SELECT 'change_count', '0' WHERE NOT EXISTS "
             "(SELECT 1 FROM main.mapengine_library WHERE key = 'change_count')") &&
         run(db,
             "CREATE TABLE IF NOT EXISTS main.mapengine_changes (oid INTEGER PRIMARY KEY, stamp INTEGER NOT NULL)") &&
         run(db, "CREATE INDEX IF NOT EXISTS main.mapengine_changes_stamp ON mapengine_changes (stamp)") &&
         run(db, "DELETE FROM main.mapengine_library WHERE key = 'changes_listed_from'") &&
         run(db, QByteArray("INSERT INTO main.mapengine_library (key, value) SELECT 'changes_listed_from', CAST(") +
                     kNextStamp + " AS TEXT)");
}

// The oid is the primary key, so noting an entity again replaces its stamp: one stamped 5 and
// changed while the counter is 8 moves to 9. Without the counter's row the stamp would be NULL and
// the insert is refused.
bool note(sqlite3* db, qint64 oid) {
  const SqliteStatementPtr write = prepareSqlite(
      db, QByteArray("INSERT OR REPLACE INTO main.mapengine_changes (oid, stamp) VALUES (?1, ") + kNextStamp + ")");
  if (!write) return false;
  sqlite3_bind_int64(write.get(), 1, oid);
  return sqlite3_step(write.get()) == SQLITE_DONE;
}

std::optional<qint64> raise(sqlite3* db, qint64 keptStamps) {
  const SqliteStatementPtr write =
      prepareSqlite(db,
                    "UPDATE main.mapengine_library SET value = CAST(CAST(value AS INTEGER) + 1 AS TEXT) "
                    "WHERE key = 'change_count' RETURNING CAST(value AS INTEGER)");
  // No row comes back when the counter's row is missing, so raise fails instead of starting a
  // count.
  if (!write || sqlite3_step(write.get()) != SQLITE_ROW) return std::nullopt;
  const qint64 counter = sqlite3_column_int64(write.get(), 0);
  // The statement has to be stepped to its end before the deletes below run on the same
  // connection.
  if (sqlite3_step(write.get()) != SQLITE_DONE) return std::nullopt;
  // Zero or less keeps the whole list, and testing it first also avoids a division by zero.
  if (keptStamps <= 0 || counter % keptStamps != 0) return counter;
  // With keptStamps 100 and the counter at 300 this is 201, so stamps 201 to 300 stay. The list
  // then grows to 199 stamps, at 399, before the next trim.
  const QByteArray from = QByteArray::number(counter - keptStamps + 1);
  // The note moves up only (a file given its list late notes a later stamp already).
  if (!run(db, "DELETE FROM main.mapengine_changes WHERE stamp < " + from) ||
      !run(db, "DELETE FROM main.mapengine_library WHERE key = 'changes_listed_from' AND CAST(value AS INTEGER) < " +
                   from) ||
      !run(db, "INSERT INTO main.mapengine_library (key, value) SELECT 'changes_listed_from', '" + from +
                   "' WHERE NOT EXISTS (SELECT 1 FROM main.mapengine_library WHERE key = 'changes_listed_from')"))
    return std::nullopt;
  return counter;
}

}  // namespace mapengine::FileChanges

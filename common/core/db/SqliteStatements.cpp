/*
 * Lends compiled SQLite statements out as leases and takes them back when a lease ends. prepare()
 * looks the text up in mIndex, whose iterators point into the list mEntries; a miss compiles the
 * text and puts it at the front. A lease clears its entry's inUse through a pointer into that
 * entry, so leases must end before the cache is destroyed.
 */
#include "common/core/db/SqliteStatements.h"

#include <sqlite3.h>

namespace db {

SqliteStatements::Lease::Lease(Lease&& other) noexcept : mStatement(other.mStatement), mInUse(other.mInUse) {
  other.mStatement = nullptr;
  other.mInUse = nullptr;
}

SqliteStatements::Lease::~Lease() {
  // A moved-from lease holds no statement, so each statement is given back once.
  if (!mStatement) return;
  if (!mInUse) {
    sqlite3_finalize(mStatement);
    return;
  }
  sqlite3_reset(mStatement);
  sqlite3_clear_bindings(mStatement);
  *mInUse = false;
}

SqliteStatements::SqliteStatements(sqlite3* db, int capacity) : mDb(db), mCapacity(capacity) {}

SqliteStatements::~SqliteStatements() {
  for (Entry& entry : mEntries) sqlite3_finalize(entry.statement);
}

DbResult SqliteStatements::lastError() const {
  return DbResult::failure(QString::fromUtf8(sqlite3_errmsg(mDb)), sqlite3_extended_errcode(mDb));
}

ReadResult<sqlite3_stmt*> SqliteStatements::compile(const QString& sql) const {
  const QByteArray text = sql.toUtf8();
  sqlite3_stmt* statement = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(mDb, text.constData(), int(text.size()), &statement, &tail) != SQLITE_OK) {
    const DbResult error = lastError();
    sqlite3_finalize(statement);
    return error;
  }
  // SQLite compiles the first statement alone and leaves the rest in tail: "select 1; " passes,
  // "select 1; select 2" fails.
  if (tail && !QByteArray(tail).trimmed().isEmpty()) {
    sqlite3_finalize(statement);
    return DbResult::failure(QStringLiteral("Unable to execute multiple statements at a time"));
  }
  if (!statement) return DbResult::failure(QStringLiteral("没有可执行的语句"));
  return statement;
}

// Searches from the least recently used end; when every entry is lent, nothing goes and the list
// grows past mCapacity.
void SqliteStatements::evictOne() {
  for (auto it = mEntries.end(); it != mEntries.begin();) {
    --it;
    if (it->inUse) continue;
    sqlite3_finalize(it->statement);
    mIndex.remove(it->sql);
    mEntries.erase(it);
    return;
  }
}

ReadResult<SqliteStatements::Lease> SqliteStatements::prepare(const QString& sql) {
  const auto found = mIndex.constFind(sql);
  if (found != mIndex.constEnd()) {
    const auto entry = found.value();
    if (entry->inUse) {
      const ReadResult<sqlite3_stmt*> own = compile(sql);
      if (!own.ok()) return own.error();
      return Lease(*own, nullptr);
    }
    // splice moves the node without copying it, so the iterator in mIndex and the pointers to
    // inUse stay valid.
    mEntries.splice(mEntries.begin(), mEntries, entry);
    entry->inUse = true;
    return Lease(entry->statement, &entry->inUse);
  }
  const ReadResult<sqlite3_stmt*> statement = compile(sql);
  if (!statement.ok()) return statement.error();
  if (int(mEntries.size()) >= mCapacity) evictOne();
  mEntries.push_front(Entry{sql, *statement, true});
  mIndex.insert(sql, mEntries.begin());
  return Lease(*statement, &mEntries.front().inUse);
}

}  // namespace db

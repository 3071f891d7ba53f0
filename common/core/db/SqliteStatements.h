#pragma once
// Prepared statements of one SQLite connection, kept between calls: the same SQL text is compiled
// once and then only reset and bound again. A statement is lent out for one run; a text that is
// already lent (a query run from inside a row callback of the same query) gets a statement of its own.

#include "common/core/db/DbError.h"
#include "common/core/db/ReadResults.h"

#include <QHash>
#include <QString>
#include <list>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class SqliteStatements {
 public:
  /// One statement lent out: reset and unbound again (or finalized, when not kept) at its end.
  class Lease {
   public:
    Lease() = default;
    Lease(Lease&& other) noexcept;
    Lease& operator=(Lease&&) = delete;
    ~Lease();
    sqlite3_stmt* get() const { return mStatement; }
    explicit operator bool() const { return mStatement != nullptr; }

   private:
    friend class SqliteStatements;
    Lease(sqlite3_stmt* statement, bool* inUse) : mStatement(statement), mInUse(inUse) {}
    sqlite3_stmt* mStatement = nullptr;
    bool* mInUse = nullptr;  // the cache entry's flag; nullptr for a statement of its own
  };

  explicit SqliteStatements(sqlite3* db, int capacity = 32);
  ~SqliteStatements();
  SqliteStatements(const SqliteStatements&) = delete;
  SqliteStatements& operator=(const SqliteStatements&) = delete;

  sqlite3* db() const { return mDb; }
  /// The compiled statement of one SQL statement; the failure when it does not compile or the text
  /// holds more than one statement.
  ReadResult<Lease> prepare(const QString& sql);
  /// The connection's last error as a result.
  DbResult lastError() const;

 private:
  struct Entry {
    QString sql;
    sqlite3_stmt* statement = nullptr;
    bool inUse = false;
  };
  ReadResult<sqlite3_stmt*> compile(const QString& sql) const;
  void evictOne();

  sqlite3* mDb;
  int mCapacity;
  std::list<Entry> mEntries;  // most recently used first
  QHash<QString, std::list<Entry>::iterator> mIndex;
};

}  // namespace db

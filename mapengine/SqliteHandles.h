#pragma once
// Owning handles for SQLite objects (the attribute database beside a map library).

#include <sqlite3.h>
#include <QByteArray>
#include <QString>

#include <memory>

namespace mapengine {

struct SqliteCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqlitePtr = std::unique_ptr<sqlite3, SqliteCloser>;

struct SqliteStatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using SqliteStatementPtr = std::unique_ptr<sqlite3_stmt, SqliteStatementFinalizer>;

/// A compiled statement; nullptr when SQLite refuses it.
inline SqliteStatementPtr prepareSqlite(sqlite3* db, const QByteArray& sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK) {
    sqlite3_finalize(statement);
    return nullptr;
  }
  return SqliteStatementPtr(statement);
}

/// A name quoted as an SQLite identifier, in UTF-8.
inline QByteArray quotedSqliteName(const QString& name) {
  QByteArray text = name.toUtf8();
  text.replace('"', "\"\"");
  return '"' + text + '"';
}

}  // namespace mapengine

#include "mapengine/AttachedAttributes.h"

#include "common/core/db/Connection.h"
#include "mapengine/AttributeDatabase.h"
#include "mapengine/MapLibrary.h"
#include "mapengine/ServerLibrary.h"
#include "mapengine/ServerLibraryFunctions.h"
#include "mapengine/SqliteHandles.h"

#include <QFileInfo>
#include <functional>
#include <optional>

namespace mapengine::Attached {

namespace {

constexpr const char* kSchema = "mrr_attr";

bool bindAll(sqlite3_stmt* statement, const QVariantList& values) {
  for (int i = 0; i < values.size(); ++i) {
    const QVariant& v = values.at(i);
    int rc = SQLITE_OK;
    if (v.isNull() || !v.isValid()) {
      rc = sqlite3_bind_null(statement, i + 1);
    } else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::UInt ||
               v.typeId() == QMetaType::ULongLong) {
      rc = sqlite3_bind_int64(statement, i + 1, v.toLongLong());
    } else if (v.typeId() == QMetaType::Double) {
      rc = sqlite3_bind_double(statement, i + 1, v.toDouble());
    } else {
      const QByteArray utf8 = v.toString().toUtf8();
      rc = sqlite3_bind_text(statement, i + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) return false;
  }
  return true;
}

// Prepares and binds a statement; nullptr with *error set on failure.
SqliteStatementPtr prepare(const LibraryState& state, const QString& sql, const QVariantList& values, QString* error) {
  sqlite3* db = handle(state);
  if (!db) {
    if (error) *error = QStringLiteral("图库未打开");
    return nullptr;
  }
  sqlite3_stmt* raw = nullptr;
  SqliteStatementPtr statement;
  if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &raw, nullptr) == SQLITE_OK) statement.reset(raw);
  if (!statement || !bindAll(statement.get(), values)) {
    if (error) *error = QString::fromUtf8(sqlite3_errmsg(db));
    return nullptr;
  }
  return statement;
}

// A statement on a server library's attribute tables, through the library's connection.
db::QueryResult onServer(const LibraryState& state, const QString& sql, const QVariantList& values) {
  QVariantList bound;
  const QString text = ServerLibrary::attributeSql(state.schema, sql, values, &bound);
  return state.server->query(text, bound);
}

}  // namespace

sqlite3* handle(const LibraryState& state) {
  return state.sqlite();
}

bool isAttached(const LibraryState& state) {
  if (state.server) return true;  // the attribute tables are the schema's own
  sqlite3* db = handle(state);
  return db && sqlite3_db_filename(db, kSchema) != nullptr;
}

bool attach(LibraryState& state) {
  if (isAttached(state)) return true;
  const QString path = MapLibrary::attributeDatabasePathFor(state.path);
  if (!QFileInfo(path).isFile()) {
    state.lastError = QStringLiteral("找不到图形属性库: %1").arg(path);
    return false;
  }
  QString error;
  if (!execute(state, QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(QLatin1String(kSchema)), {path}, &error)) {
    state.lastError = error;
    return false;
  }
  return true;
}

QString table(const QString& name) {
  return QLatin1String(kSchema) + QLatin1Char('.') + AttributeDatabase::quoteIdentifier(name);
}

bool execute(const LibraryState& state, const QString& sql, const QVariantList& values, QString* error) {
  if (state.server) {
    // Tables and indexes are made and dropped by the library's functions, with its owner's rights.
    std::optional<db::DbResult> r = ServerLibrary::runAttributeDdl(*state.server, state.schema, sql);
    QVariantList bound;
    if (!r) r = state.server->execute(ServerLibrary::attributeSql(state.schema, sql, values, &bound), bound);
    if (!r->ok && error) *error = r->message;
    return r->ok;
  }
  SqliteStatementPtr statement = prepare(state, sql, values, error);
  if (!statement) return false;
  const int rc = sqlite3_step(statement.get());
  if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
  if (error) *error = QString::fromUtf8(sqlite3_errmsg(handle(state)));
  return false;
}

namespace {
// Steps through the rows of a query, handing each to readRow; false with *error set on failure.
bool eachRow(const LibraryState& state, const QString& sql, const QVariantList& values, QString* error,
             const std::function<void(sqlite3_stmt*)>& readRow) {
  SqliteStatementPtr statement = prepare(state, sql, values, error);
  if (!statement) return false;
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) readRow(statement.get());
  if (rc == SQLITE_DONE) return true;
  if (error) *error = QString::fromUtf8(sqlite3_errmsg(handle(state)));
  return false;
}
}  // namespace

std::optional<QList<QStringList>> texts(const LibraryState& state, const QString& sql, const QVariantList& values,
                                        QString* error) {
  QList<QStringList> rows;
  if (state.server) {
    const db::QueryResult result = onServer(state, sql, values);
    if (!result) {
      if (error) *error = result.error().message;
      return std::nullopt;
    }
    for (const db::Record& record : result) {
      QStringList row;
      for (int i = 0; i < record.count(); ++i) row << (record.value(i).isNull() ? QString() : record.text(i));
      rows << row;
    }
    return rows;
  }
  const bool ok = eachRow(state, sql, values, error, [&](sqlite3_stmt* statement) {
    QStringList row;
    for (int i = 0; i < sqlite3_column_count(statement); ++i)
      row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
    rows << row;
  });
  return ok ? std::optional(rows) : std::nullopt;
}

std::optional<QList<qint64>> integers(const LibraryState& state, const QString& sql, const QVariantList& values,
                                      QString* error) {
  QList<qint64> out;
  if (state.server) {
    const db::QueryResult result = onServer(state, sql, values);
    if (!result) {
      if (error) *error = result.error().message;
      return std::nullopt;
    }
    for (const db::Record& record : result) out << qint64(record.value(0).toDouble());
    return out;
  }
  const bool ok = eachRow(state, sql, values, error,
                          [&](sqlite3_stmt* statement) { out << qint64(sqlite3_column_double(statement, 0)); });
  return ok ? std::optional(out) : std::nullopt;
}

QString journalTable() {
  return QStringLiteral("mapengine_journal");
}

bool ensureJournal(const LibraryState& state, QString* error) {
  return execute(state,
                 QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                "label TEXT NOT NULL, cases TEXT NOT NULL)")
                     .arg(journalTable()),
                 {}, error);
}

}  // namespace mapengine::Attached

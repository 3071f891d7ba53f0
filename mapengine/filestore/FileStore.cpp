#include "mapengine/filestore/FileStore.h"

#include "mapengine/AttributeDatabase.h"
#include "mapengine/ChangeCounter.h"
#include "mapengine/LibraryState.h"
#include "mapengine/SqliteHandles.h"
#include "mapengine/filestore/FileChanges.h"

#include <cpl_error.h>
#include <QDir>
#include <QFileInfo>

namespace mapengine {

namespace {

// The file's data version as its connection sees it: moves with every commit of another connection.
std::optional<qint64> dataVersion(sqlite3* db) {
  const SqliteStatementPtr read = db ? prepareSqlite(db, "PRAGMA main.data_version") : nullptr;
  if (!read || sqlite3_step(read.get()) != SQLITE_ROW) return std::nullopt;
  return sqlite3_column_int64(read.get(), 0);
}

QString fileError(const LibraryState& state) {
  sqlite3* db = state.sqlite();
  return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("图库未打开");
}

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

// A statement of the file's connection, prepared and bound; nullptr when refused.
SqliteStatementPtr prepareBound(const LibraryState& state, const QString& sql, const QVariantList& values) {
  sqlite3* db = state.sqlite();
  sqlite3_stmt* raw = nullptr;
  SqliteStatementPtr statement;
  if (db && sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &raw, nullptr) == SQLITE_OK) statement.reset(raw);
  if (!statement || !bindAll(statement.get(), values)) return nullptr;
  return statement;
}

}  // namespace

// --- the change counter ---

db::ReadResult<bool> FileStore::moved(LibraryState& state) {
  const std::optional<qint64> version = dataVersion(state.sqlite());
  if (!version) return db::DbResult::failure(fileError(state));
  return *version != state.tracking.dataVersion();
}

void FileStore::noteLooked(LibraryState& state) {
  state.tracking.noteDataVersion(dataVersion(state.sqlite()).value_or(-1));
}

db::ReadResult<ChangeCounter::Head> FileStore::head(LibraryState& state) {
  std::optional<ChangeCounter::Head> read = FileChanges::head(state.sqlite());
  if (!read) return db::DbResult::failure(fileError(state));
  return *read;
}

db::ReadResult<std::vector<ChangeCounter::Changed>> FileStore::since(LibraryState& state, qint64 count) {
  std::optional<std::vector<ChangeCounter::Changed>> read = FileChanges::since(state.sqlite(), count);
  if (!read) return db::DbResult::failure(fileError(state));
  return std::move(*read);
}

LibraryStore::Failure FileStore::prepareChanges(LibraryState& state) {
  if (state.tracking.changeListReady()) return std::nullopt;
  state.tracking.setChangeListReady(FileChanges::prepare(state.sqlite()));
  if (!state.tracking.changeListReady()) return fileError(state);
  return std::nullopt;
}

LibraryStore::Failure FileStore::noteChange(LibraryState& state, qint64 oid) {
  if (FileChanges::note(state.sqlite(), oid)) return std::nullopt;
  return fileError(state);
}

db::ReadResult<qint64> FileStore::raise(LibraryState& state) {
  const std::optional<qint64> counter = FileChanges::raise(state.sqlite(), state.keptStamps);
  if (!counter) return db::DbResult::failure(fileError(state));
  return *counter;
}

// --- sharing ---

QString FileStore::attributeLockTable(LibraryState& state) {
  if (!attributesAttached(state)) return {};
  QString table;
  eachRow(state,
          QStringLiteral("SELECT name FROM mrr_attr.sqlite_master WHERE type = 'table' "
                         "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' LIMIT 1"),
          {}, [&](const QStringList& row) { table = row.value(0); });
  return table;
}

// A write that changes no row takes the write lock of the file it names, waiting up to the busy
// timeout when nothing of this transaction was read first.
WriteLock FileStore::lockForWrite(LibraryState& state, const QString& attributeTable) {
  sqlite3* db = state.sqlite();
  if (!db) return {true, false, {}};
  QByteArrayList statements{"UPDATE mapengine_library SET value = value WHERE 0"};
  if (!attributeTable.isEmpty())
    statements << "DELETE FROM mrr_attr." + AttributeDatabase::quoteIdentifier(attributeTable).toUtf8() + " WHERE 0";
  for (const QByteArray& sql : statements) {
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) continue;
    return {false, (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED, QString::fromUtf8(sqlite3_errmsg(db))};
  }
  return {true, false, {}};
}

bool FileStore::outsideWrites(const LibraryState& state) const {
  sqlite3* db = state.sqlite();
  return db && sqlite3_get_autocommit(db);
}

std::shared_ptr<void> FileStore::oneRead(LibraryState& state) {
  sqlite3* db = state.sqlite();
  if (!db || !sqlite3_get_autocommit(db) || sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
    return nullptr;
  return std::shared_ptr<void>(
      db, [](void* begun) { sqlite3_exec(static_cast<sqlite3*>(begun), "COMMIT", nullptr, nullptr, nullptr); });
}

// --- the catalogue ---

bool FileStore::eachCatalogRow(const LibraryState& state, const char* sql, const char* table,
                               const std::function<void(const CatalogRow&)>& readRow) {
  sqlite3* db = state.sqlite();
  sqlite3_stmt* raw = nullptr;
  const QByteArray text = QString::fromLatin1(sql).arg(QLatin1String(table)).toUtf8();
  if (!db || sqlite3_prepare_v2(db, text.constData(), -1, &raw, nullptr) != SQLITE_OK) {
    sqlite3_finalize(raw);
    return false;
  }
  const SqliteStatementPtr statement(raw);
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) readRow(CatalogRow(raw));
  return rc == SQLITE_DONE;
}

bool FileStore::eachIntegerRow(const LibraryState& state, const QStringList& columns, const char* table,
                               const std::function<void(const CatalogRow&)>& readRow) {
  const QByteArray sql = (QStringLiteral("SELECT ") + columns.join(u", ") + QStringLiteral(" FROM %1")).toLatin1();
  return eachCatalogRow(state, sql.constData(), table, readRow);
}

LibraryStore::Failure FileStore::deleteEntityRows(LibraryState& state, qint64 layerId) {
  CPLErrorReset();
  const QByteArray sql = "DELETE FROM mapengine_entities WHERE layer_id = " + QByteArray::number(layerId);
  state.file->ExecuteSQL(sql.constData(), nullptr, nullptr);
  if (CPLGetLastErrorType() < CE_Failure) return std::nullopt;
  return QString::fromUtf8(CPLGetLastErrorMsg());
}

// --- where the library lies ---

QString FileStore::folder(const LibraryState& state) const {
  return QDir::toNativeSeparators(QFileInfo(state.path).absolutePath() + QLatin1Char('/'));
}

QString FileStore::name(const LibraryState& state) const {
  return QFileInfo(state.path).completeBaseName();
}

sqlite3* FileStore::figuresFile(const LibraryState& state) const {
  return state.sqlite();
}

QString FileStore::attributeDatabasePath(const LibraryState& state) const {
  return AttributeDatabase::pathFor(state.path);
}

// --- the attribute tables ---

bool FileStore::attributesAttached(const LibraryState& state) const {
  sqlite3* db = state.sqlite();
  return db && sqlite3_db_filename(db, "mrr_attr") != nullptr;
}

LibraryStore::Failure FileStore::run(const LibraryState& state, const QString& sql, const QVariantList& values) {
  const SqliteStatementPtr statement = prepareBound(state, sql, values);
  if (!statement) return fileError(state);
  const int rc = sqlite3_step(statement.get());
  if (rc == SQLITE_DONE || rc == SQLITE_ROW) return std::nullopt;
  return fileError(state);
}

LibraryStore::Failure FileStore::eachRow(const LibraryState& state, const QString& sql, const QVariantList& values,
                                         const std::function<void(const QStringList&)>& readRow) {
  const SqliteStatementPtr statement = prepareBound(state, sql, values);
  if (!statement) return fileError(state);
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    QStringList row;
    for (int i = 0; i < sqlite3_column_count(statement.get()); ++i)
      row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), i)));
    readRow(row);
  }
  if (rc == SQLITE_DONE) return std::nullopt;
  return fileError(state);
}

}  // namespace mapengine

#include "mapengine/filestore/FileStore.h"

#include "common/core/db/BusyWait.h"
#include "common/core/db/Connection.h"
#include "mapengine/AttributeDatabase.h"
#include "mapengine/ChangeCounter.h"
#include "mapengine/LibraryState.h"
#include "mapengine/SharedFile.h"
#include "mapengine/SqliteHandles.h"
#include "mapengine/StoredFigures.h"
#include "mapengine/filestore/FileChanges.h"

#include <cpl_error.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace mapengine {

namespace {

// The file's data version as its connection sees it: moves with every commit of another connection.
std::optional<qint64> dataVersion(sqlite3* db) {
  const SqliteStatementPtr read = db ? prepareSqlite(db, "PRAGMA main.data_version") : nullptr;
  if (!read || sqlite3_step(read.get()) != SQLITE_ROW) return std::nullopt;
  return sqlite3_column_int64(read.get(), 0);
}

bool busy(int rc) {
  return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED;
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
SqliteStatementPtr prepareBound(sqlite3* db, const QString& sql, const QVariantList& values) {
  sqlite3_stmt* raw = nullptr;
  SqliteStatementPtr statement;
  if (db && sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &raw, nullptr) == SQLITE_OK) statement.reset(raw);
  if (!statement || !bindAll(statement.get(), values)) return nullptr;
  return statement;
}

/// Tells a foreign file from a damaged or locked library when GDAL cannot open it, by what SQLite
/// says of the file: held by another program's commit (busy), no database, or a database that is no
/// library (a GeoPackage that GDAL refuses is a damaged one).
MapError classifyOpenFailure(const QString& path) {
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
  const SqlitePtr probe(raw);
  if (opened != SQLITE_OK) return MapError::FileLocked;
  if (busy(sqlite3_exec(probe.get(), "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr)))
    return MapError::FileLocked;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return MapError::FileLocked;
  const QByteArray header = file.read(72);
  if (!header.startsWith(QByteArrayLiteral("SQLite format 3"))) return MapError::NotALibrary;
  if (header.size() >= 72 && header.mid(68, 4) == QByteArrayLiteral("GPKG")) return MapError::Damaged;
  return MapError::NotALibrary;
}

/// Settings of the file's SQLite connection: how long a write waits for another program's lock
/// (GDAL's option SQLITE_BUSY_TIMEOUT in milliseconds, by default the programs' common bound, which
/// its GeoPackage driver does not keep), a page cache of 64 MB so that repeated queries do not read
/// the file again, and reads through memory-mapped pages (up to 1 GiB of the file): a query reads a
/// page where the system keeps it instead of copying it first. Writes go through the page cache, the
/// journal and the file as before. Returns the wait in ms.
int tuneConnection(sqlite3* connection) {
  const QByteArray fallback = QByteArray::number(db::defaultBusyTimeoutMs());
  const int timeoutMs = std::max(0, atoi(CPLGetConfigOption("SQLITE_BUSY_TIMEOUT", fallback.constData())));
  if (!connection) return timeoutMs;
  db::installBusyWait(connection, timeoutMs);
  sqlite3_exec(connection, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
  sqlite3_exec(connection, "PRAGMA mmap_size = 1073741824", nullptr, nullptr, nullptr);
  return timeoutMs;
}

QString transactionEnded() {
  return QStringLiteral("图库的写入事务已中断");
}

// While a write is open every change of the file belongs to its transaction. A failed write (a full
// disk, say) can make SQLite end that transaction by itself; each statement that follows would then
// commit on its own and leave part of the write in the file. The hook turns every commit but the
// write's own into a rollback of that statement, and the write fails.
int refuseCommitOutsideWrite(void* data) {
  auto* state = static_cast<LibraryState*>(data);
  if (state->write.committing()) return 0;
  state->write.fail(transactionEnded());
  return 1;
}

/// A row of the file's catalogue, at a statement's cursor.
class FileRow final : public CatalogRow {
 public:
  explicit FileRow(sqlite3_stmt* statement) : mStatement(statement) {}
  qint64 integer(int column) const override { return sqlite3_column_int64(mStatement, column); }
  double real(int column) const override { return sqlite3_column_double(mStatement, column); }
  QString text(int column) const override {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(mStatement, column)));
  }

 private:
  sqlite3_stmt* mStatement;
};

LibraryStore::Place placeOf(const QString& path) {
  const QFileInfo info(path);
  const QString location = info.absoluteFilePath();
  return {location, QDir::toNativeSeparators(info.absolutePath() + QLatin1Char('/')), info.completeBaseName(),
          AttributeDatabase::pathFor(location)};
}

}  // namespace

std::unique_ptr<LibraryStore> FileStore::at(const QString& path) {
  return std::make_unique<FileStore>(path);
}

QString FileStore::cannotOpen(const QString& path) {
  return QStringLiteral("图库文件") + path + QStringLiteral("打开失败! \r\n") +
         QStringLiteral("请确认图库文件未被破坏！并正确设置图库文件路径。");
}

FileStore::FileStore(const QString& path)
    : LibraryStore({/*countsEveryWrite=*/false, /*looksCheaply=*/true, /*madeThroughWorkFile=*/true}, placeOf(path)) {}

sqlite3* FileStore::db() const {
  return mDataset ? static_cast<sqlite3*>(mDataset->GetInternalHandle("SQLITE_HANDLE")) : nullptr;
}

QString FileStore::fileError() const {
  sqlite3* file = db();
  return file ? QString::fromUtf8(sqlite3_errmsg(file)) : QStringLiteral("图库未打开");
}

// --- opening ---

MapOutcome FileStore::open(LibraryState& state, const ReadCatalogue& readCatalogue) {
  registerGdalDrivers();
  const QFileInfo info(place().location);
  if (!info.exists() || !info.isFile()) return MapError::FileMissing;
  if (!state.readOnly && !info.isWritable()) return MapError::ReadOnly;

  // The open reads the file before its connection waits for locks: while another program commits
  // to it, the open is tried again (the busy pointer shown), for as long as a write would wait.
  // GDAL lists the file's tables when it opens the file, before the catalogue is read: a layer
  // another program makes in between is in the catalogue but unknown to GDAL. A catalogue that does
  // not fit the tables is damage only when no commit came between the two; otherwise the open was
  // out of date and is tried again, as while the file is locked.
  db::BusyWatch watch;
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    SharedFile::VersionWatch version(place().location);
    MapOutcome error = openOnce(state, readCatalogue);
    if (error == MapError::Damaged && version.changed()) error.error = MapError::FileLocked;
    if (error != MapError::FileLocked || waited.elapsed() >= db::defaultBusyTimeoutMs()) return error;
    db::BusyWatch::noteWaiting();
    QThread::msleep(10);
  }
}

MapOutcome FileStore::openOnce(LibraryState& state, const ReadCatalogue& readCatalogue) {
  GdalErrorScope quiet;
  const char* const drivers[] = {"GPKG", nullptr};
  const unsigned flags = GDAL_OF_VECTOR | (state.readOnly ? GDAL_OF_READONLY : GDAL_OF_UPDATE);
  dropStoredFigures();
  mDataVersion = -1;
  mChangeListReady = false;
  mDataset.reset(GDALDataset::Open(place().location.toUtf8().constData(), flags, drivers, nullptr, nullptr));
  if (!mDataset) return {classifyOpenFailure(place().location), GdalErrorScope::lastMessage()};
  state.busyTimeoutMs = tuneConnection(db());
  const MapOutcome read = readCatalogue(state);
  if (read.ok()) return MapError::None;
  const QString message = GdalErrorScope::lastMessage();
  // A catalogue that could not be read while another program held the file: tried again.
  const bool locked = busy(sqlite3_errcode(db()));
  mDataset.reset();
  return {locked ? MapError::FileLocked : read.error, message};
}

db::DbResult FileStore::openAttributeDatabase(db::Connection& connection) const {
  return connection.openFile(place().attributeDatabase);
}

// --- the change counter ---

db::ReadResult<bool> FileStore::moved(LibraryState&) {
  const std::optional<qint64> version = dataVersion(db());
  if (!version) return db::DbResult::failure(fileError());
  return *version != mDataVersion;
}

void FileStore::noteLooked(LibraryState&) {
  mDataVersion = dataVersion(db()).value_or(-1);
}

db::ReadResult<ChangeCounter::Head> FileStore::head(LibraryState&) {
  std::optional<ChangeCounter::Head> read = FileChanges::head(db());
  if (!read) return db::DbResult::failure(fileError());
  return *read;
}

db::ReadResult<std::vector<ChangeCounter::Changed>> FileStore::since(LibraryState&, qint64 count) {
  std::optional<std::vector<ChangeCounter::Changed>> read = FileChanges::since(db(), count);
  if (!read) return db::DbResult::failure(fileError());
  return std::move(*read);
}

LibraryStore::Failure FileStore::prepareChanges(LibraryState&) {
  if (mChangeListReady) return std::nullopt;
  mChangeListReady = FileChanges::prepare(db());
  if (!mChangeListReady) return fileError();
  return std::nullopt;
}

LibraryStore::Failure FileStore::noteChange(LibraryState&, qint64 oid) {
  if (FileChanges::note(db(), oid)) return std::nullopt;
  return fileError();
}

db::ReadResult<qint64> FileStore::raise(LibraryState& state) {
  const std::optional<qint64> counter = FileChanges::raise(db(), state.keptStamps);
  if (!counter) return db::DbResult::failure(fileError());
  return *counter;
}

// --- writes and reads among programs ---

LibraryStore::Failure FileStore::beginWrite(LibraryState& state, bool withAttributes) {
  // The attribute database's lock is the write lock of one of its tables, named before the
  // transaction begins (a table of the attached database read outside a write).
  mLockTable.clear();
  if (withAttributes && attributesAttached(state))
    eachRow(QStringLiteral("SELECT name FROM mrr_attr.sqlite_master WHERE type = 'table' "
                           "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' LIMIT 1"),
            {}, [&](const QStringList& row) { mLockTable = row.value(0); });
  if (sqlite3* file = db()) sqlite3_commit_hook(file, refuseCommitOutsideWrite, &state);
  if (mDataset->StartTransaction() == OGRERR_NONE) return std::nullopt;
  const QString why = GdalErrorScope::lastMessage();
  if (sqlite3* file = db()) sqlite3_commit_hook(file, nullptr, nullptr);
  return why;
}

// A write that changes no row takes the write lock of the file it names, waiting up to the busy
// timeout when nothing of this transaction was read first.
WriteLock FileStore::lockForWrite(LibraryState&) {
  sqlite3* file = db();
  if (!file) return {true, false, {}};
  QByteArrayList statements{"UPDATE mapengine_library SET value = value WHERE 0"};
  if (!mLockTable.isEmpty())
    statements << "DELETE FROM mrr_attr." + AttributeDatabase::quoteIdentifier(mLockTable).toUtf8() + " WHERE 0";
  for (const QByteArray& sql : statements) {
    const int rc = sqlite3_exec(file, sql.constData(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) continue;
    return {false, busy(rc), QString::fromUtf8(sqlite3_errmsg(file))};
  }
  return {true, false, {}};
}

LibraryStore::Failure FileStore::endWrite(LibraryState&, bool keep) {
  sqlite3* file = db();
  if (keep) {
    // SQLite may have ended the transaction by itself after a failed write: nothing of it is kept then.
    if (file && sqlite3_get_autocommit(file)) return transactionEnded();
    if (mDataset->CommitTransaction() != OGRERR_NONE) return GdalErrorScope::lastMessage();
  } else {
    mDataset->RollbackTransaction();
    mChangeListReady = false;  // a list the write made is gone with it
  }
  if (file) sqlite3_commit_hook(file, nullptr, nullptr);
  return std::nullopt;
}

bool FileStore::outsideWrites(const LibraryState&) const {
  sqlite3* file = db();
  return file && sqlite3_get_autocommit(file);
}

std::shared_ptr<void> FileStore::oneRead(LibraryState&) {
  sqlite3* file = db();
  if (!file || !sqlite3_get_autocommit(file) || sqlite3_exec(file, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK)
    return nullptr;
  return std::shared_ptr<void>(
      file, [](void* begun) { sqlite3_exec(static_cast<sqlite3*>(begun), "COMMIT", nullptr, nullptr, nullptr); });
}

// --- the figures read straight ---

void FileStore::bringUpFigures(const LibraryState&) {
  // A reader that found its file damaged lets go of it; the file itself is read through the dataset.
  if (mStored && mStored->damaged()) mStored.reset();
  StoredFigures::follow(mStored, db(), [] { return FigureChecks{}; });
}

StoredFigures* FileStore::storedFigures(const LibraryState&) const {
  return StoredFigures::on(mStored, db());
}

// --- the catalogue ---

bool FileStore::readCatalog(const LibraryState&, const CatalogQuery& query,
                            const std::function<void(const CatalogRow&)>& readRow) {
  QStringList columns;
  for (const QString& column : query.columns) columns << AttributeDatabase::quoteIdentifier(column);
  QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns.join(u", "), QLatin1String(query.table));
  if (!query.where.isEmpty())
    sql += QStringLiteral(" WHERE %1 = ?1").arg(AttributeDatabase::quoteIdentifier(query.where));
  const SqliteStatementPtr statement =
      prepareBound(db(), sql, query.where.isEmpty() ? QVariantList{} : QVariantList{query.equals});
  if (!statement) return false;
  int rc = SQLITE_ROW;
  const FileRow row(statement.get());
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) readRow(row);
  return rc == SQLITE_DONE;
}

LibraryStore::Failure FileStore::deleteEntityRows(LibraryState&, qint64 layerId) {
  CPLErrorReset();
  const QByteArray sql = "DELETE FROM mapengine_entities WHERE layer_id = " + QByteArray::number(layerId);
  mDataset->ExecuteSQL(sql.constData(), nullptr, nullptr);
  if (CPLGetLastErrorType() < CE_Failure) return std::nullopt;
  return QString::fromUtf8(CPLGetLastErrorMsg());
}

// --- the attribute tables ---

bool FileStore::attributesAttached(const LibraryState&) const {
  sqlite3* file = db();
  return file && sqlite3_db_filename(file, "mrr_attr") != nullptr;
}

LibraryStore::Failure FileStore::run(const QString& sql, const QVariantList& values) const {
  const SqliteStatementPtr statement = prepareBound(db(), sql, values);
  if (!statement) return fileError();
  const int rc = sqlite3_step(statement.get());
  if (rc == SQLITE_DONE || rc == SQLITE_ROW) return std::nullopt;
  return fileError();
}

LibraryStore::Failure FileStore::runEach(const QString& sql, const std::vector<QVariantList>& rows) const {
  // One statement for every row, bound anew for each.
  const SqliteStatementPtr statement = prepareBound(db(), sql, {});
  if (!statement) return fileError();
  for (const QVariantList& values : rows) {
    sqlite3_reset(statement.get());
    sqlite3_clear_bindings(statement.get());
    if (!bindAll(statement.get(), values)) return fileError();
    const int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) return fileError();
  }
  return std::nullopt;
}

LibraryStore::Failure FileStore::eachRow(const QString& sql, const QVariantList& values,
                                         const std::function<void(const QStringList&)>& readRow) const {
  const SqliteStatementPtr statement = prepareBound(db(), sql, values);
  if (!statement) return fileError();
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(statement.get())) == SQLITE_ROW) {
    QStringList row;
    for (int i = 0; i < sqlite3_column_count(statement.get()); ++i)
      row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), i)));
    readRow(row);
  }
  if (rc == SQLITE_DONE) return std::nullopt;
  return fileError();
}

}  // namespace mapengine

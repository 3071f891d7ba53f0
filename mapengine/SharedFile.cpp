#include "mapengine/SharedFile.h"

#include "common/core/db/Connection.h"
#include "mapengine/AttachedAttributes.h"
#include "mapengine/LibraryCatalog.h"
#include "mapengine/ServerDataset.h"
#include "mapengine/ServerLibrary.h"
#include "mapengine/SqliteHandles.h"
#include "mapengine/StoredFigures.h"

#include <algorithm>
#include <vector>

namespace mapengine::SharedFile {

namespace {

// The file's change counter as the connection sees it, or -1; stepResult, when given, gets the
// result of the read (SQLITE_BUSY while another program commits, say).
qint64 dataVersion(sqlite3* db, int* stepResult = nullptr) {
  sqlite3_stmt* raw = nullptr;
  if (!db || sqlite3_prepare_v2(db, "PRAGMA main.data_version", -1, &raw, nullptr) != SQLITE_OK) {
    sqlite3_finalize(raw);
    return -1;
  }
  const SqliteStatementPtr statement(raw);
  const int rc = sqlite3_step(raw);
  if (stepResult) *stepResult = rc;
  return rc == SQLITE_ROW ? sqlite3_column_int64(raw, 0) : -1;
}

// The library's change counter: the file's data version, or the server library's counter; -1 when
// it cannot be read.
qint64 libraryVersion(const LibraryState& state) {
  if (!state.server) return dataVersion(state.sqlite());
  return ServerLibrary::changeCount(state).value_or(-1);
}

void mergeLayerSettings(LibraryState& state, const std::vector<LayerRecord>& rows) {
  for (const LayerRecord& row : rows) {
    LayerRecord* layer = state.layerById(row.id);
    if (!layer) continue;  // a new layer comes with a reopen of the file
    layer->kind = row.kind;
    layer->projType = row.projType;
    layer->mapScale = row.mapScale;
    layer->templateId = row.templateId;
    layer->title = row.title;
    layer->legendHidden = row.legendHidden;
    layer->bindings = row.bindings;
    state.nextLayerId = std::max(state.nextLayerId, row.id + 1);
  }
}

// The persistent part of the entity index is replaced whole; the memory layers' part stays.
void mergeEntities(LibraryState& state, QHash<qint64, EntityRecord> fromFile) {
  std::map<qint64, std::set<qint64>> byLayer;
  for (auto it = fromFile.cbegin(); it != fromFile.cend(); ++it) {
    byLayer[it->layerId].insert(it.key());
    state.nextOid = std::max(state.nextOid, it.key() + 1);
  }
  for (auto it = state.entities.cbegin(); it != state.entities.cend(); ++it) {
    const LayerRecord* layer = state.layerById(it->layerId);
    if (layer && layer->storage == LayerStorage::Memory) fromFile.insert(it.key(), it.value());
  }
  for (auto& [id, layer] : state.layers) {
    if (layer.storage != LayerStorage::Persistent) continue;
    std::set<qint64>& now = byLayer[id];
    if (now == layer.entities) continue;
    layer.entities = std::move(now);
    ++layer.changes;
  }
  state.entities = std::move(fromFile);
}

}  // namespace

QString attributeLockTable(LibraryState& state) {
  if (state.server || !Attached::isAttached(state)) return {};
  QString error;
  const auto rows = Attached::texts(state,
                                    QStringLiteral("SELECT name FROM mrr_attr.sqlite_master WHERE type = 'table' "
                                                   "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' LIMIT 1"),
                                    {}, &error);
  return rows && !rows->isEmpty() ? rows->first().value(0) : QString();
}

// A write that changes no row takes the write lock of the file it names, waiting up to the busy
// timeout when nothing of this transaction was read first.
bool lockForWrite(LibraryState& state, const QString& attributeTable, bool* busy) {
  if (state.server) return ServerLibrary::lockForWrite(state, busy);
  *busy = false;
  sqlite3* db = state.sqlite();
  if (!db) return true;
  QByteArrayList statements{"UPDATE mapengine_library SET value = value WHERE 0"};
  if (!attributeTable.isEmpty()) statements << "DELETE FROM " + Attached::table(attributeTable).toUtf8() + " WHERE 0";
  for (const QByteArray& sql : statements) {
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) continue;
    *busy = (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED;
    state.lastError = QString::fromUtf8(sqlite3_errmsg(db));
    return false;
  }
  return true;
}

Change detect(LibraryState& state) {
  const qint64 version = libraryVersion(state);
  if (version < 0) return Change::Unknown;
  if (version == state.dataVersion) return Change::None;
  if (state.dataVersion < 0) {  // a file this program has not read a catalogue of yet
    state.dataVersion = version;
    return Change::None;
  }
  const std::optional<std::vector<LayerRecord>> rows = Catalog::readLayerRows(state);
  if (!rows) return Change::Unknown;
  std::vector<std::pair<qint64, QString>> inFile;
  for (const LayerRecord& row : *rows) inFile.emplace_back(row.id, row.name);
  std::vector<std::pair<qint64, QString>> known;
  for (const auto& [id, layer] : state.layers)
    if (layer.storage == LayerStorage::Persistent) known.emplace_back(id, layer.name);
  return inFile == known ? Change::Rows : Change::Layers;
}

bool mergeRows(LibraryState& state) {
  // The version before the reads: a commit of another program during them is merged again next time
  // instead of being taken as seen.
  const qint64 version = libraryVersion(state);
  const std::optional<Catalog::LibraryRows> library = Catalog::readLibraryRows(state);
  const std::optional<std::vector<LayerRecord>> layers = Catalog::readLayerRows(state);
  std::optional<QHash<qint64, EntityRecord>> entities = Catalog::readEntities(state);
  std::optional<std::map<qint64, MapTemplate>> templates = Catalog::readTemplates(state);
  if (!library || !layers || !entities || !templates) return false;
  state.storedNextOid = library->nextOid;
  state.storedNextLayerId = library->nextLayerId;
  state.nextOid = std::max(state.nextOid, library->nextOid);
  state.nextLayerId = std::max(state.nextLayerId, library->nextLayerId);
  mergeLayerSettings(state, *layers);
  mergeEntities(state, std::move(*entities));
  state.templates = std::move(*templates);
  state.dataVersion = version;
  if (state.server) static_cast<ServerDataset*>(state.file.get())->forgetReads();
  return true;
}

Change catchUpOutside(LibraryState& state) {
  sqlite3* db = state.sqlite();
  if (state.server ? state.scopeDepth > 0 : !db || !sqlite3_get_autocommit(db)) return Change::None;
  const OneRead reading(state);
  Change change = detect(state);
  if (change == Change::Rows && !mergeRows(state)) change = Change::Unknown;
  return change;
}

OneRead::OneRead(LibraryState& state) {
  if (state.server) {
    // Reads outside a transaction of the connection become one snapshot of the server's tables.
    if (state.server->inTransaction() || !state.server->beginTransaction()) return;
    mServer = state.server;
    if (!mServer->execute(QStringLiteral("set transaction isolation level repeatable read, read only"))) {
      mServer->rollback();
      mServer = nullptr;
    }
    return;
  }
  sqlite3* db = state.sqlite();
  if (db && sqlite3_get_autocommit(db) && sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK) mDb = db;
}

OneRead::~OneRead() {
  if (mServer) mServer->commit();
  if (mDb) sqlite3_exec(mDb, "COMMIT", nullptr, nullptr, nullptr);
}

VersionWatch::VersionWatch(const QString& path) {
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
  mDb.reset(raw);
  if (rc == SQLITE_OK) mVersion = look();
}

qint64 VersionWatch::look() const {
  int rc = SQLITE_ERROR;
  const qint64 version = dataVersion(mDb.get(), &rc);
  if (version >= 0) return version;
  return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED ? kBusy : kUnreadable;
}

bool VersionWatch::changed() {
  const qint64 before = mVersion;
  mVersion = look();
  if (before == kUnreadable || mVersion == kUnreadable) return false;
  return before == kBusy || mVersion != before;  // a busy file: another program was committing
}

void noteSeen(LibraryState& state) {
  state.dataVersion = libraryVersion(state);
}

void endReads(LibraryState& state) {
  state.dropStoredFigures();
  if (!state.file) return;
  for (int i = 0; i < state.file->GetLayerCount(); ++i) state.file->GetLayer(i)->ResetReading();
}

}  // namespace mapengine::SharedFile

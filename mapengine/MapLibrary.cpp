/*
 * Opens a map library from a GeoPackage file or a server schema, keeps its catalogue in memory and
 * runs the library's reads and writes against it. An opened library is registered under a handle,
 * through which layers and the engine's own classes find its LibraryState again. Writes first
 * finish a reload left pending, check their preconditions, then work inside a WriteScope that is
 * committed or abandoned. Reads by handle go through catchUpIfDue, which merges other programs'
 * commits or reloads the catalogue. A reload swaps contents inside the same LibraryState, so the
 * state's address holds while records inside it are replaced.
 */
#include "mapengine/MapLibrary.h"

#include "common/core/db/BusyWait.h"
#include "common/core/db/Connection.h"
#include "common/core/db/SqlQuote.h"
#include "mapengine/AttributeDatabase.h"
#include "mapengine/EntityStore.h"
#include "mapengine/LayerOverlay.h"
#include "mapengine/LayerStore.h"
#include "mapengine/LibraryAccess.h"
#include "mapengine/LibraryCatalog.h"
#include "mapengine/SharedFile.h"
#include "mapengine/WriteScope.h"
#include "mapengine/filestore/FileStore.h"
#include "mapengine/serverstore/ServerDataset.h"
#include "mapengine/serverstore/ServerLibraryFunctions.h"
#include "mapengine/serverstore/ServerStore.h"

#include <sqlite3.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QThread>

namespace mapengine {

namespace {

// Maps handles to libraries without owning them: registerOpen puts the pointer in and close takes
// it out, so an entry lasts no longer than its MapLibrary. A library whose reload failed stays
// listed although isOpen is false, which lets readState and writeState try it again.
QHash<int, MapLibrary*>& openLibraries() {
  static QHash<int, MapLibrary*> libraries;
  return libraries;
}

// Starts as a folder below the system's cache location and can be changed by setServerCacheFolder.
// openOnServer copies the value into the state, so a change reaches only libraries opened
// afterwards.
QString& cacheFolder() {
  static QString folder =
      QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/map-library-copies");
  return folder;
}

// How long the layer queries of a library on the server go on from what they last saw.
constexpr int kServerCatchUpIntervalMs = 1000;

// The first handle is 1, leaving 0 to mean "not registered". Handles count up and are not given
// out twice, so a MapLayer kept from a closed library cannot end up addressing one opened later.
int nextHandle() {
  static int handle = 0;
  return ++handle;
}

/// Tells a foreign file from a damaged or locked library when GDAL cannot open it.
MapError classifyOpenFailure(const QString& path, const QString& message) {
  // The message is tried first because a locked file can still be readable and show a perfectly
  // good header, which would otherwise be reported as damage.
  if (message.contains(QLatin1String("locked"), Qt::CaseInsensitive) ||
      message.contains(QLatin1String("busy"), Qt::CaseInsensitive))
    return MapError::FileLocked;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return MapError::FileLocked;
  // 72 bytes are just enough: the SQLite header starts with its format name and holds the
  // application id in bytes 68 to 71, which a GeoPackage sets to "GPKG". A file with both is a
  // library that should have opened, hence Damaged; a plain SQLite file, or one shorter than 72
  // bytes, is NotALibrary.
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
int tuneConnection(GDALDataset& file) {
  const QByteArray fallback = QByteArray::number(db::defaultBusyTimeoutMs());
  // atoi gives 0 for text that is not a number, and a negative value is raised to 0, so a bad
  // option means no waiting rather than an endless or undefined wait.
  const int timeoutMs = std::max(0, atoi(CPLGetConfigOption("SQLITE_BUSY_TIMEOUT", fallback.constData())));
  auto* connection = static_cast<sqlite3*>(file.GetInternalHandle("SQLITE_HANDLE"));
  if (!connection) return timeoutMs;
  db::installBusyWait(connection, timeoutMs);
  sqlite3_exec(connection, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
  sqlite3_exec(connection, "PRAGMA mmap_size = 1073741824", nullptr, nullptr, nullptr);
  return timeoutMs;
}

MapError loadCatalogue(LibraryState& state) {
  // The catalogue's tables are read as one state of the file, as it was when noted: what another
  // program commits meanwhile is merged later.
  const SharedFile::OneRead reading(state);
  SharedFile::noteSeen(state);
  return Catalog::load(state);
}

/// A catch-up that could not read the store, for why: on the server a lost connection in the
/// program's words.
db::DbResult readFailure(const LibraryState& state, const QString& why) {
  // The store can still be null when a load failed early, so it is tested before it is asked. Only
  // a lost connection passes why on unchanged; other failures get the prefix saying that the
  // library cannot be read.
  const bool lost = state.store && state.store->connectionLost();
  db::DbResult failure = db::DbResult::failure(lost ? why : QStringLiteral("图库无法读取：%1").arg(why));
  failure.connectionLost = lost;
  return failure;
}

// Leaves isOpen false by dropping the file, and empties the maps so that no record of a half-read
// catalogue remains. Path, server, schema and the store are kept.
void clearCatalogue(LibraryState& state) {
  state.file.reset();
  state.memory.reset();
  state.layers.clear();
  state.entities.clear();
  state.templates.clear();
  state.maps.clear();
}

/// Opens a library on the server (state.server, state.schema): its tables and catalogue read as one
/// snapshot of the server's tables.
MapOutcome loadServer(LibraryState& state, MapLibrary::OpenMode mode) {
  // Also run by loadAgain on a fresh state, so it may rely only on what reopenAfterRollback fills
  // in beforehand: server and schema. Everything else it needs is set here.
  registerGdalDrivers();
  state.path = LibraryLocation{LibraryLocation::Kind::Server, {}, state.schema}.text();
  state.readOnly = mode == MapLibrary::OpenMode::ReadOnly;
  state.busyTimeoutMs = db::defaultBusyTimeoutMs();
  state.store = std::make_unique<ServerStore>(*state.server, state.schema);
  // Held from before the layout is read until the function returns, so that the layout and the
  // catalogue describe the same moment. Were it released in between, a table made or dropped by
  // another program could make the two disagree.
  const SharedFile::OneRead reading(state);
  const db::ReadResult<ServerDataset::Layout> layout = ServerDataset::readLayout(*state.server, state.schema);
  if (!layout.ok()) return {MapError::NotOpen, layout.error().message};
  if (!layout->holdsLibrary) return {MapError::NotALibrary, QStringLiteral("模式 %1 中没有图库").arg(state.schema)};
  state.file.reset(ServerDataset::open(*state.server, state.schema, *layout).release());
  GDALDriver* memoryDriver = GetGDALDriverManager()->GetDriverByName("Memory");
  state.memory.reset(memoryDriver ? memoryDriver->Create("", 0, 0, 0, GDT_Unknown, nullptr) : nullptr);
  const MapError loaded = state.memory ? loadCatalogue(state) : MapError::StorageFailed;
  if (loaded == MapError::None) return MapError::None;
  clearCatalogue(state);
  return {loaded, GdalErrorScope::lastMessage()};
}

}  // namespace

// --- access for the engine's own classes ---

MapLibrary* LibraryAccess::library(int handle) {
  return MapLibrary::fromHandle(handle);
}

// Null unless the file is open, so callers need no separate isOpen check. heldState skips that
// test and also hands out the state of a library whose reload has failed.
LibraryState* LibraryAccess::state(const MapLibrary& library) {
  return library.isOpen() ? library.d.get() : nullptr;
}

LibraryState* LibraryAccess::heldState(const MapLibrary& library) {
  return library.d.get();
}

LibraryState* LibraryAccess::state(int handle) {
  MapLibrary* library = MapLibrary::fromHandle(handle);
  return library ? state(*library) : nullptr;
}

LibraryState* LibraryAccess::readState(int handle) {
  // Also a library waiting to be opened again: the catch-up opens it.
  MapLibrary* library = openLibraries().value(handle, nullptr);
  if (!library) return nullptr;
  // May reload the catalogue, which replaces the layer and entity maps. Pointers to records
  // obtained before this call must be looked up again; the LibraryState pointer itself stays good
  // while the library is held open.
  library->catchUpIfDue();
  return state(*library);
}

// Like readState it accepts a library waiting for a reload, but it only finishes that reload and
// does not look for other programs' commits.
LibraryState* LibraryAccess::writeState(int handle) {
  MapLibrary* library = openLibraries().value(handle, nullptr);
  return library && library->isOpenAfterReload() ? state(*library) : nullptr;
}

MapEntity LibraryAccess::makeEntity(const LibraryState& state, qint64 oid) {
  MapEntity entity;
  const EntityRecord* record = state.entity(oid);
  // An unknown OID and a record whose layer is missing both end at layers.end(), so one test
  // covers them and a default MapEntity is returned.
  auto layer = record ? state.layers.find(record->layerId) : state.layers.end();
  if (layer == state.layers.end()) return entity;
  entity.mOid = oid;
  entity.mLayerId = record->layerId;
  entity.mLayerName = layer->second.name;
  entity.mProjType = layer->second.projType;
  entity.mCompound = record->compound;
  entity.mMembers = OidList(record->members);
  entity.mFigure = EntityStore::figureOf(state, oid);
  // Text and template are read for simple entities only, so a compound entity keeps the defaults.
  // This matches setEntityText and setEntityTemplate, which refuse compound entities.
  if (!record->compound) EntityStore::readFields(state, oid, &entity.mText, &entity.mTemplateId);
  return entity;
}

// --- MapLibrary ---

MapLibrary::MapLibrary() = default;

MapLibrary::~MapLibrary() {
  close();
}

// createEmpty, createEmptyOnServer and serverCreationSql build a library through MapLibrary itself:
// LibraryMaking.cpp.

MapOutcome MapLibrary::openOnServer(db::Connection& server, const QString& schema, OpenMode mode) {
  // Closing comes before the checks, so a refused call also leaves the previously open library
  // closed.
  close();
  if (!LibraryLocation::isPlainSchemaName(schema)) return MapError::NotALibrary;
  if (!server.isOpen() || server.isFileDatabase()) return MapError::NotOpen;
  d.reset(new LibraryState);
  // Only the address is kept, and reloads use it again: the caller's connection has to outlive the
  // open library.
  d->server = &server;
  d->schema = schema;
  d->mirrorFolder = cacheFolder();
  d->tracking.setLookInterval(kServerCatchUpIntervalMs);
  MapOutcome error = loadServer(*d, mode);
  if (!error.ok()) return error;
  // Keeps the open mode for later reloads. It is set only after a successful load, together with
  // the registration, so a library that never opened has neither a handle nor a way to reload.
  d->loadAgain = [mode](LibraryState& fresh) { return loadServer(fresh, mode); };
  registerOpen();
  return MapError::None;
}

void MapLibrary::setServerCacheFolder(const QString& folder) {
  cacheFolder() = folder;
}

QString MapLibrary::serverCacheFolder() {
  return cacheFolder();
}

MapOutcome MapLibrary::open(const LibraryLocation& where, db::Connection* server, OpenMode mode) {
  if (where.kind == LibraryLocation::Kind::File) return open(where.path, mode);
  if (!server) {
    close();
    return MapError::NotOpen;
  }
  return openOnServer(*server, where.schema, mode);
}

bool MapLibrary::isOnServer() const {
  return isOpen() && d->server;
}

std::optional<int> MapLibrary::copyPercent() const {
  return isOpen() && d->store ? d->store->copyPercent() : std::nullopt;
}

QString MapLibrary::schema() const {
  return isOpen() ? d->schema : QString();
}

QString MapLibrary::serverAccessProblem(db::Connection& server, const QString& schema, const QString& user) {
  return ServerLibrary::accessProblem(server, schema, user);
}

QStringList MapLibrary::serverUserRightsSql(const QString& schema, const QString& role, const QString& owner) {
  return ServerLibrary::userRightsSql(schema, role, owner);
}

db::DbResult MapLibrary::useSchema(db::Connection& connection, const QString& schema) {
  // The name is checked before it goes into the SQL text. With the resulting search path,
  // unqualified table names are looked up in the library's schema first and in public after it.
  if (!LibraryLocation::isPlainSchemaName(schema))
    return db::DbResult::failure(QStringLiteral("图库模式名无效：%1").arg(schema));
  return connection.setSessionSetup({QStringLiteral("set search_path to %1, public").arg(db::quoteName(schema))});
}

QString MapLibrary::attributeDatabasePathFor(const QString& libraryPath) {
  return AttributeDatabase::pathFor(libraryPath);
}

MapOutcome MapLibrary::open(const QString& path, OpenMode mode) {
  close();
  d.reset(new LibraryState);
  MapOutcome error = loadFile(*d, path, mode);
  if (!error.ok()) {
    d->file.reset();
    return error;
  }
  // Captures the absolute path stored by loadFile, not the argument, so a reload finds the same
  // file even if the working directory has changed since.
  d->loadAgain = [path = d->path, mode](LibraryState& fresh) { return loadFile(fresh, path, mode); };
  registerOpen();
  return MapError::None;
}

void MapLibrary::registerOpen() {
  d->handle = nextHandle();
  // The registry and the reloadFile callback both hold this object's address, so an open
  // MapLibrary must stay where it is in memory until close.
  openLibraries().insert(d->handle, this);
  d->reloadFile = [this] { reopenAfterRollback(); };
}

MapOutcome MapLibrary::loadFile(LibraryState& state, const QString& path, OpenMode mode) {
  registerGdalDrivers();
  state.path = QFileInfo(path).absoluteFilePath();
  state.readOnly = mode == OpenMode::ReadOnly;
  const QFileInfo info(path);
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
  // At least one attempt is made, since the time is checked after it: with a bound of 0 the loop
  // runs exactly once. Only FileLocked is retried, every 10 ms; success and all other errors
  // return at once.
  for (;;) {
    // Made anew for each attempt and before the open, so that it covers the whole stretch from
    // GDAL's table listing to the catalogue read. A watch shared by all attempts would go on
    // reporting an old commit and hide real damage.
    SharedFile::VersionWatch version(path);
    MapOutcome error = openAndLoad(state, path);
    if (error == MapError::Damaged && version.changed()) error.error = MapError::FileLocked;
    if (error != MapError::FileLocked || waited.elapsed() >= db::defaultBusyTimeoutMs()) return error;
    db::BusyWatch::noteWaiting();
    QThread::msleep(10);
  }
}

MapOutcome MapLibrary::openAndLoad(LibraryState& state, const QString& path) {
  GdalErrorScope quiet;
  const char* const drivers[] = {"GPKG", nullptr};
  const unsigned flags = GDAL_OF_VECTOR | (state.readOnly ? GDAL_OF_READONLY : GDAL_OF_UPDATE);
  state.store = std::make_unique<FileStore>();
  state.file.reset(GDALDataset::Open(path.toUtf8().constData(), flags, drivers, nullptr, nullptr));
  if (!state.file) {
    const QString message = GdalErrorScope::lastMessage();
    return {classifyOpenFailure(path, message), message};
  }
  state.busyTimeoutMs = tuneConnection(*state.file);
  GDALDriver* memoryDriver = GetGDALDriverManager()->GetDriverByName("Memory");
  state.memory.reset(memoryDriver ? memoryDriver->Create("", 0, 0, 0, GDT_Unknown, nullptr) : nullptr);
  const MapError error = state.memory ? loadCatalogue(state) : MapError::StorageFailed;
  if (error != MapError::None) {
    // The message is taken before the datasets are closed, because closing them can raise GDAL
    // messages of its own. A lock met while reading the catalogue is turned into FileLocked so
    // that loadFile tries again.
    const QString message = GdalErrorScope::lastMessage();
    const bool locked = message.contains(QLatin1String("locked"), Qt::CaseInsensitive);
    clearCatalogue(state);
    return {locked ? MapError::FileLocked : error, message};
  }
  return MapError::None;
}

// Reads the stored part into a separate state, adds the surviving memory layers and maps to it,
// then moves the result into the living state. If the read fails, the file ends up null and
// reloadPending set: isOpen turns false, the memory layers are still kept, and a later call of
// reloadIfPending tries again.
MapOutcome MapLibrary::reopenAfterRollback() {
  // Reloads the file's catalogue into the same state object (write scopes hold it); the memory
  // layers and their entities survive.
  LibraryState fresh;
  fresh.server = d->server;
  fresh.schema = d->schema;
  const MapOutcome error = d->loadAgain(fresh);
  for (auto& [id, layer] : d->layers) {
    if (layer.storage != LayerStorage::Memory) continue;
    // The entities are copied before the layer record is moved, because the loop walks the
    // record's own entity list.
    for (qint64 oid : layer.entities)
      if (const EntityRecord* entity = d->entity(oid)) fresh.entities.insert(oid, *entity);
    fresh.layers.emplace(id, std::move(layer));
  }
  // Dropped while the old file is still open, since the next line replaces the dataset that the
  // stored figures belong to.
  d->dropStoredFigures();
  d->file = std::move(fresh.file);
  d->layers = std::move(fresh.layers);
  d->entities = std::move(fresh.entities);
  d->templates = std::move(fresh.templates);
  for (auto& [id, map] : d->maps)
    if (map.storage == LayerStorage::Memory) fresh.maps.emplace(id, std::move(map));
  d->maps = std::move(fresh.maps);
  // Memory entities and layers have used numbers the file knows nothing of. If this library stands
  // at 120 and the file says 100, 120 is kept; taking 100 would hand out OIDs that surviving
  // memory entities already carry. The stored counters below do take the file's values, as they
  // mirror what it holds.
  d->nextOid = std::max(d->nextOid, fresh.nextOid);
  d->nextLayerId = std::max(d->nextLayerId, fresh.nextLayerId);
  d->storedNextOid = fresh.storedNextOid;
  d->storedNextLayerId = fresh.storedNextLayerId;
  // Only the version and the count seen are taken over from the fresh tracking. The look interval
  // set by openOnServer or setCatchUpInterval therefore survives a reload.
  d->tracking.noteDataVersion(fresh.tracking.dataVersion());
  d->tracking.noteSeen(fresh.tracking.seenCount());
  // The layers read anew count their changes on from this library's counts.
  for (auto& [id, layer] : d->layers)
    if (layer.storage == LayerStorage::Persistent) d->tracking.startChanges(layer);
  d->busyTimeoutMs = fresh.busyTimeoutMs;
  d->reloadPending = !error.ok();
  return error;
}

void MapLibrary::close() {
  // The handle is still 0 when an open failed before registerOpen, and then there is no entry to
  // remove.
  if (d && d->handle) openLibraries().remove(d->handle);
  d.reset();
}

bool MapLibrary::isOpen() const {
  return d && d->file;
}

bool MapLibrary::isOpenAfterReload() {
  reloadIfPending();
  return isOpen();
}

MapOutcome MapLibrary::reloadIfPending() {
  // A reload is not started inside an open write, because it would exchange the file and the
  // records that write is working on. The result then just tells whether the library is open.
  if (!d || !d->reloadPending || d->write.open()) return isOpen() ? MapError::None : MapError::NotOpen;
  return reopenAfterRollback();
}

// Looks at once, whatever the interval. A closed library or an open write gives an empty result
// without an error, so an unset error does not prove that a look took place.
MapLibrary::CatchUp MapLibrary::refresh() {
  CatchUp result;
  if (const MapOutcome reloaded = reloadIfPending(); d && d->reloadPending && !d->write.open()) {
    result.error = readFailure(*d, reloaded.message);
    return result;
  }
  if (!isOpen() || d->write.open()) return result;
  // Noted before the look itself, so a failing store is asked again only after the interval and
  // not by each following read.
  d->tracking.looked();
  const db::ReadResult<SharedFile::Change> change = SharedFile::catchUpOutside(*d);
  if (!change.ok()) {
    result.error = readFailure(*d, change.error().message);
    return result;
  }
  result.changed = *change != SharedFile::Change::None;
  // Only a change of the kind Layers needs the whole catalogue read anew; for other kinds nothing
  // more is done here than reporting that something changed.
  if (*change != SharedFile::Change::Layers) return result;
  if (const MapOutcome reloaded = reopenAfterRollback(); !reloaded.ok())
    result.error = readFailure(*d, reloaded.message);
  return result;
}

void MapLibrary::setCatchUpInterval(int ms) {
  if (d) d->tracking.setLookInterval(ms);
}

// A pending reload is tried on each call, without regard to the interval, because the library is
// unusable until it succeeds. The regular look is skipped during a write and while reads are under
// way: it may end in a reload, which would replace the records a running pass is using.
void MapLibrary::catchUpIfDue() {
  if (d && d->reloadPending && !d->write.open()) reloadIfPending();
  if (!isOpen() || d->write.open() || d->readsUnderWay()) return;
  if (d->tracking.lookDue(d->store->looksCheaply())) refresh();
  // The copy of a server library follows what was seen (and is switched to once built) here, before
  // the read, so that the reads themselves only read.
  if (isOpen()) d->bringUpFigures();
}

bool MapLibrary::isReadOnly() const {
  return d && d->readOnly;
}

int MapLibrary::handle() const {
  return isOpen() ? d->handle : 0;
}

MapLibrary* MapLibrary::fromHandle(int handle) {
  MapLibrary* library = openLibraries().value(handle, nullptr);
  return library && library->isOpen() ? library : nullptr;
}

QString MapLibrary::path() const {
  return isOpen() ? d->path : QString();
}

QString MapLibrary::homePath() const {
  return isOpen() ? d->store->folder(*d) : QString();
}

QString MapLibrary::name() const {
  if (!isOpen()) return {};
  return d->store->name(*d);
}

QString MapLibrary::attributeDatabasePath() const {
  return isOpen() ? d->store->attributeDatabasePath(*d) : QString();
}

MapOutcome MapLibrary::commit() {
  if (!isOpen()) return MapError::NotOpen;
  // Nothing can be waiting to be written in a library opened read-only, so this counts as success,
  // not as a ReadOnly error.
  if (d->readOnly) return MapError::None;
  GdalErrorScope quiet;
  d->file->FlushCache();
  return MapError::None;
}

// --- layers ---

int MapLibrary::layerCount() const {
  return isOpen() ? int(d->layers.size()) : 0;
}

MapLayer MapLibrary::layerAt(int position) const {
  if (!isOpen() || position < 0 || position >= int(d->layers.size())) return {};
  // The position counts in the order LayerStore::inOrder gives. The returned layer holds the id,
  // so it keeps pointing to the same layer when positions shift after a creation or deletion.
  return MapLayer(d->handle, LayerStore::inOrder(*d)[size_t(position)]->id);
}

MapLayer MapLibrary::layer(const QString& name) const {
  LayerRecord* record = isOpen() ? d->layerByName(name) : nullptr;
  return record ? MapLayer(d->handle, record->id) : MapLayer();
}

MapLayer MapLibrary::layerById(qint64 id) const {
  return isOpen() && d->layerById(id) ? MapLayer(d->handle, id) : MapLayer();
}

MapOutcome MapLibrary::createLayer(const QString& name, EntityType kind, double mapScale, LayerStorage storage) {
  if (!isOpenAfterReload()) return MapError::NotOpen;
  if (d->readOnly) return MapError::ReadOnly;
  if (MapError error = LayerStore::checkName(name); error != MapError::None) return error;
  if (d->layerByName(name)) return MapError::AlreadyExists;
  // A memory layer does not touch the file, so its scope takes no file lock and need not wait for
  // another program. A library opened read-only refuses memory layers too, by the check above.
  WriteScope scope(*d, storage == LayerStorage::Memory ? WriteScope::Lock::Nothing : WriteScope::Lock::File);
  // The name was checked above: what remains is the file refusing.
  if (!LayerStore::create(*d, scope, name, kind, mapScale, storage)) return scope.abandon(MapError::StorageFailed);
  return scope.commit();
}

MapOutcome MapLibrary::deleteLayer(const QString& name) {
  if (!isOpenAfterReload()) return MapError::NotOpen;
  LayerRecord* record = d->layerByName(name);
  // Deleting a layer that does not exist is a success, even in a read-only library, as this test
  // comes before the ReadOnly one.
  if (!record) return MapError::None;
  if (d->readOnly) return MapError::ReadOnly;
  WriteScope scope(*d, LayerStore::lockFor(*record));
  if (!LayerStore::drop(*d, scope, record->id)) return scope.abandon(MapError::StorageFailed);
  return scope.commit();
}

// --- entities ---

MapEntity MapLibrary::entity(qint64 oid) const {
  return isOpen() ? LibraryAccess::makeEntity(*d, oid) : MapEntity();
}

MapOutcome MapLibrary::deleteEntity(qint64 oid) {
  if (!isOpenAfterReload()) return MapError::NotOpen;
  refresh();  // the entity may be another program's
  if (!d->entity(oid)) return MapError::NoSuchEntity;
  if (d->readOnly) return MapError::ReadOnly;
  WriteScope scope(*d);
  if (!EntityStore::removeEntity(*d, scope, oid)) return scope.abandon(MapError::StorageFailed);
  return scope.commit();
}

MapOutcome MapLibrary::setEntityText(qint64 oid, const QString& text) {
  if (!isOpenAfterReload()) return MapError::NotOpen;
  refresh();  // the entity may be another program's
  // Looked up only after refresh, which may reload the catalogue and replace the entity records; a
  // pointer taken earlier could dangle.
  const EntityRecord* record = d->entity(oid);
  if (!record || record->compound) return MapError::NoSuchEntity;
  if (d->readOnly) return MapError::ReadOnly;
  WriteScope scope(*d);
  if (!EntityStore::writeFields(*d, scope, oid, &text, nullptr)) return scope.abandon(MapError::StorageFailed);
  return scope.commit();
}

MapOutcome MapLibrary::setEntityTemplate(qint64 oid, qint64 templateId) {
  if (!isOpenAfterReload()) return MapError::NotOpen;
  refresh();  // the entity may be another program's
  const EntityRecord* record = d->entity(oid);
  if (!record || record->compound) return MapError::NoSuchEntity;
  if (d->readOnly) return MapError::ReadOnly;
  WriteScope scope(*d);
  // Hands over only the template, with null in the text's place; setEntityText does the reverse,
  // so each call concerns one of the two fields.
  if (!EntityStore::writeFields(*d, scope, oid, nullptr, &templateId)) return scope.abandon(MapError::StorageFailed);
  return scope.commit();
}

// --- templates ---

QList<MapTemplate> MapLibrary::templates() const {
  QList<MapTemplate> list;
  if (isOpen())
    for (const auto& [id, tpl] : d->templates) list.append(tpl);
  return list;
}

MapTemplate MapLibrary::templateByName(const QString& name) const {
  if (isOpen())
    for (const auto& [id, tpl] : d->templates)
      if (sameName(tpl.name, name)) return tpl;
  return {};
}

MapTemplate MapLibrary::templateById(qint64 id) const {
  if (!isOpen()) return {};
  auto found = d->templates.find(id);
  return found == d->templates.end() ? MapTemplate() : found->second;
}

qint64 MapLibrary::createLayerTemplate(const QString& name, EntityType spaType) {
  if (!isOpenAfterReload() || d->readOnly || name.trimmed().isEmpty()) return 0;
  // An existing name returns that template's id without comparing spaType, so repeated calls do
  // not make duplicates.
  if (const MapTemplate existing = templateByName(name); existing.isValid()) return existing.id;
  WriteScope scope(*d);
  MapTemplate layerTemplate{0, name, 0, spaType};
  // Inserted first to get an id, because the three entity templates carry it as their parent. For
  // the name "Road" the loop makes Road_Point, Road_Line and Road_Area. Their ids are then filled
  // in and the layer template is handed to insertTemplate a second time, now with its own id set.
  layerTemplate.id = Catalog::insertTemplate(*d, layerTemplate);
  if (!layerTemplate.id) return 0;
  std::vector<MapTemplate> made;
  for (auto [suffix, kind] : {std::pair{"_Point", EntityType::Point}, std::pair{"_Line", EntityType::Line},
                              std::pair{"_Area", EntityType::Area}}) {
    MapTemplate entityTemplate{0, name + QLatin1String(suffix), layerTemplate.id, kind};
    entityTemplate.id = Catalog::insertTemplate(*d, entityTemplate);
    if (!entityTemplate.id) return 0;
    made.push_back(entityTemplate);
  }
  layerTemplate.pointTemplate = made[0].id;
  layerTemplate.lineTemplate = made[1].id;
  layerTemplate.areaTemplate = made[2].id;
  if (!Catalog::insertTemplate(*d, layerTemplate)) return 0;
  made.push_back(layerTemplate);
  // The templates enter the memory catalogue only once all inserts have succeeded, so the early
  // returns of 0 leave it untouched. The rollback action covers the remaining case, a write undone
  // after this point.
  for (const MapTemplate& tpl : made) d->templates[tpl.id] = tpl;
  scope.onRollback([state = d.get(), made] {
    for (const MapTemplate& tpl : made) state->templates.erase(tpl.id);
  });
  return scope.commit() == MapError::None ? layerTemplate.id : 0;
}

// --- compound maps ---

QStringList MapLibrary::compoundMapNames() const {
  QStringList names;
  if (isOpen())
    for (const auto& [id, map] : d->maps) names.append(map.name);
  return names;
}

MapOutcome MapLibrary::createCompoundMap(const QString& name, LayerStorage storage) {
  if (!isOpenAfterReload()) return MapError::NotOpen;
  if (name.trimmed().isEmpty()) return MapError::InvalidName;
  if (d->mapByName(name)) return MapError::AlreadyExists;
  if (d->readOnly) return MapError::ReadOnly;
  if (storage == LayerStorage::Memory) {
    // Memory maps count down from -1, out of the way of the file's row ids.
    const qint64 id = std::min<qint64>(d->maps.empty() ? 0 : d->maps.begin()->first, 0) - 1;
    d->maps.emplace(id, MapRecord{id, name, {}, LayerStorage::Memory});
    return MapError::None;
  }
  WriteScope scope(*d);
  const qint64 id = Catalog::insertMap(*d, name);
  if (!id) return scope.abandon(MapError::StorageFailed);
  d->maps.emplace(id, MapRecord{id, name, {}});
  scope.onRollback([state = d.get(), id] { state->maps.erase(id); });
  return scope.commit();
}

MapOutcome MapLibrary::deleteCompoundMap(const QString& name) {
  if (!isOpenAfterReload()) return MapError::NotOpen;
  MapRecord* map = d->mapByName(name);
  if (!map) return MapError::None;
  if (d->readOnly) return MapError::ReadOnly;
  if (map->storage == LayerStorage::Memory) {
    d->maps.erase(map->id);
    return MapError::None;
  }
  WriteScope scope(*d);
  if (!Catalog::removeMap(*d, *map)) return scope.abandon(MapError::StorageFailed);
  // Copied before the erase, since map points into the element being removed. The copy supplies
  // the key here and puts the record back if the write is undone.
  MapRecord saved = *map;
  d->maps.erase(saved.id);
  scope.onRollback([state = d.get(), saved] { state->maps.emplace(saved.id, saved); });
  return scope.commit();
}

// --- copies ---

db::ReadResult<qint64> MapLibrary::copyLayerFrom(const MapLibrary& source, qint64 sourceLayerId, const QString& newName,
                                                 OidMapping* mapping) {
  LibraryState* from = LibraryAccess::state(source);
  // Failures of these preconditions carry an empty message, while a failed write passes on the
  // message from the scope.
  if (!isOpenAfterReload() || d->readOnly || !from) return db::DbResult::failure(QString());
  const LayerRecord* sourceLayer = from->layerById(sourceLayerId);
  if (!sourceLayer) return db::DbResult::failure(QString());
  WriteScope scope(*d);
  LayerRecord* target =
      LayerStore::create(*d, scope, newName, sourceLayer->kind, sourceLayer->mapScale, LayerStorage::Persistent);
  if (!target) return db::DbResult::failure(scope.abandon(MapError::StorageFailed).message);
  target->projType = sourceLayer->projType;
  target->title = sourceLayer->title;
  const qint64 id = target->id;
  OidMapping copied;
  // create knows only name, kind, scale and storage, so the record is saved again once projType
  // and title are set, before the entities are copied.
  if (!Catalog::saveLayer(*d, *target, false) ||
      !LayerOverlay::copyEntities(*from, *sourceLayer, *d, *target, scope, &copied))
    return db::DbResult::failure(scope.abandon(MapError::StorageFailed).message);
  if (const MapOutcome committed = scope.commit(); !committed.ok()) return db::DbResult::failure(committed.message);
  // Filled only after the commit succeeded: on failure the caller's mapping keeps its former
  // content and does not list OIDs that were rolled back.
  if (mapping) *mapping = copied;
  return id;
}

// --- batches ---

struct MapLibrary::Batch::Scope {
  Scope(LibraryState& state, WriteScope::Lock lock) : scope(state, lock) {}
  WriteScope scope;
};

MapLibrary::Batch::Batch(MapLibrary& library, LayerStorage of) {
  // Has to come before the scope is made, because reloadIfPending does nothing while a write is
  // open. A closed or read-only library gets no scope, and commit then answers NotOpen.
  library.reloadIfPending();
  if (LibraryState* state = LibraryAccess::state(library); state && !state->readOnly)
    mScope = std::make_unique<Scope>(*state,
                                     of == LayerStorage::Memory ? WriteScope::Lock::Nothing : WriteScope::Lock::File);
}

// Defaulted here, where Scope is a complete type, as destroying the unique_ptr requires.
MapLibrary::Batch::~Batch() = default;

MapOutcome MapLibrary::Batch::commit() {
  if (!mScope) return MapError::NotOpen;
  MapOutcome error = mScope->scope.commit();
  // The scope ends with the commit whether or not it succeeded, so a second commit of the same
  // batch returns NotOpen.
  mScope.reset();
  return error;
}

}  // namespace mapengine

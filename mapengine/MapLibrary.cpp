#include "mapengine/MapLibrary.h"

#include "common/core/db/Connection.h"
#include "mapengine/AttachedAttributes.h"
#include "mapengine/AttributeDatabase.h"
#include "mapengine/EntityStore.h"
#include "mapengine/LayerOverlay.h"
#include "mapengine/LayerStore.h"
#include "mapengine/LibraryAccess.h"
#include "mapengine/LibraryCatalog.h"
#include "mapengine/LibraryStores.h"
#include "mapengine/SharedFile.h"
#include "mapengine/WriteScope.h"

#include <QHash>

namespace mapengine {

namespace {

QHash<int, MapLibrary*>& openLibraries() {
  static QHash<int, MapLibrary*> libraries;
  return libraries;
}

// How long the layer queries of a library go on from what they last saw (a store that looks cheaply
// looks at every query).
constexpr int kCatchUpIntervalMs = 1000;

int nextHandle() {
  static int handle = 0;
  return ++handle;
}

void clearCatalogue(LibraryState& state) {
  state.layers.clear();
  state.entities.clear();
  state.templates.clear();
  state.maps.clear();
}

/// Reads the catalogue of the store's dataset just opened into the state, as one state of the store:
/// what another program commits meanwhile is merged later.
MapOutcome readCatalogue(LibraryState& state) {
  clearCatalogue(state);
  const SharedFile::OneRead reading(state);
  SharedFile::noteSeen(state);
  return Catalog::load(state);
}

/// A catch-up that could not read the store, for why: on the server a lost connection in the
/// program's words.
db::DbResult readFailure(const LibraryState& state, const QString& why) {
  const bool lost = state.store && state.store->connectionLost();
  db::DbResult failure = db::DbResult::failure(lost ? why : QStringLiteral("图库无法读取：%1").arg(why));
  failure.connectionLost = lost;
  return failure;
}

}  // namespace

// --- access for the engine's own classes ---

MapLibrary* LibraryAccess::library(int handle) {
  return MapLibrary::fromHandle(handle);
}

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
  library->catchUpIfDue();
  return state(*library);
}

LibraryState* LibraryAccess::writeState(int handle) {
  MapLibrary* library = openLibraries().value(handle, nullptr);
  return library && library->isOpenAfterReload() ? state(*library) : nullptr;
}

MapEntity LibraryAccess::makeEntity(const LibraryState& state, qint64 oid) {
  MapEntity entity;
  const EntityRecord* record = state.entity(oid);
  auto layer = record ? state.layers.find(record->layerId) : state.layers.end();
  if (layer == state.layers.end()) return entity;
  entity.mOid = oid;
  entity.mLayerId = record->layerId;
  entity.mLayerName = layer->second.name;
  entity.mProjType = layer->second.projType;
  entity.mCompound = record->compound;
  entity.mMembers = OidList(record->members);
  entity.mFigure = EntityStore::figureOf(state, oid);
  if (!record->compound) EntityStore::readFields(state, oid, &entity.mText, &entity.mTemplateId);
  return entity;
}

// --- MapLibrary ---

MapLibrary::MapLibrary() = default;

MapLibrary::~MapLibrary() {
  close();
}

// A library is opened, made and asked after by its location, through the store the kinds of store
// (LibraryStores.h) make for it; the stores' making of a new library builds it through MapLibrary.

MapOutcome MapLibrary::open(const QString& path, OpenMode mode) {
  return open(LibraryLocation{path}, mode);
}

MapOutcome MapLibrary::open(const LibraryLocation& where, OpenMode mode) {
  close();
  StoreFor made = LibraryStores::make(where);
  if (!made.store) return made.refusal;
  d.reset(new LibraryState);
  d->readOnly = mode == OpenMode::ReadOnly;
  d->store = std::move(made.store);
  d->tracking.setLookInterval(kCatchUpIntervalMs);
  const MapOutcome opened = d->store->open(*d, readCatalogue);
  if (!opened.ok()) {
    clearCatalogue(*d);
    return opened;
  }
  GDALDriver* memoryDriver = GetGDALDriverManager()->GetDriverByName("Memory");
  d->memory.reset(memoryDriver ? memoryDriver->Create("", 0, 0, 0, GDT_Unknown, nullptr) : nullptr);
  if (!d->memory) {
    clearCatalogue(*d);
    d->store.reset();
    return {MapError::StorageFailed, GdalErrorScope::lastMessage()};
  }
  registerOpen();
  return MapError::None;
}

QString MapLibrary::cannotOpen(const QString& gdsn, db::Connection* connection) {
  return LibraryStores::make({gdsn, connection}).cannotOpen;
}

db::ReadResult<MapError> MapLibrary::createEmpty(const LibraryLocation& where) {
  StoreFor made = LibraryStores::make(where);
  if (!made.store) return made.refusal == MapError::NotALibrary ? MapError::InvalidName : made.refusal.error;
  return made.store->makeEmpty();
}

MapError MapLibrary::createEmpty(const QString& path) {
  const db::ReadResult<MapError> made = createEmpty(LibraryLocation{path});
  return made.ok() ? *made : MapError::StorageFailed;
}

QString MapLibrary::accessProblem(const LibraryLocation& where, const QString& user) {
  StoreFor made = LibraryStores::make(where);
  return made.store ? made.store->accessProblem(user) : QString();
}

bool MapLibrary::needsConnection(const LibraryLocation& where) {
  return LibraryStores::make({where.text, nullptr}).refusal == MapError::NotOpen;
}

bool MapLibrary::madeThroughWorkFile(const LibraryLocation& where) {
  const StoreFor made = LibraryStores::make(where);
  return made.store && made.store->traits().madeThroughWorkFile;
}

void MapLibrary::setServerCacheFolder(const QString& folder) {
  LibraryStores::setCopyFolder(folder);
}

QString MapLibrary::serverCacheFolder() {
  return LibraryStores::copyFolder();
}

bool MapLibrary::takesRegister(const db::Connection& registerDb) const {
  if (!isOpen()) return false;
  const db::Connection* joined = d->store->joinedConnection();
  return !joined || joined == &registerDb;
}

std::optional<int> MapLibrary::copyPercent() const {
  return isOpen() ? d->store->copyPercent() : std::nullopt;
}

db::DbResult MapLibrary::openAttributeDatabase(db::Connection& connection) const {
  if (!isOpen()) return db::DbResult::failure(QStringLiteral("图库未打开"));
  return d->store->openAttributeDatabase(connection);
}

QString MapLibrary::attributeDatabasePathFor(const QString& libraryPath) {
  return AttributeDatabase::pathFor(libraryPath);
}

void MapLibrary::registerOpen() {
  d->handle = nextHandle();
  openLibraries().insert(d->handle, this);
  d->reloadFile = [this] { reopenAfterRollback(); };
}

MapOutcome MapLibrary::reopenAfterRollback() {
  // The store opens its dataset anew and the catalogue is read again into the same state object
  // (write scopes hold it); the memory layers, their entities and the memory maps stay.
  std::map<qint64, LayerRecord> memoryLayers;
  QHash<qint64, EntityRecord> memoryEntities;
  for (auto& [id, layer] : d->layers) {
    if (layer.storage != LayerStorage::Memory) continue;
    for (qint64 oid : layer.entities)
      if (const EntityRecord* entity = d->entity(oid)) memoryEntities.insert(oid, *entity);
    memoryLayers.emplace(id, std::move(layer));
  }
  std::map<qint64, MapRecord> memoryMaps;
  for (auto& [id, map] : d->maps)
    if (map.storage == LayerStorage::Memory) memoryMaps.emplace(id, std::move(map));
  const qint64 nextOid = d->nextOid;
  const qint64 nextLayerId = d->nextLayerId;
  const MapOutcome error = d->store->open(*d, readCatalogue);
  if (!error.ok()) clearCatalogue(*d);
  for (auto it = memoryEntities.cbegin(); it != memoryEntities.cend(); ++it) d->entities.insert(it.key(), it.value());
  for (auto& [id, layer] : memoryLayers) d->layers.emplace(id, std::move(layer));
  for (auto& [id, map] : memoryMaps) d->maps.emplace(id, std::move(map));
  d->nextOid = std::max(d->nextOid, nextOid);
  d->nextLayerId = std::max(d->nextLayerId, nextLayerId);
  // The layers read anew count their changes on from this library's counts.
  for (auto& [id, layer] : d->layers)
    if (layer.storage == LayerStorage::Persistent) d->tracking.startChanges(layer);
  d->reloadPending = !error.ok();
  return error;
}

void MapLibrary::close() {
  if (d && d->handle) openLibraries().remove(d->handle);
  d.reset();
}

bool MapLibrary::isOpen() const {
  return d && d->dataset();
}

bool MapLibrary::isOpenAfterReload() {
  reloadIfPending();
  return isOpen();
}

MapOutcome MapLibrary::reloadIfPending() {
  if (!d || !d->reloadPending || d->write.open()) return isOpen() ? MapError::None : MapError::NotOpen;
  return reopenAfterRollback();
}

MapLibrary::CatchUp MapLibrary::refresh() {
  CatchUp result;
  if (const MapOutcome reloaded = reloadIfPending(); d && d->reloadPending && !d->write.open()) {
    result.error = readFailure(*d, reloaded.message);
    return result;
  }
  if (!isOpen() || d->write.open()) return result;
  d->tracking.looked();
  const db::ReadResult<SharedFile::Change> change = SharedFile::catchUpOutside(*d);
  if (!change.ok()) {
    result.error = readFailure(*d, change.error().message);
    return result;
  }
  result.changed = *change != SharedFile::Change::None;
  if (*change != SharedFile::Change::Layers) return result;
  if (const MapOutcome reloaded = reopenAfterRollback(); !reloaded.ok())
    result.error = readFailure(*d, reloaded.message);
  return result;
}

void MapLibrary::setCatchUpInterval(int ms) {
  if (d) d->tracking.setLookInterval(ms);
}

void MapLibrary::catchUpIfDue() {
  if (d && d->reloadPending && !d->write.open()) reloadIfPending();
  if (!isOpen() || d->write.open() || d->readsUnderWay()) return;
  if (d->tracking.lookDue(d->store->traits().looksCheaply)) refresh();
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
  return isOpen() ? d->store->place().location : QString();
}

QString MapLibrary::homePath() const {
  return isOpen() ? d->store->place().folder : QString();
}

QString MapLibrary::name() const {
  return isOpen() ? d->store->place().name : QString();
}

QString MapLibrary::attributeDatabasePath() const {
  return isOpen() ? d->store->place().attributeDatabase : QString();
}

MapOutcome MapLibrary::commit() {
  if (!isOpen()) return MapError::NotOpen;
  if (d->readOnly) return MapError::None;
  GdalErrorScope quiet;
  d->dataset()->FlushCache();
  return MapError::None;
}

// --- layers ---

int MapLibrary::layerCount() const {
  return isOpen() ? int(d->layers.size()) : 0;
}

MapLayer MapLibrary::layerAt(int position) const {
  if (!isOpen() || position < 0 || position >= int(d->layers.size())) return {};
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
  WriteScope scope(*d, storage == LayerStorage::Memory ? WriteScope::Lock::Nothing : WriteScope::Lock::File);
  // The name was checked above: what remains is the file refusing.
  if (!LayerStore::create(*d, scope, name, kind, mapScale, storage)) return scope.abandon(MapError::StorageFailed);
  return scope.commit();
}

MapOutcome MapLibrary::deleteLayer(const QString& name) {
  if (!isOpenAfterReload()) return MapError::NotOpen;
  LayerRecord* record = d->layerByName(name);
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
  if (const MapTemplate existing = templateByName(name); existing.isValid()) return existing.id;
  WriteScope scope(*d);
  MapTemplate layerTemplate{0, name, 0, spaType};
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
  MapRecord saved = *map;
  d->maps.erase(saved.id);
  scope.onRollback([state = d.get(), saved] { state->maps.emplace(saved.id, saved); });
  return scope.commit();
}

// --- copies ---

db::ReadResult<qint64> MapLibrary::copyLayerFrom(const MapLibrary& source, qint64 sourceLayerId, const QString& newName,
                                                 OidMapping* mapping) {
  LibraryState* from = LibraryAccess::state(source);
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
  if (!Catalog::saveLayer(*d, *target, false) ||
      !LayerOverlay::copyEntities(*from, *sourceLayer, *d, *target, scope, &copied))
    return db::DbResult::failure(scope.abandon(MapError::StorageFailed).message);
  if (const MapOutcome committed = scope.commit(); !committed.ok()) return db::DbResult::failure(committed.message);
  if (mapping) *mapping = copied;
  return id;
}

// --- attribute tables ---

std::optional<QString> MapLibrary::attributesForRead() {
  if (!isOpenAfterReload()) return QStringLiteral("图库未打开");
  if (Attached::isAttached(*d)) return std::nullopt;
  if (d->write.open()) return QStringLiteral("图形属性库未连接");
  return Attached::attach(*d);
}

db::ReadResult<QStringList> MapLibrary::attributeTables() {
  if (const std::optional<QString> refused = attributesForRead()) return db::DbResult::failure(*refused);
  return d->store->attributeTables(*d);
}

db::ReadResult<std::vector<AttributeColumn>> MapLibrary::attributeColumns(const QString& table) {
  if (const std::optional<QString> refused = attributesForRead()) return db::DbResult::failure(*refused);
  return d->store->attributeColumns(*d, table);
}

db::DbResult MapLibrary::eachAttributeRow(const AttributeQuery& query,
                                          const std::function<void(const QStringList&)>& readRow) {
  if (const std::optional<QString> refused = attributesForRead()) return db::DbResult::failure(*refused);
  if (const LibraryStore::Failure failure = d->store->eachAttributeRow(*d, query, readRow))
    return db::DbResult::failure(*failure);
  return db::DbResult::success();
}

// --- batches ---

struct MapLibrary::Batch::Scope {
  Scope(LibraryState& state, WriteScope::Lock lock) : scope(state, lock) {}
  WriteScope scope;
};

MapLibrary::Batch::Batch(MapLibrary& library, LayerStorage of) {
  library.reloadIfPending();
  if (LibraryState* state = LibraryAccess::state(library); state && !state->readOnly)
    mScope = std::make_unique<Scope>(*state,
                                     of == LayerStorage::Memory ? WriteScope::Lock::Nothing : WriteScope::Lock::File);
}

MapLibrary::Batch::~Batch() = default;

MapOutcome MapLibrary::Batch::commit() {
  if (!mScope) return MapError::NotOpen;
  MapOutcome error = mScope->scope.commit();
  mScope.reset();
  return error;
}

}  // namespace mapengine

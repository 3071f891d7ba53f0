/*
 * Reads and edits one map's ordered list of layer configurations. The object holds only a library
 * handle and a map id and looks the record up anew for each call, so attach comes first, then
 * open. Editing methods test their arguments on the list in memory and then give change a function
 * that may run twice: on a copy, and on the list read again under the write scope. Such a function
 * must find its layer by name, since positions may have shifted between the runs.
 */
#include "mapengine/CompoundMap.h"

#include "mapengine/ImageWarp.h"
#include "mapengine/LibraryAccess.h"
#include "mapengine/LibraryCatalog.h"
#include "mapengine/MapLibrary.h"
#include "mapengine/WriteScope.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <cmath>

namespace mapengine {

LibraryState* CompoundMap::state() const {
  return LibraryAccess::state(mHandle);
}

MapRecord* CompoundMap::record() const {
  LibraryState* library = state();
  if (!library) return nullptr;
  auto found = library->maps.find(mMapId);
  // The pointer leads into library->maps, so it is good only while that entry exists; callers
  // fetch it again and do not store it.
  return found == library->maps.end() ? nullptr : &found->second;
}

bool CompoundMap::attach(int libraryHandle) {
  close();
  // An unknown handle is kept as 0, so the object ends up attached to nothing, even if it was
  // attached before.
  mHandle = MapLibrary::fromHandle(libraryHandle) ? libraryHandle : 0;
  return mHandle != 0;
}

bool CompoundMap::open(const QString& name) {
  LibraryState* library = state();
  MapRecord* map = library ? library->mapByName(name) : nullptr;
  // A name that is not found also drops the map opened before.
  mMapId = map ? map->id : 0;
  return map != nullptr;
}

void CompoundMap::close() {
  mMapId = 0;
}

bool CompoundMap::isOpen() const {
  return record() != nullptr;
}

QString CompoundMap::name() const {
  const MapRecord* map = record();
  return map ? map->name : QString();
}

int CompoundMap::count() const {
  const MapRecord* map = record();
  return map ? int(map->configs.size()) : 0;
}

QStringList CompoundMap::names() const {
  QStringList list;
  if (const MapRecord* map = record())
    for (const LayerConfig& config : map->configs) list.append(config.name);
  return list;
}

std::optional<LayerConfig> CompoundMap::at(int position) const {
  const MapRecord* map = record();
  // The range test also serves config, which passes the -1 that position gives for an absent
  // layer.
  if (!map || position < 0 || position >= map->configs.size()) return std::nullopt;
  return map->configs[position];
}

int CompoundMap::position(const QString& layerName) const {
  if (const MapRecord* map = record())
    for (int i = 0; i < map->configs.size(); ++i)
      if (sameName(map->configs[i].name, layerName)) return i;
  return -1;
}

std::optional<LayerConfig> CompoundMap::config(const QString& layerName) const {
  return at(position(layerName));
}

namespace {

// The position of a layer name's configuration in a map; -1 when absent.
int positionIn(const MapRecord& map, const QString& layerName) {
  // Works on the record passed in, unlike position, because inside an edit the map may be the
  // trial copy.
  for (int i = 0; i < map.configs.size(); ++i)
    if (sameName(map.configs[i].name, layerName)) return i;
  return -1;
}

}  // namespace

// The edit made first on the map as this program knows it: one that changes nothing takes no lock and
// writes nothing. Otherwise, under the library's write lock, it is made again on the map as the
// library holds it then (other programs may have changed it), and only what then differs is written.
bool CompoundMap::change(const std::function<bool(MapRecord&)>& edit) {
  LibraryState* library = state();
  MapRecord* map = record();
  if (!library || !map || library->readOnly) return false;
  // The trial runs on a copy, so an edit that refuses leaves the record as it was and costs no
  // lock.
  MapRecord edited = *map;
  if (!edit(edited)) return false;
  if (edited.configs == map->configs) return true;
  // A map kept in memory has nothing in the file to guard, so its scope takes no lock.
  WriteScope scope(*library, map->storage == LayerStorage::Memory ? WriteScope::Lock::Nothing : WriteScope::Lock::File);
  if (!scope.started()) return false;
  const MapRecord before = *map;
  // The record is changed in memory before the commit, so an undone write must put it back. It is
  // found by id again, as the entry may be gone by then.
  scope.onRollback([library, before] {
    auto found = library->maps.find(before.id);
    if (found != library->maps.end()) found->second = before;
  });
  if (!Catalog::readMapConfigs(*library, *map)) return false;
  // What the library holds now is the measure for the second run: the comparison below is with
  // this list, not with the one known before the lock.
  const QVector<LayerConfig> stored = map->configs;
  if (!edit(*map)) return false;
  if (map->configs == stored) {
    // The library holds the map so already: nothing written (a write of its own let go, one it joins
    // goes on), the map as the library holds it kept.
    if (library->write.depth() > 1) return scope.commit() == MapError::None;
    (void)scope.abandon(MapError::None);
    // The rollback step above puts back the list from before the reading, so the fresher one is
    // set again, on a record looked up anew.
    if (MapRecord* now = record()) now->configs = stored;
    return true;
  }
  if (!Catalog::saveMapConfigs(*library, *map)) return false;
  return scope.commit() == MapError::None;
}

bool CompoundMap::create(const QString& layerName) {
  LibraryState* library = state();
  if (!library || !library->layerByName(layerName) || position(layerName) >= 0) return false;
  // The configuration takes the name as the library's layer has it, not as the caller wrote it.
  const QString stored = library->layerByName(layerName)->name;
  return change([&](MapRecord& map) {
    if (positionIn(map, stored) >= 0) return false;  // another program gave the map the layer meanwhile
    LayerConfig config;
    config.name = stored;
    // The new layer takes position 0 and the others move down by one.
    map.configs.prepend(config);
    return true;
  });
}

bool CompoundMap::renew(const QString& layerName) {
  LibraryState* library = state();
  if (!library || !library->layerByName(layerName)) return false;
  const QString stored = library->layerByName(layerName)->name;
  // Everything but the name and style returns to its defaults, and the layer keeps its position. A
  // layer the map does not have is added at the front instead of being refused.
  return change([&](MapRecord& map) {
    LayerConfig fresh;
    fresh.name = stored;
    const int at = positionIn(map, stored);
    if (at < 0) {
      map.configs.prepend(fresh);
      return true;
    }
    fresh.style = map.configs[at].style;
    map.configs[at] = fresh;
    return true;
  });
}

bool CompoundMap::replaceAll(const QVector<LayerConfig>& configs) {
  return change([&](MapRecord& map) {
    // The stored list is not looked at, so the given one replaces it whole, with anything another
    // program has added to it.
    map.configs = configs;
    return true;
  });
}

bool CompoundMap::remove(const QString& layerName) {
  if (position(layerName) < 0) return false;
  return change([&](MapRecord& map) {
    const int index = positionIn(map, layerName);
    // If another program has already taken the layer out, the edit changes nothing and still
    // succeeds.
    if (index >= 0) map.configs.removeAt(index);
    return true;
  });
}

bool CompoundMap::move(int from, int to) {
  const int size = count();
  if (from < 0 || from >= size || to < 0 || to >= size) return false;
  if (from == to) return true;
  // The layer is remembered by name, because from may point at another layer once the list is read
  // again.
  const QString name = at(from)->name;
  return change([&](MapRecord& map) {
    const int index = positionIn(map, name);
    if (index < 0) return false;
    // The target is held within the list as it is now: moving to 4 in a list that has shrunk to 3
    // layers puts the layer at 2.
    map.configs.move(index, std::min<int>(to, int(map.configs.size()) - 1));
    return true;
  });
}

bool CompoundMap::update(const LayerConfig& config) {
  if (position(config.name) < 0) return false;
  return change([&](MapRecord& map) {
    const int index = positionIn(map, config.name);
    if (index < 0) return false;
    // The stored name outlives the replacement, so a caller's different spelling does not rename
    // the entry.
    const QString stored = map.configs[index].name;
    map.configs[index] = config;
    map.configs[index].name = stored;
    return true;
  });
}

// Like the two setters after it, this takes the configuration from memory, alters its own part and
// hands the whole to update, so the remaining fields are written as this program knows them.
bool CompoundMap::setVisible(const QString& layerName, bool visible) {
  std::optional<LayerConfig> current = config(layerName);
  if (!current) return false;
  current->visible = visible;
  return update(*current);
}

bool CompoundMap::setScaleRange(const QString& layerName, double minScale, double maxScale) {
  std::optional<LayerConfig> current = config(layerName);
  if (!current) return false;
  current->minScale = minScale;
  current->maxScale = maxScale;
  return update(*current);
}

bool CompoundMap::setStyle(const QString& layerName, const DrawingStyle& style) {
  std::optional<LayerConfig> current = config(layerName);
  if (!current) return false;
  current->style = style;
  return update(*current);
}

bool CompoundMap::addImageLayer(const QString& layerName, const QString& imagePath) {
  if (layerName.trimmed().isEmpty() || position(layerName) >= 0 || !isOpen()) return false;
  registerGdalDrivers();
  GdalErrorScope quiet;
  // Opened only to prove that GDAL can read it as a raster with at least one band and to get its
  // placement; the map keeps the path, not the dataset.
  GdalDatasetPtr raster(GDALDataset::Open(imagePath.toUtf8().constData(), GDAL_OF_RASTER | GDAL_OF_READONLY));
  if (!raster || raster->GetRasterCount() < 1) return false;
  LayerConfig config;
  config.name = layerName;
  config.image = true;
  config.imagePath = imagePath;
  // sourcePath stays with the original image, while georeference may later point imagePath at a
  // warped copy.
  config.sourcePath = imagePath;
  double transform[6];
  // An image without a placement of its own keeps the default transform of LayerConfig.
  if (raster->GetGeoTransform(transform) == CE_None)
    for (int i = 0; i < 6; ++i) config.geoTransform[size_t(i)] = transform[i];
  return change([&](MapRecord& map) {
    map.configs.prepend(config);
    return true;
  });
}

bool CompoundMap::georeference(const QString& layerName, const std::array<MapPoint, 3>& pixels,
                               const std::array<MapPoint, 3>& mapPoints) {
  return georeference(layerName, pixels, mapPoints, ImageProjection::plane());
}

bool CompoundMap::georeference(const QString& layerName, const std::array<MapPoint, 3>& pixels,
                               const std::array<MapPoint, 3>& mapPoints, const ImageProjection& projection) {
  const std::optional<LayerConfig> current = config(layerName);
  if (!current || !current->image || !projection.isValid()) return false;
  std::array<MapPoint, 3> planePoints;
  // The transform is worked out in the projection's plane, so each map point is taken there first;
  // one that cannot be ends the call with nothing changed.
  for (size_t k = 0; k < 3; ++k) {
    const std::optional<MapPoint> point = projection.toPlane(mapPoints[k]);
    if (!point) return false;
    planePoints[k] = *point;
  }
  // Three pairs of points give six equations for the six numbers of the transform. Pixels lying on
  // one line do not determine it.
  const std::optional<GeoTransform> pixelToPlane = affineThrough(pixels, planePoints);
  if (!pixelToPlane) return false;
  LayerConfig placed = *current;
  placed.projection = projection;
  if (projection.isPlane()) {
    // In a plane projection the transform alone places the image, so the original is drawn and no
    // copy is made.
    placed.imagePath = current->sourcePath;
    placed.geoTransform = *pixelToPlane;
  } else {
    // The warp starts from sourcePath, so placing an image again never resamples an earlier copy.
    // The copy gets a new name, leaving the one in use intact if a later step fails.
    placed.imagePath = newWarpedImagePath(layerName);
    const std::optional<GeoTransform> warped =
        warpToGeographic(current->sourcePath, *pixelToPlane, projection, placed.imagePath);
    if (!warped) return false;
    placed.geoTransform = *warped;
  }
  if (!update(placed)) {
    // The new copy has no configuration pointing at it and is deleted. The test spares the
    // original, which is what imagePath names in the plane case.
    if (placed.imagePath != current->sourcePath) QFile::remove(placed.imagePath);
    return false;
  }
  // The earlier warped copy is no longer drawn.
  if (current->imagePath != current->sourcePath && current->imagePath != placed.imagePath)
    QFile::remove(current->imagePath);
  return true;
}

QString CompoundMap::newWarpedImagePath(const QString& layerName) const {
  const LibraryState* library = state();
  // A library without a path uses the temporary folder and the base name "map". Otherwise
  // "town.map" gets a folder "town_images" beside it.
  const QFileInfo file(library && !library->path.isEmpty() ? library->path : QDir::temp().filePath("map"));
  QDir folder(file.absolutePath());
  const QString images = file.completeBaseName() + QStringLiteral("_images");
  folder.mkpath(images);
  // Named by a digest of the layer's name (any text) and a fresh id, so an earlier copy stays
  // untouched until the new one is in place.
  const QString digest =
      QString::fromLatin1(QCryptographicHash::hash(layerName.toUtf8(), QCryptographicHash::Md5).toHex().left(12));
  return folder.filePath(images + QLatin1Char('/') + digest + QLatin1Char('_') +
                         QUuid::createUuid().toString(QUuid::Id128).left(8) + QStringLiteral(".png"));
}

bool CompoundMap::commit() {
  // Each edit has already gone through its own write scope in change, so nothing is left to write;
  // the result only tells whether the map is still there.
  return isOpen();
}

}  // namespace mapengine

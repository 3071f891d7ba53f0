#include "mapengine/CompoundMap.h"

#include "mapengine/LibraryAccess.h"
#include "mapengine/LibraryCatalog.h"
#include "mapengine/MapLibrary.h"
#include "mapengine/WriteScope.h"

#include <cmath>

namespace mapengine {

LibraryState* CompoundMap::state() const {
  return LibraryAccess::state(mHandle);
}

MapRecord* CompoundMap::record() const {
  LibraryState* library = state();
  if (!library) return nullptr;
  auto found = library->maps.find(mMapId);
  return found == library->maps.end() ? nullptr : &found->second;
}

bool CompoundMap::attach(int libraryHandle) {
  close();
  mHandle = MapLibrary::fromHandle(libraryHandle) ? libraryHandle : 0;
  return mHandle != 0;
}

bool CompoundMap::open(const QString& name) {
  LibraryState* library = state();
  MapRecord* map = library ? library->mapByName(name) : nullptr;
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

bool CompoundMap::change(const std::function<bool(MapRecord&)>& edit) {
  LibraryState* library = state();
  MapRecord* map = record();
  if (!library || !map || library->readOnly) return false;
  const MapRecord before = *map;
  if (!edit(*map)) return false;
  WriteScope scope(*library);
  scope.onRollback([library, before] {
    auto found = library->maps.find(before.id);
    if (found != library->maps.end()) found->second = before;
  });
  if (!Catalog::saveMapConfigs(*library, *map)) return false;
  return scope.commit() == MapError::None;
}

bool CompoundMap::create(const QString& layerName) {
  LibraryState* library = state();
  if (!library || !library->layerByName(layerName) || position(layerName) >= 0) return false;
  const QString stored = library->layerByName(layerName)->name;
  return change([&](MapRecord& map) {
    LayerConfig config;
    config.name = stored;
    map.configs.prepend(config);
    return true;
  });
}

bool CompoundMap::remove(const QString& layerName) {
  const int index = position(layerName);
  if (index < 0) return false;
  return change([&](MapRecord& map) {
    map.configs.removeAt(index);
    return true;
  });
}

bool CompoundMap::move(int from, int to) {
  const int size = count();
  if (from < 0 || from >= size || to < 0 || to >= size) return false;
  if (from == to) return true;
  return change([&](MapRecord& map) {
    map.configs.move(from, to);
    return true;
  });
}

bool CompoundMap::update(const LayerConfig& config) {
  const int index = position(config.name);
  if (index < 0) return false;
  return change([&](MapRecord& map) {
    const QString stored = map.configs[index].name;
    map.configs[index] = config;
    map.configs[index].name = stored;
    return true;
  });
}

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
  GdalDatasetPtr raster(GDALDataset::Open(imagePath.toUtf8().constData(), GDAL_OF_RASTER | GDAL_OF_READONLY));
  if (!raster || raster->GetRasterCount() < 1) return false;
  LayerConfig config;
  config.name = layerName;
  config.image = true;
  config.imagePath = imagePath;
  double transform[6];
  if (raster->GetGeoTransform(transform) == CE_None)
    for (int i = 0; i < 6; ++i) config.geoTransform[size_t(i)] = transform[i];
  return change([&](MapRecord& map) {
    map.configs.prepend(config);
    return true;
  });
}

bool CompoundMap::georeference(const QString& layerName, const std::array<MapPoint, 3>& pixels,
                               const std::array<MapPoint, 3>& mapPoints) {
  std::optional<LayerConfig> current = config(layerName);
  if (!current || !current->image) return false;
  // Solve x = a + b·c + d·r and y = e + f·c + g·r through the three control points.
  const double c1 = pixels[1].x - pixels[0].x, r1 = pixels[1].y - pixels[0].y;
  const double c2 = pixels[2].x - pixels[0].x, r2 = pixels[2].y - pixels[0].y;
  const double det = c1 * r2 - c2 * r1;
  if (!std::isfinite(det) || std::abs(det) < 1e-12) return false;
  auto solve = [&](double v0, double v1, double v2, double* base, double* perColumn, double* perRow) {
    const double d1 = v1 - v0, d2 = v2 - v0;
    *perColumn = (d1 * r2 - d2 * r1) / det;
    *perRow = (c1 * d2 - c2 * d1) / det;
    *base = v0 - *perColumn * pixels[0].x - *perRow * pixels[0].y;
  };
  auto& t = current->geoTransform;
  solve(mapPoints[0].x, mapPoints[1].x, mapPoints[2].x, &t[0], &t[1], &t[2]);
  solve(mapPoints[0].y, mapPoints[1].y, mapPoints[2].y, &t[3], &t[4], &t[5]);
  return update(*current);
}

bool CompoundMap::commit() {
  return isOpen();
}

}  // namespace mapengine

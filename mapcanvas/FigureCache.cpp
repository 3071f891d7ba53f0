/*
 * Builds the layers a compound map draws, keeping each vector layer's figures between calls so
 * that a repeat call can reuse them. Requests first pass through entryOf, which brings the layer's
 * entry to its present change count; a set still missing is then made from the one in map
 * coordinates or read from the library. Sets are replaced, not altered, so a scene already handed
 * out keeps the figures it was given. Images take a separate path, cached by file path and placed
 * by an affine transform.
 */
#include "mapcanvas/FigureCache.h"

#include "mapcanvas/DisplayProjection.h"
#include "mapengine/MapLibrary.h"
#include "mapengine/RasterImage.h"

#include <limits>

namespace mapcanvas {

using mapengine::MapPoint;

namespace {

// A quarter of the largest double on each side keeps the width finite, at half that maximum; from
// -max to max it would overflow to infinity.
mapengine::MapRect everything() {
  constexpr double big = std::numeric_limits<double>::max() / 4;
  return {-big, -big, big, big, false};
}

}  // namespace

FigureCache::Entry& FigureCache::entryOf(const mapengine::MapLayer& layer, const DisplayProjection* projection) {
  Entry& entry = mEntries[layer.id()];
  const quint64 count = layer.changeCount();
  if (entry.changes == count) return entry;
  // Changes are asked for only when there is a set to update. Without a list of them the whole
  // entry is emptied, and the callers rebuild what they need.
  const std::optional<std::vector<qint64>> changed =
      entry.mapFigures || entry.figures ? layer.changedSince(entry.changes) : std::nullopt;
  if (!changed) {
    entry = Entry{count, {}, {}, {}};
    return entry;
  }
  // Only the figures of the entities added or removed since are read, and carried into the sets.
  const std::map<qint64, mapengine::Figure> now = layer.figuresOf(*changed);
  static const DisplayProjection asStored;
  // Compared before mapFigures is replaced below; afterwards the pointers would differ and a set
  // serving both roles would no longer be recognised.
  const bool shared = entry.figures == entry.mapFigures;
  if (entry.mapFigures)
    entry.mapFigures = std::make_shared<const LayerFigures>(*entry.mapFigures, *changed,
                                                            LayerFigures(now, layer.projType(), asStored));
  // A separate projected set is updated only when its key matches the projection given. Called
  // without one, as from storedFigures, it is dropped and made again on demand.
  if (shared)
    entry.figures = entry.mapFigures;
  else if (entry.figures && projection && entry.projection == projection->key())
    entry.figures = std::make_shared<const LayerFigures>(*entry.figures, *changed,
                                                         LayerFigures(now, layer.projType(), *projection));
  else
    entry.figures.reset();
  entry.changes = count;
  return entry;
}

std::vector<std::pair<qint64, quint64>> FigureCache::layerCounts(const mapengine::CompoundMap& map) {
  std::vector<std::pair<qint64, quint64>> layers;
  mapengine::MapLibrary* library = mapengine::MapLibrary::fromHandle(map.libraryHandle());
  if (!library || !map.isOpen()) return layers;
  for (int position = map.count() - 1; position >= 0; --position) {
    const std::optional<mapengine::LayerConfig> config = map.at(position);
    if (!config || config->image) continue;
    const mapengine::MapLayer layer = library->layer(config->name);
    layers.emplace_back(layer.id(), layer.changeCount());
  }
  return layers;
}

// One pass over the layer's figures straight into the set; a read that fails part way is dropped and
// the figures are asked for as a whole.
std::shared_ptr<const LayerFigures> FigureCache::read(mapengine::MapLayer layer, const DisplayProjection& projection) {
  // Capturing layer by reference works because the LayerFigures constructor runs the reader to its
  // end before returning.
  const auto reader = [&layer](const LayerFigures::FigureVisitor& visit) { return layer.forEachFlatFigure(visit); };
  const auto expected = size_t(layer.allEntityCount());
  auto figures = projection.isPlane()
                     ? std::make_shared<const LayerFigures>(reader, expected)
                     : std::make_shared<const LayerFigures>(reader, layer.projType(), projection, expected);
  if (!figures->ok())
    figures = std::make_shared<const LayerFigures>(layer.figuresIn(everything()), layer.projType(), projection);
  return figures;
}

std::shared_ptr<const LayerFigures> FigureCache::storedFigures(const mapengine::MapLayer& layer) {
  if (!layer.isValid()) return {};
  Entry& entry = entryOf(layer);
  static const DisplayProjection asStored;
  if (!entry.mapFigures) entry.mapFigures = read(layer, asStored);
  return entry.mapFigures;
}

// A layer read for the first time in a projection goes straight into it; the set in map
// coordinates is kept only when it was asked for (and then serves the next projection).
std::shared_ptr<const LayerFigures> FigureCache::figures(const mapengine::MapLayer& layer,
                                                         const DisplayProjection& projection) {
  if (!layer.isValid()) return {};
  Entry& entry = entryOf(layer, &projection);
  // An entry holds one projection at a time, so alternating between two rebuilds the set at each
  // switch.
  if (entry.figures && entry.projection == projection.key()) return entry.figures;
  entry.projection = projection.key();
  // The layer's key already exists, so the nested lookup inserts nothing and the entry reference
  // stays valid. Both members then share one set.
  if (projection.isPlane())
    entry.figures = storedFigures(layer);
  else if (entry.mapFigures)
    entry.figures = std::make_shared<const LayerFigures>(*entry.mapFigures, layer.projType(), projection);
  else
    entry.figures = read(layer, projection);
  return entry.figures;
}

SceneLayer FigureCache::imageLayer(const mapengine::LayerConfig& config, const DisplayProjection& projection) {
  SceneLayer scene;
  scene.config = config;
  auto found = mImages.find(config.imagePath);
  // A null image is stored too, so a path is read once, whatever the outcome.
  if (found == mImages.end()) found = mImages.insert(config.imagePath, mapengine::readRasterImage(config.imagePath));
  scene.image = *found;
  if (scene.image.isNull()) return scene;
  // The affine map of three pixel corners, carried through the projection.
  const auto& t = config.geoTransform;
  // With t = {10, 0.5, 0, 50, 0, -0.5}, corner(1, 0) is (10.5, 50) and corner(0, 1) is (10, 49.5)
  // before projecting.
  const auto corner = [&](double c, double r) {
    MapPoint p{t[0] + c * t[1] + r * t[2], t[3] + c * t[4] + r * t[5]};
    projection.forward(p, mapengine::ProjType::Geographic);
    return p;
  };
  // The differences between neighbouring corners are the steps per column and per row. If the
  // projection left the example's points alone, pixel (2, 4) would land on (11, 48).
  const MapPoint o = corner(0, 0), cx = corner(1, 0), ry = corner(0, 1);
  scene.imageToDisplay = QTransform(cx.x - o.x, cx.y - o.y, ry.x - o.x, ry.y - o.y, o.x, o.y);
  return scene;
}

std::vector<SceneLayer> FigureCache::scene(const mapengine::CompoundMap& map, const DisplayProjection& projection) {
  std::vector<SceneLayer> layers;
  mapengine::MapLibrary* library = mapengine::MapLibrary::fromHandle(map.libraryHandle());
  if (!library || !map.isOpen()) return layers;
  for (int position = map.count() - 1; position >= 0; --position) {
    const std::optional<mapengine::LayerConfig> config = map.at(position);
    if (!config) continue;
    if (config->image) {
      layers.push_back(imageLayer(*config, projection));
      continue;
    }
    std::shared_ptr<const LayerFigures> found = figures(library->layer(config->name), projection);
    // figures() gives null for an invalid layer, which is how such layers drop out of the scene.
    if (found) layers.push_back({*config, found, {}, {}});
  }
  return layers;
}

}  // namespace mapcanvas

#pragma once
// Per-layer caches of figures in display coordinates: a layer's figures are read from the library
// once and projected once per projection (as they are read when no set in map coordinates was
// asked for before). When the layer's change count moves, only the figures of the entities added or
// removed since are read (and projected) where the layer can list them, else the layer is read again.

#include "mapcanvas/RenderScene.h"
#include "mapengine/CompoundMap.h"
#include "mapengine/MapLayer.h"

#include <QHash>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace mapcanvas {

class DisplayProjection;

class FigureCache {
 public:
  /// The layers of an open compound map from the bottom of its drawing order to the top, with
  /// their figures (layers the library no longer has are left out).
  std::vector<SceneLayer> scene(const mapengine::CompoundMap& map, const DisplayProjection& projection);
  /// The figures of one layer in map coordinates, as stored.
  std::shared_ptr<const LayerFigures> storedFigures(const mapengine::MapLayer& layer);
  /// The figures of one layer in the projection.
  std::shared_ptr<const LayerFigures> figures(const mapengine::MapLayer& layer, const DisplayProjection& projection);
  void clear() { mEntries.clear(); }
  /// The layers (id, count of changes) a scene of the map draws now: a scene made when these were
  /// the same holds what the layers hold (no entity added or removed since, no layer made or dropped).
  static std::vector<std::pair<qint64, quint64>> layerCounts(const mapengine::CompoundMap& map);

 private:
  struct Entry {
    quint64 changes = 0;
    std::shared_ptr<const LayerFigures> mapFigures;  // in map coordinates, as read (when asked for)
    QString projection;
    std::shared_ptr<const LayerFigures> figures;  // in the projection
  };
  /// The layer's entry, brought up to its change count (the set in the projection too, when given).
  Entry& entryOf(const mapengine::MapLayer& layer, const DisplayProjection* projection = nullptr);
  /// layer is a copy of the handle: the figure reads catch up with other programs' commits first.
  static std::shared_ptr<const LayerFigures> read(mapengine::MapLayer layer, const DisplayProjection& projection);
  SceneLayer imageLayer(const mapengine::LayerConfig& config, const DisplayProjection& projection);
  QHash<qint64, Entry> mEntries;   // by layer id
  QHash<QString, QImage> mImages;  // by file path
};

}  // namespace mapcanvas

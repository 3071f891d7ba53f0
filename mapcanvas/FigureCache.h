#pragma once
// Per-layer caches of figures in display coordinates: a layer's figures are read from the library
// once and projected once per projection (as they are read when no set in map coordinates was
// asked for before); they are read again only when the layer's change count moves.

#include "mapcanvas/RenderScene.h"
#include "mapengine/CompoundMap.h"
#include "mapengine/MapLayer.h"

#include <QHash>
#include <QString>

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

 private:
  struct Entry {
    quint64 changes = 0;
    std::shared_ptr<const LayerFigures> mapFigures;  // in map coordinates, as read (when asked for)
    QString projection;
    std::shared_ptr<const LayerFigures> figures;  // in the projection
  };
  Entry& entryOf(const mapengine::MapLayer& layer);
  static std::shared_ptr<const LayerFigures> read(const mapengine::MapLayer& layer,
                                                  const DisplayProjection& projection);
  SceneLayer imageLayer(const mapengine::LayerConfig& config, const DisplayProjection& projection);
  QHash<qint64, Entry> mEntries;   // by layer id
  QHash<QString, QImage> mImages;  // by file path
};

}  // namespace mapcanvas

#pragma once
// The rows of a map library's catalogue as the engine holds them in memory (LibraryState.h): layers,
// entities of the entity index and compound maps. For the engine's own classes.

#include "mapengine/LayerConfig.h"
#include "mapengine/MapTypes.h"

#include <QMap>
#include <QString>
#include <QVector>
#include <deque>
#include <set>
#include <utility>

class OGRLayer;

namespace mapengine {

struct TableBinding {
  QString table;
  QString keyField;
};

struct LayerRecord {
  qint64 id = 0;
  QString name;
  LayerStorage storage = LayerStorage::Persistent;
  EntityType kind = EntityType::Area;
  ProjType projType = ProjType::Geographic;
  double mapScale = 0;
  qint64 templateId = 0;
  QString title;
  bool legendHidden = false;
  QMap<QString, TableBinding> bindings;  // template name ("" for the layer's own table) → table
  OGRLayer* ogr = nullptr;               // owned by its dataset
  std::set<qint64> entities;             // every entity of the layer: simple, compound and members
  // Rises with every entity added or removed (drawing caches); its values are the library's own
  // (ChangeTracking), so that a layer read anew never shows a count it had before.
  quint64 changes = 0;
  std::deque<std::pair<quint64, qint64>> changed;  // the latest entities added or removed: (changes then, OID)
  quint64 changedFrom = 0;                         // the count from which `changed` lists every entity added or removed
};

struct EntityRecord {
  qint64 layerId = 0;
  EntityType type = EntityType::None;
  bool compound = false;
  qint64 parent = 0;        // the compound entity this one is a member of; 0 when none
  QVector<qint64> members;  // of a compound entity, in order
  int ordinal = 0;          // a member's place among its compound entity's members
};

struct MapRecord {
  qint64 id = 0;
  QString name;
  QVector<LayerConfig> configs;                     // position 0 first (drawn on top)
  LayerStorage storage = LayerStorage::Persistent;  // a memory map has a negative id and no rows
};

}  // namespace mapengine

#pragma once
// Inner state of an open map library, shared by the engine's own classes (not for callers).
//
// The file is a GeoPackage: one feature table per persistent layer (named like the layer, FID column
// "OID", fields TEXT and TMPLT, R-tree on the geometry) and the catalogue tables mapengine_library
// (format and sequences), mapengine_layers, mapengine_entities (OID → layer, compound → members),
// mapengine_templates, mapengine_maps and mapengine_map_layers. Memory layers live in an OGR memory
// dataset and in this state only. The entity index is held here in full and written through.

#include "mapengine/GdalHandles.h"
#include "mapengine/LayerConfig.h"
#include "mapengine/MapTemplate.h"
#include "mapengine/MapTypes.h"

#include <QHash>
#include <QMap>
#include <QString>
#include <QVector>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

struct sqlite3;

namespace db {
class Connection;
}

namespace mapengine {

class UnitOfWork;
class StoredFigures;
class ServerMirror;
enum class FaultPoint;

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
  quint64 changes = 0;                   // grows with every entity added or removed (drawing caches)
};

struct EntityRecord {
  qint64 layerId = 0;
  EntityType type = EntityType::None;
  bool compound = false;
  qint64 parent = 0;        // the compound entity this one is a member of; 0 when none
  QVector<qint64> members;  // of a compound entity, in order
};

struct MapRecord {
  qint64 id = 0;
  QString name;
  QVector<LayerConfig> configs;                     // position 0 first (drawn on top)
  QVector<qint64> rowIds;                           // FIDs of the stored configuration rows
  LayerStorage storage = LayerStorage::Persistent;  // a memory map has a negative id and no rows
};

struct LibraryState {
  LibraryState();
  ~LibraryState();
  LibraryState(const LibraryState&) = delete;
  LibraryState& operator=(const LibraryState&) = delete;

  QString path;  // a file library's path; "odbc:<schema>" for a library on the server
  bool readOnly = false;
  db::Connection* server = nullptr;  // a library on the server: the connection it is read and written through
  QString schema;                    // and its schema
  int handle = 0;
  GdalDatasetPtr file;
  GdalDatasetPtr memory;

  std::map<qint64, LayerRecord> layers;  // by id; the library's layer order
  QHash<qint64, EntityRecord> entities;
  std::map<qint64, MapTemplate> templates;
  std::map<qint64, MapRecord> maps;
  qint64 nextOid = 1;
  qint64 nextLayerId = 1;
  qint64 storedNextOid = 0;  // the sequence values last written to the file
  qint64 storedNextLayerId = 0;

  // Write scopes (WriteScope): nesting depth, failure of an inner scope, undo steps for memory state.
  int scopeDepth = 0;
  bool scopeFailed = false;
  bool committing = false;  // the outermost scope's own commit is under way
  std::vector<std::function<void()>> undo;
  std::vector<std::function<void()>> afterCommit;
  bool structureChanged = false;
  bool reloadPending = false;        // the file could not be reopened after a rollback; tried again on next use
  std::function<void()> reloadFile;  // set by MapLibrary: reopens the file after a structural rollback
  QString lastError;
  UnitOfWork* activeUnit = nullptr;           // the outermost unit of work open on the library
  std::function<bool(FaultPoint)> faultHook;  // asked by the units of this library (tests arm it)
  qint64 dataVersion = -1;                    // the file's data version when this program last read its catalogue
  int busyTimeoutMs = 0;                      // how long a write waits for another program's lock on the file

  LayerRecord* layerByName(const QString& name);
  LayerRecord* layerById(qint64 id);
  const EntityRecord* entity(qint64 oid) const;
  MapRecord* mapByName(const QString& name);
  /// The SQLite connection of the file; nullptr without a file.
  sqlite3* sqlite() const;
  /// A catalogue table of the file (nullptr when missing).
  OGRLayer* catalogTable(const char* name) const;
  /// The entity that stands for oid in listings: its compound entity when it is a member.
  qint64 topLevel(qint64 oid) const;
  /// The direct reader of the file's figures (of a server library: of its copy on this machine, in
  /// step with what the program last noted of the server); nullptr inside a write (on the server: in
  /// any transaction of the connection), without a file or when the copy cannot be used.
  StoredFigures* storedFigures() const;
  /// Lets go of the direct reader's statements (before the file is closed or replaced).
  void dropStoredFigures();

  QString mirrorFolder;  // a server library: the folder of its copy on this machine ("" for none)

 private:
  /// The copy of a server library's figures, brought up to what the program noted; nullptr when unusable.
  sqlite3* mirrored() const;
  mutable std::unique_ptr<ServerMirror> mirror;
  mutable bool mirrorUnusable = false;  // the copy could not be opened or made
  mutable qint64 mirrorFailedAt = -2;   // the noted counter a catch-up failed at (tried again when it moves)
  // Declared last: its statements are finalized before the file closes.
  mutable std::unique_ptr<StoredFigures> stored;
};

/// Layer and map names compare without regard to case, as the file's table names do.
bool sameName(const QString& a, const QString& b);

}  // namespace mapengine

#pragma once
// Inner state of an open map library, shared by the engine's own classes (not for callers).
//
// The file is a GeoPackage: one feature table per persistent layer (named like the layer, FID column
// "OID", fields TEXT and TMPLT, R-tree on the geometry) and the catalogue tables mapengine_library
// (format and sequences), mapengine_layers, mapengine_entities (OID → layer, compound → members),
// mapengine_templates, mapengine_maps and mapengine_map_layers. Memory layers live in an OGR memory
// dataset and in this state only. The entity index is held here in full and written through.

#include "mapengine/ChangeList.h"
#include "mapengine/GdalHandles.h"
#include "mapengine/LibraryRecords.h"
#include "mapengine/MapTemplate.h"
#include "mapengine/MapTypes.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMap>
#include <QString>
#include <QVector>
#include <deque>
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
class LibraryStore;
enum class FaultPoint;

struct LibraryState {
  LibraryState();
  ~LibraryState();
  LibraryState(const LibraryState&) = delete;
  LibraryState& operator=(const LibraryState&) = delete;

  QString path;  // a file library's path; "odbc:<schema>" for a library on the server
  bool readOnly = false;
  db::Connection* server = nullptr;     // a library on the server: the connection it is read and written through
  QString schema;                       // and its schema
  std::unique_ptr<LibraryStore> store;  // what holds the library (LibraryStore.h); set when it opens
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
  QString scopeFailure;     // why the open write fails (the first reason noted); its outermost scope gives it back
  bool committing = false;  // the outermost scope's own commit is under way
  std::vector<std::function<void()>> undo;
  std::vector<std::function<void()>> afterCommit;
  bool structureChanged = false;
  bool reloadPending = false;        // the file could not be reopened after a rollback; tried again on next use
  std::function<void()> reloadFile;  // set by MapLibrary: reopens the file after a structural rollback
  std::function<MapOutcome(LibraryState&)> loadAgain;  // set by MapLibrary: reads the library anew into a fresh state
  UnitOfWork* activeUnit = nullptr;                    // the outermost unit of work open on the library
  std::function<bool(FaultPoint)> faultHook;           // asked by the units of this library (tests arm it)
  qint64 dataVersion = -1;       // a file's data version when this program last looked at its catalogue
  qint64 seenCount = -1;         // the library's change counter its catalogue in memory reflects (-1: unknown)
  bool changeListReady = false;  // the file keeps its list of changes (FileChanges.h)
  quint64 changeTick = 0;        // the last count of changes given to a layer
  int catchUpIntervalMs = 0;     // a library on the server: how long reads go on from what was last seen
  QElapsedTimer lastLook;        // when this program last looked for other programs' commits
  int busyTimeoutMs = 0;         // how long a write waits for another program's lock on the file
  qint64 keptStamps = ChangeCounter::kKeptStamps;  // the writes whose changes the store's lists keep at least

  /// Inside a write: the write fails, for why (kept when it is the first reason noted).
  void failWrite(const QString& why);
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
  /// Notes an entity added to or removed from a layer: the layer's count of changes rises and the
  /// OID joins its list of latest changes (the oldest going beyond a bound).
  void noteEntityChange(LayerRecord& layer, qint64 oid);
  /// Gives a layer read anew (or made) a count of changes of its own, with an empty list of changes.
  void startChanges(LayerRecord& layer);
  /// The direct reader of the file's figures (of a server library: of its copy on this machine, in
  /// step with what the program last noted of the server); nullptr inside a write (on the server: in
  /// any transaction of the connection), without a file, while the copy is being built (its first
  /// call on a machine without one starts the build) or when the copy cannot be used.
  StoredFigures* storedFigures() const;
  /// Lets go of the direct reader's statements (before the file is closed or replaced).
  void dropStoredFigures();
  /// True while a read of the direct reader is under way (the state must not be replaced then).
  bool readsUnderWay() const;

  QString mirrorFolder;  // a server library: the folder of its copy on this machine ("" for none)

 private:
  // Declared last: its statements are finalized before the file closes.
  mutable std::unique_ptr<StoredFigures> stored;
};

/// Layer and map names compare without regard to case, as the file's table names do.
bool sameName(const QString& a, const QString& b);

}  // namespace mapengine

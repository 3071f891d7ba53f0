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

/// The write scopes open on a library (WriteScope.h): how deep they nest, whether the write failed
/// and why, the undo steps of memory state, the steps run after the commit, and whether the write
/// made or dropped a table. Only the outermost scope starts a write afresh and ends it.
class WriteState {
 public:
  using Step = std::function<void()>;
  /// What a rollback of the outermost scope leaves to do: the undo steps (run last first), and
  /// whether the file's catalogue must be read anew.
  struct Rollback {
    std::vector<Step> undo;
    bool structureChanged = false;
  };

  bool open() const { return mDepth > 0; }
  int depth() const { return mDepth; }
  /// A scope begins; true for the outermost one, whose write starts with no failure and no steps.
  bool enter();
  /// A scope ends (scopes end in the reverse order of their beginning).
  void leave(bool outermost);
  bool failed() const { return mFailed; }
  /// Why the open write fails (the first reason noted); empty when none was given.
  const QString& failure() const { return mFailure; }
  /// Inside a write: the write fails, for why (kept when it is the first reason; "" gives none).
  void fail(const QString& why = {});
  void onRollback(Step undo);
  void onCommit(Step step);
  void markStructureChanged();
  /// True while the outermost scope writes the session's memory state alone (no transaction of the
  /// store, no lock): a scope of the store may not open inside it.
  bool memoryOnly() const { return mMemoryOnly; }
  void setMemoryOnly(bool on) { mMemoryOnly = on; }
  /// True while the outermost scope's own commit is under way.
  bool committing() const { return mCommitting; }
  void setCommitting(bool on);
  /// The outermost scope committed: its undo steps go, the steps to run after the commit come back.
  std::vector<Step> committed();
  /// The outermost scope rolled back: its steps after the commit go, what the rollback must undo
  /// comes back.
  Rollback rolledBack();

 private:
  int mDepth = 0;
  bool mFailed = false;
  QString mFailure;
  bool mCommitting = false;
  bool mMemoryOnly = false;
  std::vector<Step> mUndo;
  std::vector<Step> mAfterCommit;
  bool mStructureChanged = false;
};

/// What this program saw of a library's changes: the store's change counter the catalogue in memory
/// reflects, a file's data version, whether the file keeps its list of changes, the counts of changes
/// given to layers (which only grow, so that a layer read anew never shows a count it had before),
/// and when the program last looked for other programs' commits.
class ChangeTracking {
 public:
  /// The change counter the catalogue in memory reflects (-1: unknown).
  qint64 seenCount() const { return mSeenCount; }
  /// An opening or a catch-up read the catalogue as of count (-1: unknown).
  void noteSeen(qint64 count);
  /// This program's own write committed at count under the library's lock: it saw every commit before.
  void noteCommitted(qint64 count);
  /// A file's data version when this program last looked at its catalogue (-1: none).
  qint64 dataVersion() const { return mDataVersion; }
  void noteDataVersion(qint64 version) { mDataVersion = version; }
  /// True while the file keeps its list of changes (FileChanges.h).
  bool changeListReady() const { return mChangeListReady; }
  void setChangeListReady(bool ready) { mChangeListReady = ready; }
  /// Notes an entity added to or removed from a layer: the layer's count of changes rises and the
  /// OID joins its list of latest changes (the oldest going beyond a bound).
  void noteEntityChange(LayerRecord& layer, qint64 oid);
  /// Gives a layer read anew (or made) a count of changes of its own, with an empty list of changes.
  void startChanges(LayerRecord& layer);
  /// How long reads go on from what was last seen before they look again (ms, 0: every time).
  void setLookInterval(int ms);
  /// True when reads should look for other programs' commits now: always when a look is cheap,
  /// else once the interval since the last look has passed.
  bool lookDue(bool cheap) const;
  /// A look for other programs' commits begins now.
  void looked() { mLastLook.start(); }

 private:
  quint64 nextTick();
  qint64 mSeenCount = -1;
  qint64 mDataVersion = -1;
  bool mChangeListReady = false;
  quint64 mChangeTick = 0;  // the last count of changes given to a layer
  int mLookIntervalMs = 0;
  QElapsedTimer mLastLook;
};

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

  std::map<qint64, LayerRecord> layers;  // by id (the library's order: LayerStore::inOrder)
  QHash<qint64, EntityRecord> entities;
  std::map<qint64, MapTemplate> templates;
  std::map<qint64, MapRecord> maps;
  qint64 nextOid = 1;
  qint64 nextLayerId = 1;
  qint64 storedNextOid = 0;  // the sequence values last written to the file
  qint64 storedNextLayerId = 0;
  qint64 memoryLayersMade = 0;  // this session's memory layers so far (their ids: LayerStore.h)

  WriteState write;                  // the write scopes open on the library
  bool reloadPending = false;        // the file could not be reopened after a rollback; tried again on next use
  std::function<void()> reloadFile;  // set by MapLibrary: reopens the file after a structural rollback
  std::function<MapOutcome(LibraryState&)> loadAgain;  // set by MapLibrary: reads the library anew into a fresh state
  UnitOfWork* activeUnit = nullptr;                    // the outermost unit of work open on the library
  std::function<bool(FaultPoint)> faultHook;           // asked by the units of this library (tests arm it)
  ChangeTracking tracking;                             // what this program saw of the library's changes
  int busyTimeoutMs = 0;                               // how long a write waits for another program's lock on the file
  qint64 keptStamps = ChangeCounter::kKeptStamps;      // the writes whose changes the store's lists keep at least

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
  /// Outside every write: brings the file the direct reader of figures reads up to what the program
  /// last noted of the store (LibraryStore::bringUpFigures) and the reader onto it.
  void bringUpFigures();
  /// The direct reader of the file's figures as it stands (of a server library: of its copy on this
  /// machine, when the copy is in step with what the program last noted of the server); nullptr
  /// inside a write (on the server: in any transaction of the connection), without a file, before
  /// bringUpFigures() made it, while the copy is being built or behind, or when it cannot be used.
  /// Reads nothing of the store.
  StoredFigures* storedFigures() const;
  /// Lets go of the direct reader's statements (before the file is closed or replaced).
  void dropStoredFigures();
  /// True while a read of the direct reader is under way (the state must not be replaced then).
  bool readsUnderWay() const;

  QString mirrorFolder;  // a server library: the folder of its copy on this machine ("" for none)

 private:
  // Declared last: its statements are finalized before the file closes.
  std::unique_ptr<StoredFigures> stored;
};

/// Layer and map names compare without regard to case, as the file's table names do.
bool sameName(const QString& a, const QString& b);

}  // namespace mapengine

#pragma once
// One write of the engine: a transaction on the library file that rolls back unless committed, with
// undo steps for the engine's memory state (entity index, memory layers) run on rollback. Scopes
// nest: inner ones join the outermost, and a failed inner scope makes the outermost roll back.
//
// The outermost scope takes the file's write lock when it begins (waiting for another program's
// write, the busy pointer shown) and brings the catalogue in memory up to date with what other
// programs committed (SharedFile.h). When they changed the layers themselves it does not start: the
// file is opened again at the next use of the library, and the write may then be tried again.
//
// A write of the session's memory state alone (memory layers, their settings) asks for no lock: as the
// outermost scope it begins nothing in the store, waits for nobody and writes nothing there, not even
// the change counter, so that other programs see nothing of it. A scope of the store never opens
// inside it.
//
// While the outermost scope is open the file commits nothing but the scope's own commit: when SQLite
// ends the transaction by itself after a failed write (a full disk), the statements that follow are
// refused instead of each committing alone, and the scope fails and keeps none of its work.

#include "common/core/db/HeldLocks.h"
#include "mapengine/LibraryState.h"
#include "mapengine/MapTypes.h"

#include <functional>

namespace mapengine {

class WriteScope {
 public:
  /// What the outermost scope locks when it begins: the library file, the file and the attribute
  /// database attached to it (the unit of work's writes), or nothing (a write of memory state alone).
  enum class Lock { File, FileAndAttributes, Nothing };

  explicit WriteScope(LibraryState& state, Lock lock = Lock::File);
  ~WriteScope();
  WriteScope(const WriteScope&) = delete;
  WriteScope& operator=(const WriteScope&) = delete;

  /// False when the file transaction could not start (the scope then rolls back at its end).
  bool started() const { return mStarted; }
  /// Why the scope did not start, or why the write failed so far; empty when no reason was given.
  QString failure() const { return mState.write.failure(); }
  /// True when it did not start because other programs changed the file's layers: once the file is
  /// opened again (MapLibrary::reloadIfPending) the write may be tried again.
  bool layersChanged() const { return mLayersChanged; }
  /// Registers a step that undoes a change of memory state if the write is rolled back.
  void onRollback(std::function<void()> undo);
  /// Registers a step run only after the outermost scope committed (releases that cannot be undone).
  void onCommit(std::function<void()> step);
  /// Notes that the write created or dropped a table of the file: a rollback then reloads the file's
  /// catalogue, since GDAL's layer objects no longer match the file.
  void markStructureChanged();
  /// Ends the scope successfully. The outermost scope commits the file; StorageFailed with why (and
  /// everything undone) when that fails or an inner scope failed.
  MapOutcome commit();
  /// Ends the scope unsuccessfully (the outermost one rolls back, an inner one makes it roll back):
  /// flag, with why the write failed as the store or the driver said it.
  MapOutcome abandon(MapError flag);

 private:
  bool begin(Lock lock);
  bool takeLock();
  bool catchUp();
  bool prepareChanges();
  bool transactionOpen();
  /// Undoes the write; why it failed.
  QString rollback();
  /// Why the write failed: the driver's last message, else the first reason noted.
  QString reason() const;
  GdalErrorScope mQuiet;
  LibraryState& mState;
  bool mOutermost = false;
  bool mStarted = false;
  bool mLayersChanged = false;
  bool mStoreBegun = false;  // the outermost scope began the store's transaction
  QString mAttributeTable;   // the attribute database's table whose lock the write takes
  bool mDone = false;
  db::HeldLock mHeld;  // counted while the outermost scope holds the library's write lock
};

}  // namespace mapengine

#pragma once
// One write of the engine: a transaction on the library file that rolls back unless committed, with
// undo steps for the engine's memory state (entity index, memory layers) run on rollback. Scopes
// nest: inner ones join the outermost, and a failed inner scope makes the outermost roll back.

#include "mapengine/LibraryState.h"
#include "mapengine/MapTypes.h"

#include <functional>

namespace mapengine {

class WriteScope {
 public:
  explicit WriteScope(LibraryState& state);
  ~WriteScope();
  WriteScope(const WriteScope&) = delete;
  WriteScope& operator=(const WriteScope&) = delete;

  /// False when the file transaction could not start (the scope then rolls back at its end).
  bool started() const { return mStarted; }
  /// Registers a step that undoes a change of memory state if the write is rolled back.
  void onRollback(std::function<void()> undo);
  /// Registers a step run only after the outermost scope committed (releases that cannot be undone).
  void onCommit(std::function<void()> step);
  /// Notes that the write created or dropped a table of the file: a rollback then reloads the file's
  /// catalogue, since GDAL's layer objects no longer match the file.
  void markStructureChanged();
  /// Ends the scope successfully. The outermost scope commits the file; StorageFailed (and
  /// everything undone) when that fails or an inner scope failed.
  MapError commit();

 private:
  void rollback();
  GdalErrorScope mQuiet;
  LibraryState& mState;
  bool mOutermost = false;
  bool mStarted = false;
  bool mDone = false;
};

}  // namespace mapengine

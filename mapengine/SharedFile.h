#pragma once
// The library file as several programs share it (clerks on one map library). For the engine's own
// classes.
//
// - A write takes the file's write lock when it begins, before it reads anything: SQLite gives a
//   transaction that read first and then wants to write an immediate "database is locked" when
//   another program writes at the same moment, without waiting, so every write would race.
// - The engine keeps the catalogue (layers, the entity index, templates, the sequences) in memory.
//   Under the write lock a write first looks whether another program committed to the file since
//   this one last looked, and brings its memory up to date: rows in place (of the entities only
//   those changed since the count it last saw), or, when the layers themselves changed (a layer
//   made, dropped or rebuilt), by a reopen of the file that the caller must run outside the write.
//   Reads catch up the same way outside writes (MapLibrary::refresh).

#include "common/core/db/ReadResults.h"
#include "mapengine/LibraryStore.h"
#include "mapengine/SqliteHandles.h"

#include <QString>

namespace db {
class Connection;
}

namespace mapengine::SharedFile {

/// What another program changed in the file since this one last looked.
enum class Change {
  None,   // nothing
  Rows,   // rows of the catalogue (entities, sequences, layer settings, templates)
  Layers  // the set of layers: the file must be opened again
};

/// Takes the write lock of the library (and, when the write began with them, of its attribute tables)
/// inside a transaction just begun, waiting for another program's write up to the busy timeout. Not
/// taken, with why, when the lock could not be had; busy when another writer held it (the
/// transaction should then be rolled back and may be tried again).
WriteLock lockForWrite(LibraryState& state);

/// Brings the catalogue in memory up to what other programs committed (inside a write under its
/// lock, or inside a OneRead): the layers' settings, the templates and the sequences, and the entities
/// changed since the library's change count this program last saw (the whole entity index when the
/// store cannot list them; ChangeCounter.h). Memory layers and their entities are kept; records keep
/// their addresses. Layers is left to the caller (the file must be opened again); the store's reason
/// when it cannot be read, nothing changing then.
db::ReadResult<Change> catchUp(LibraryState& state);

/// Outside a write: looks cheaply whether other programs committed (the file's data version, the
/// server's counter) and, when they did, catches up in one read of the store. Returns what changed,
/// or the store's reason when it cannot be read.
db::ReadResult<Change> catchUpOutside(LibraryState& state);

/// One read transaction on the file while it lives (outside a write), so that several reads see one
/// state of the file: another program may commit between two reads otherwise, and the catalogue's
/// tables would then disagree (an entity of a layer made anew, say, beside the layer as it was).
class OneRead {
 public:
  explicit OneRead(LibraryState& state);
  OneRead(const OneRead&) = delete;
  OneRead& operator=(const OneRead&) = delete;

 private:
  std::shared_ptr<void> mRead;  // the store's read transaction, ended when it goes
};

/// The file's change counter as a connection of its own reads it, outside every transaction: tells
/// whether a program committed to the file between two looks (GDAL's list of the file's tables, made
/// when it opens the file, and the catalogue read after it, say).
class VersionWatch {
 public:
  explicit VersionWatch(const QString& path);
  VersionWatch(const VersionWatch&) = delete;
  VersionWatch& operator=(const VersionWatch&) = delete;

  /// Looks at the file again: true when a commit happened since the last look, or one was under
  /// way at either look (the file busy). False when the file could not be read at either look.
  bool changed();

 private:
  static constexpr qint64 kUnreadable = -1;
  static constexpr qint64 kBusy = -2;

  /// The counter, without waiting for another program's lock.
  qint64 look() const;

  SqlitePtr mDb;
  qint64 mVersion = kUnreadable;
};

/// Notes the library's change count as this program now knows it (before its catalogue is loaded).
void noteSeen(LibraryState& state);

/// Lets go of every read in progress on the file (GDAL's layer readers, the direct reader), so that
/// a write that begins next does not hold an older read.
void endReads(LibraryState& state);

}  // namespace mapengine::SharedFile

#pragma once
// The copy of a server library on the clerk's machine (ServerMirror.h) made whole as a fresh file,
// through SQLite's own API, and put in place of the copy once whole. For the server store
// (MirrorBuilder.h).
//
// - The rows go into a work file beside the copy ("<copy>.new"), made anew for each build and laid
//   out for the sums of its pages (PageSums.h): without SQLite's journal and syncs, in one
//   transaction, each layer's rows inserted in key order and its R-tree built at once from the sorted
//   boxes (MirrorRtree.h). finish() notes what the copy reflects, commits and syncs the file once.
// - install() renames the work file over the copy: a copy at the copy's name is always whole, and a
//   half-built one is never opened as the copy. It first takes SQLite's exclusive lock on the copy it
//   replaces, so that no other program of the machine is reading or writing it then; a program that
//   still holds the old copy open afterwards reads it as it stood and is refused its next write
//   (SQLite's "database moved"), after which it opens the file anew. The copies use SQLite's rollback
//   journal, whose journal a replaced file cannot pass on to the new one.
// - One program of the machine builds a copy at a time: the build lock (a lock file beside the copy,
//   let go when its program ends in any way). A build that finds it held leaves the building to
//   that program (Busy).
// - The work file, the copy and the folder are the clerk's alone: folders 0700, files 0600.
// - A failure says what failed where (a full disk, no right to write the folder), not what a later
//   step made of it; the work file goes when the object goes without installing it.

#include <QLockFile>
#include <QString>
#include <atomic>
#include <memory>

struct sqlite3;

namespace mapengine {

namespace MirrorRows {
class LayerWriter;
}

class FreshMirror {
 public:
  enum class Begun { Ready, Busy, Unusable, Failed };

  /// Begins a fresh copy for the copy at path: the folder made (0700) and the build lock taken, an
  /// empty work file made. Ready with the object; Busy: another program of the machine builds the
  /// copy; Unusable: the folder cannot be made or written (failure says why); Failed: another
  /// failure (a full disk).
  static Begun begin(const QString& path, std::unique_ptr<FreshMirror>& made, QString& failure);
  ~FreshMirror();
  FreshMirror(const FreshMirror&) = delete;
  FreshMirror& operator=(const FreshMirror&) = delete;

  /// The work file's connection (for a progress handler that stops the build).
  sqlite3* db() const { return mDb; }

  /// A layer, empty; the rows that follow are its own until endLayer().
  bool addLayer(qint64 id, const QString& name);
  /// A row of the current layer, in ascending key order (a row twice fails): OID and WKB (size below
  /// 0: no figure).
  bool addRow(qint64 oid, const char* wkb, int size);
  /// The current layer's R-tree built and its number of rows noted.
  bool endLayer();
  /// What the copy reflects noted (the library's identity, the change counter and its commit's
  /// stamp), then the work file committed, synced and closed.
  bool finish(const QString& identity, qint64 counter, const QString& stamp);
  /// The finished work file put in place of the copy (waiting for other programs' reads of the copy
  /// while stop is not set); the folder synced.
  bool install(const std::atomic<bool>& stop);

  /// Why the last call failed, in the program's words.
  const QString& failure() const { return mFailure; }
  /// True when the last failure was the disk's or the folder's, not the file's content.
  bool folderRefused() const { return mFolderRefused; }

 private:
  FreshMirror(const QString& path);
  bool open();
  bool fail(const QString& step);

  QString mPath;
  QString mWork;
  QLockFile mLock;
  sqlite3* mDb = nullptr;
  std::unique_ptr<MirrorRows::LayerWriter> mLayer;
  qint64 mLayerId = 0;
  qint64 mLayerRows = 0;   // the rows handed over of the current layer
  bool mOwnsWork = false;  // the work file is this build's (the lock taken)
  bool mFinished = false;
  bool mInstalled = false;
  QString mFailure;
  bool mFolderRefused = false;
};

/// The reason of SQLite's last failure on db, as the program says it (the disk full, no right to
/// write, the file damaged), with what was done (step) and the file's path; for the copy's log lines.
QString mirrorFileFailure(sqlite3* db, const QString& step, const QString& path);
/// True when SQLite's last failure on db is the folder's or the disk's (no right, read-only, full).
bool mirrorFolderRefused(sqlite3* db);
/// The page of the copy open on db that failed its sum, in the program's words (PageSums.h).
QString damagedPage(sqlite3* db);
/// The folders of the copies made as the clerk's alone (0700).
bool makePrivateFolder(const QString& folder);

}  // namespace mapengine

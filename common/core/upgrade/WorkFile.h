#pragma once
// The work file of a conversion: built beside the database it will replace, under a per-process
// name, and put in its place by one rename once the run is clean, so that the target is either the
// old file or the finished new one, never a half-written file.

#include "common/core/db/Connection.h"

#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>

namespace workfile {

/// The per-process work file in the target's folder ("<stem>.<pid>.MDB", "KYQRELMOR" by default): on
/// the target's file system, so that the final replace is a rename.
QString workFilePath(const QString& target, const QString& stem = QStringLiteral("KYQRELMOR"));

/// Copies the template to the work path (an older file of that name removed first) and makes the
/// copy writable; false when the template cannot be copied.
bool copyTemplate(const QString& templatePath, const QString& work);

/// Opens the work file with the settings of a scratch file: its rollback journal in memory, no sync
/// to disk while it is written, and a page cache of up to 64 MiB. A crash leaves only a broken work
/// file, which the next run removes; the target is never written this way (replaceByRename syncs the
/// file once).
db::DbResult openWorkFile(db::Connection& connection, const QString& work);

/// Puts the (closed) work file in place of the target in one step, after writing it to disk; false
/// when the sync or the rename fails, the target then unchanged and the work file still there.
bool replaceByRename(const QString& work, const QString& target);

/// The work file of one run, claimed by a lock file beside it ("<work file>.lock") that the run holds
/// while it lives: every run that writes a work file of a stem holds one, from before the file is made
/// until after it is gone. A run killed on its way leaves its work file, its journal, its lock and
/// perhaps the companions of a lock it was removing; the next run of the stem in that folder finds
/// the lock no longer held and removes them all.
/// Which run's work file a file of a folder belongs to (its name, without folder), by its name: the
/// work file's name, or "" for a file of no run.
using RunFiles = std::function<QString(const QString& fileName)>;

class RunWorkFile {
 public:
  /// Removes the work files of the stem in the target's folder whose runs no longer live, then
  /// claims this process's work file (workFilePath). claimed() is false when the lock cannot be made.
  explicit RunWorkFile(const QString& target, const QString& stem = QStringLiteral("KYQRELMOR"));
  /// The same for a work file (workPath) of the caller's own per-process naming: the files of its
  /// folder that runOf gives to a run whose lock no live run holds are removed first.
  RunWorkFile(const QString& workPath, const RunFiles& runOf);
  /// Removes the work file and its journal, then lets the lock go.
  ~RunWorkFile();
  RunWorkFile(const RunWorkFile&) = delete;
  RunWorkFile& operator=(const RunWorkFile&) = delete;

  const QString& path() const { return mPath; }
  bool claimed() const;

 private:
  void claim();

  QString mPath;
  std::unique_ptr<QLockFile> mLock;
};

/// Removes from the folder the work files of the stem ("<stem>.<pid>.MDB") whose lock no live run
/// holds, with everything their runs left beside them (journals, the lock, ".lock.rmlock"); returns
/// how many runs' files it removed. A work file without a lock is abandoned too, as every run takes its
/// lock before it makes its work file. A lock without readable owner details (a run killed while it
/// made it) counts as abandoned after a minute.
int removeAbandonedWorkFiles(const QString& folder, const QString& stem = QStringLiteral("KYQRELMOR"));
/// The same for work files of another naming: the folder's files are given to their runs by runOf.
int removeAbandonedWorkFiles(const QString& folder, const RunFiles& runOf);

}  // namespace workfile

#pragma once
// The work file of a conversion: built beside the database it will replace, under a per-process
// name, and put in its place by one rename once the run is clean, so that the target is either the
// old file or the finished new one, never a half-written file.

#include "common/core/db/Connection.h"

#include <QString>

namespace workfile {

/// The per-process work file in the target's folder ("<stem>.<pid>.MDB", "KYQRELMOR" by default): on
/// the target's file system, so that the final replace is a rename.
QString workFilePath(const QString& target, const QString& stem = QStringLiteral("KYQRELMOR"));

/// Copies the template to the work path (an older file of that name removed first) and makes the
/// copy writable; false when the template cannot be copied.
bool copyTemplate(const QString& templatePath, const QString& work);

/// Opens the work file with the settings of a scratch file: its rollback journal in memory and no
/// sync to disk while it is written. A crash leaves only a broken work file, which the next run
/// removes; the target is never written this way (replaceByRename syncs the file once).
db::DbResult openWorkFile(db::Connection& connection, const QString& work);

/// Puts the (closed) work file in place of the target in one step, after writing it to disk; false
/// when the sync or the rename fails, the target then unchanged and the work file still there.
bool replaceByRename(const QString& work, const QString& target);

}  // namespace workfile

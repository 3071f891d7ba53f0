#pragma once
// The in-place upgrade of a database file of an older structure. A byte copy of the file is left in
// the program folder first (its name + ".bak"); a failed backup stops the upgrade before anything
// changes. The template 采矿权.SYS is copied into a per-process work file beside the database, the
// listed tables are copied into it and its data repaired (the steps the maintenance tool runs, with
// the price rule of this tool), and the file's password carried over. Every failure is reported
// with "数据库与矿业权数据库格式不符..." and the run goes on, so that all failures are seen; but only
// a run without any failure replaces the file, by one rename. Otherwise the old file stays byte for
// byte as it was and the work file is removed.

#include "common/core/upgrade/RunDisplay.h"

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
namespace upgrade {
class RunErrors;
}

namespace veridane {

enum class UpgradeOutcome {
  Upgraded,      // the file now holds the upgraded database
  BackupFailed,  // no backup could be made; nothing was done
  Failed,        // failures during the run; the file is unchanged
  NotReplaced,   // a clean run, but the file could not be replaced (in use); the file is unchanged
};

class DatabaseUpgrade {
 public:
  DatabaseUpgrade(QWidget* parent, upgrade::RunDisplay& display) : mParent(parent), mDisplay(display) {}

  /// Upgrade_Database: upgrades the database file at path (opened with password; the caller has
  /// closed its own connection) copying the tables in the list. Every outcome but Upgraded is told
  /// to the user here, naming the backup; the caller reopens the file and says "升级成功！".
  UpgradeOutcome Upgrade_Database(const QString& path, const QString& password, const QStringList& tables);

  /// The backup of a database file: program folder + its file name + ".bak".
  static QString backupPath(const QString& path);

  /// Called with a step's name after each step (backup, template, the conversion steps, password,
  /// replace); the benchmark measures the steps with it.
  std::function<void(const QString& step)> stepDone;

 private:
  /// Copies the file over its backup (an older backup replaced); false when it cannot.
  static bool makeBackup(const QString& path, const QString& backup);
  /// Runs the conversion and the password carry-over on the work file; failures are counted.
  void convert(const QString& path, const QString& password, const QStringList& tables, const QString& work,
               upgrade::RunErrors& errors);
  /// Renames the work file over the database unless another connection is using it.
  static bool replace(const QString& work, const QString& path, const QString& password);
  void tellOutcome(UpgradeOutcome outcome, const QString& backup);
  void done(const QString& step) {
    if (stepDone) stepDone(step);
  }

  QWidget* mParent;
  upgrade::RunDisplay& mDisplay;
};

}  // namespace veridane

/*
 * Rebuilds an older database file in a work file and swaps it in only when the run counted no
 * error. Upgrade_Database drives the order: backup, template, convert, replace, then the message
 * for the outcome. One RunErrors object is shared by the run, and its count alone decides whether
 * replace is tried. The step hook marks the end of a stage, not its success: "template",
 * "password" and "replace" are announced after errors too.
 */
#include "veridane/shell/DatabaseUpgrade.h"

#include "common/core/db/Connection.h"
#include "common/core/db/DbPassword.h"
#include "common/core/runtime/ProgramFolder.h"
#include "common/core/ui/MessageService.h"
#include "common/core/upgrade/ConversionSteps.h"
#include "common/core/upgrade/RunContext.h"
#include "common/core/upgrade/RunErrors.h"
#include "common/core/upgrade/SqliteSourceReader.h"
#include "common/core/upgrade/WorkFile.h"

#include <QFile>
#include <QFileInfo>

namespace veridane {

// Only the file name goes in: D:/data/ky.mdb gives ky.mdb.bak in the program folder, so files of
// the same name from different folders share one backup.
QString DatabaseUpgrade::backupPath(const QString& path) {
  return ProgramFolder::filePath(QFileInfo(path).fileName() + QStringLiteral(".bak"));
}

bool DatabaseUpgrade::makeBackup(const QString& path, const QString& backup) {
  // QFile::copy refuses to overwrite, so an older backup has to go first.
  if (QFileInfo::exists(backup) && !QFile::remove(backup)) return false;
  return QFile::copy(path, backup);
}

void DatabaseUpgrade::convert(const QString& path, const QString& password, const QStringList& tables,
                              const QString& work, upgrade::RunErrors& errors) {
  const upgrade::OpenedReader source = upgrade::SqliteSourceReader::open(path, password);
  db::Connection workDb;
  // Both files must be open before the reader is dereferenced below; otherwise the conversion and
  // the password step are skipped.
  if (!errors.check(source.error()) || !errors.check(workfile::openWorkFile(workDb, work))) return;
  upgrade::RunContext context(**source, workDb, errors);
  context.taxOnlyIntoZeroPrice = true;
  // A step's failure does not end the loop: it is counted through the context, and the later steps
  // still run and report theirs.
  for (const upgrade::ConversionStep& step : upgrade::conversionSteps(tables)) {
    step.run(context);
    done(step.name);
  }
  // The upgraded file keeps the old file's password.
  db::Connection old;
  if (errors.check(old.openFile(path, password))) errors.check(db::copyFilePassword(old, workDb));
  done(QStringLiteral("password"));
}

bool DatabaseUpgrade::replace(const QString& work, const QString& path, const QString& password) {
  // The exclusive lock waits for a reader or writer of the file (up to the busy timeout) and fails
  // when one keeps it. It is let go before the rename, as Windows cannot rename over an open file.
  {
    db::Connection holder;
    if (!holder.openFile(path, password) || !holder.execute(QStringLiteral("begin exclusive"))) return false;
    // Nothing was written under the lock, so the rollback only gives it up.
    holder.execute(QStringLiteral("rollback"));
  }
  return workfile::replaceByRename(work, path);
}

// Success is silent here because checkVersion announces it only after the upgraded file has been
// opened again.
void DatabaseUpgrade::tellOutcome(UpgradeOutcome outcome, const QString& backup) {
  switch (outcome) {
    case UpgradeOutcome::Upgraded:
      return;
    case UpgradeOutcome::BackupFailed:
      ui::critical(mParent, QStringLiteral("无法备份数据库到 ") + backup + QStringLiteral("，数据库未升级。"),
                   QStringLiteral("错误"));
      return;
    case UpgradeOutcome::Failed:
      ui::critical(mParent, QStringLiteral("数据库升级未完成，原数据库未改变。\r\n升级前的备份: ") + backup,
                   QStringLiteral("错误"));
      return;
    case UpgradeOutcome::NotReplaced:
      ui::critical(mParent,
                   QStringLiteral("数据库正被其他程序使用，无法替换，原数据库未改变。\r\n升级前的备份: ") + backup,
                   QStringLiteral("错误"));
      return;
  }
}

UpgradeOutcome DatabaseUpgrade::Upgrade_Database(const QString& path, const QString& password,
                                                 const QStringList& tables) {
  mDisplay.setBusy(true);
  const QString backup = backupPath(path);
  UpgradeOutcome outcome = UpgradeOutcome::Upgraded;
  if (!makeBackup(path, backup)) {
    outcome = UpgradeOutcome::BackupFailed;
  } else {
    done(QStringLiteral("backup"));
    upgrade::RunErrors errors(ui::askOver(mParent), mDisplay);
    // Must live until replace has returned, as convert and replace both work on its path.
    const workfile::RunWorkFile workFile(path);
    const QString& work = workFile.path();
    // An unclaimed work file skips the template copy; either failure is counted, which rules out
    // the replacement below.
    if (!workFile.claimed() || !workfile::copyTemplate(ProgramFolder::filePath(QStringLiteral("采矿权.SYS")), work))
      errors.fail();
    done(QStringLiteral("template"));
    convert(path, password, tables, work, errors);
    if (errors.count() > 0)
      outcome = UpgradeOutcome::Failed;
    else if (!replace(work, path, password))
      outcome = UpgradeOutcome::NotReplaced;
    done(QStringLiteral("replace"));
  }
  // The busy pointer is taken back before tellOutcome opens a message box that waits for the user.
  mDisplay.hideProgress();
  mDisplay.setBusy(false);
  tellOutcome(outcome, backup);
  return outcome;
}

}  // namespace veridane

#pragma once
// One export: the chosen part of the register copied, table by table, into a new export database.
// The database is built in a work file (beside the target, or a scratch file for a floppy target)
// and put in place only when every table has been copied, so the target is never a half-written
// file; a floppy target is then written over disks. An export with a table that could not be copied
// (a read of the register that failed, a lost server included) writes nothing: its message names the
// tables, and a previous export file stays as it was.

#include "common/core/db/Connection.h"
#include "veltrane/exchange/ExportSelection.h"

class QWidget;
namespace upgrade {
class RunDisplay;
}

namespace exchange {

class FloppyDrive;

class ExportRun {
 public:
  ExportRun(db::Connection& main, FloppyDrive& drive, upgrade::RunDisplay& display, QWidget* parent)
      : mMain(main), mDrive(drive), mDisplay(display), mParent(parent) {}

  /// Exports to target (the template 采矿权.SYS of the program folder filled). False when nothing
  /// was written: the input refused, the overwrite declined, the work file not made, a table that
  /// could not be copied (failedText), or the target not writable ("无法写入导出文件: ", a name too
  /// long for the file system, for instance).
  bool run(const ExportInput& input, const QString& target);
  /// The message of an export refused for the tables that could not be copied.
  static QString failedText(const QStringList& failed);

  /// True when a table of the export database holds a uranium or radioactive mineral; the failure
  /// when that cannot be read.
  static db::ReadResult<bool> holdsRadioactive(db::Connection& exportDb);

 private:
  bool askOverwrite(const QString& target) const;
  QStringList copyTables(const std::vector<ExportStep>& steps, db::Connection& exportDb);
  /// Puts the finished work file in place of the target (or writes it over disks); false when the
  /// target is not written: its overwrite declined, or a name the system cannot write.
  bool finish(const QString& work, const QString& target, bool floppy);

  db::Connection& mMain;
  FloppyDrive& mDrive;
  upgrade::RunDisplay& mDisplay;
  QWidget* mParent;
};

}  // namespace exchange

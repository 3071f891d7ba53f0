#include "veltrane/exchange/ExportRun.h"
#include "common/core/db/DbErrorText.h"
#include "veltrane/exchange/ExchangeTexts.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FileHelpers.h"
#include "common/core/runtime/ProgramFolder.h"
#include "common/core/ui/MessageService.h"
#include "common/core/upgrade/RunDisplay.h"
#include "common/core/upgrade/WorkFile.h"
#include "veltrane/exchange/DiskSet.h"
#include "veltrane/exchange/ExportTableCopy.h"
#include "veltrane/exchange/FloppyDrive.h"

#include <QDir>
#include <QFile>

namespace exchange {

namespace {

// The tables searched for uranium and radioactive minerals, with their conditions.
const std::pair<const QString*, const char16_t*> kRadioactive[] = {
    {&schema::kRegisterTable, u" where (矿山名称  LIKE '%铀矿%' OR 矿山名称  LIKE '%放射性%') OR 开采主矿种=12712"},
    {&schema::kArchiveTable, u" where (矿山名称  LIKE '%铀矿%' OR 矿山名称  LIKE '%放射性%') OR 开采主矿种=12712"},
    {&schema::kChangeTable, u" where (矿山名称  LIKE '%铀矿%' OR 矿山名称  LIKE '%放射性%') OR 开采主矿种=12712"},
    {&schema::kExtensionTable, u" where (矿山名称  LIKE '%铀矿%' OR 矿山名称  LIKE '%放射性%') OR 开采主矿种=12712"},
    {&schema::kCancellationTable, u" where (矿山名称  LIKE '%铀矿%' OR 矿山名称  LIKE '%放射性%') OR 开采主矿种=12712"},
    {&schema::kDelineationTable, u" where (矿区名称  LIKE '%铀矿%' OR 矿区名称  LIKE '%放射性%') OR 开采主矿种=12712"},
    {&schema::kTransferTable, u" where (矿山名称  LIKE '%铀矿%' OR 矿山名称  LIKE '%放射性%') "},
    {&schema::kPlanningAreaTable, u" where (区域名称  LIKE '%铀矿%' OR 区域名称  LIKE '%放射性%') "},
};

// The work files of exports: beside the target, or for a floppy target in the system's scratch folder.
const QString kWorkStem = QStringLiteral("TEMP0001CK");

}  // namespace

db::ReadResult<bool> ExportRun::holdsRadioactive(db::Connection& exportDb) {
  for (const auto& [table, condition] : kRadioactive) {
    const auto count =
        exportDb.scalar(QStringLiteral("select  count(*)  from ") + *table + QString::fromUtf16(condition));
    if (!count) return count.error();
    if (count->toLongLong() > 0) return true;
  }
  return false;
}

bool ExportRun::askOverwrite(const QString& target) const {
  return ui::askYesNo(mParent, QStringLiteral("文件") + target + QStringLiteral("已经存在！是否覆盖？"), kTitle,
                      ui::MsgAnswer::Yes, ui::MsgIcon::Warning);
}

QStringList ExportRun::copyTables(const std::vector<ExportStep>& steps, db::Connection& exportDb) {
  QStringList failed;
  ExportTableCopy copy(mMain, exportDb, mDisplay, mParent);
  for (const ExportStep& step : steps) {
    if (copy.copy(step)) continue;
    if (!failed.contains(step.table)) failed << step.table;
    // Without the server no other table can be read either: the loss is told once, not per table.
    if (mMain.isLost()) break;
  }
  return failed;
}

bool ExportRun::run(const ExportInput& input, const QString& target) {
  const ExportPlan plan = planExport(input);
  if (const QString* refusal = std::get_if<QString>(&plan)) {
    ui::notify(mParent, *refusal, ui::MsgIcon::Information, kTitle);
    return false;
  }
  const bool floppy = mDrive.isFloppyTarget(target);
  if (!floppy && files::FileExists(target) && !askOverwrite(target)) return false;
  // Held for the whole run, so that an export killed on its way leaves files the next one removes.
  const workfile::RunWorkFile workFile(floppy ? QDir::temp().filePath(kWorkStem + QStringLiteral(".MDB")) : target,
                                       kWorkStem);
  const QString& work = workFile.path();
  if (!workFile.claimed() || !workfile::copyTemplate(ProgramFolder::filePath(QStringLiteral("采矿权.SYS")), work)) {
    ui::notify(mParent, QStringLiteral("无法建立导出数据库: ") + work, ui::MsgIcon::Information, kTitle);
    return false;
  }
  QStringList failed;
  bool radioactive = false;
  {
    db::Connection exportDb;
    if (const db::DbResult opened = workfile::openWorkFile(exportDb, work); !opened) {
      ui::notify(mParent, opened.message, ui::MsgIcon::Information, kTitle);
      return false;
    }
    failed = copyTables(std::get<std::vector<ExportStep>>(plan), exportDb);
    if (!failed.isEmpty()) {
      // Whole or not at all: the work file goes with the run, a previous export stays as it was.
      ui::warning(mParent, failedText(failed), kTitle);
      return false;
    }
    // Where the check cannot be read the warning is given all the same.
    const auto held = holdsRadioactive(exportDb);
    if (!held.ok()) ui::notify(mParent, db::errorText(held.error()), ui::MsgIcon::Information, kTitle);
    radioactive = !held.ok() || *held;
  }
  if (radioactive) ui::information(mParent, QStringLiteral("导出的数据库中有放射性矿产数据，请注意保密！"), kTitle);
  return finish(work, target, floppy);
}

QString ExportRun::failedText(const QStringList& failed) {
  return QStringLiteral("数据库导出未完成，以下数据表导出出错：") + failed.join(QStringLiteral("、")) +
         QStringLiteral("\n导出文件未写入，原有文件保持不变。");
}

bool ExportRun::finish(const QString& work, const QString& target, bool floppy) {
  if (floppy) {
    if (files::FileExists(target) && !askOverwrite(target)) return false;
    DiskSet(mDrive, mDisplay, mParent).split(work, target);
  } else if (!workfile::replaceByRename(work, target)) {
    ui::notify(mParent, QStringLiteral("无法写入导出文件: ") + target, ui::MsgIcon::Information, kTitle);
    return false;
  }
  ui::information(mParent, QStringLiteral("数据库导出完成！"), kTitle);
  return true;
}

}  // namespace exchange

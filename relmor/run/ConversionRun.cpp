/*
 * Builds the new database in a work file and lets it take the target's place only when the run's
 * error object has neither stopped nor counted a failure. That object is shared by the copying,
 * the opening and the conversion steps, and its final state alone picks between success, failure
 * and a damaged source. The outcome then decides the status line and is returned to the caller.
 */
#include "relmor/run/ConversionRun.h"

#include "common/core/runtime/ProgramFolder.h"
#include "common/core/ui/MessageService.h"
#include "common/core/upgrade/ConversionSteps.h"
#include "common/core/upgrade/RunContext.h"
#include "common/core/upgrade/RunDisplay.h"
#include "common/core/upgrade/StructureCopy.h"
#include "common/core/upgrade/WorkFile.h"
#include "relmor/source/OpenSourceReader.h"

#include <QFile>

namespace relmor {

QString ConversionRun::templatePath(quint8 kind) {
  switch (kind) {
    case 1:
      return ProgramFolder::filePath(QStringLiteral("探矿权.SYS"));
    case 3:
      return ProgramFolder::filePath(QStringLiteral("油气.SYS"));
    // Kind 2 comes here, and so does any value other than 1 and 3.
    default:
      return ProgramFolder::filePath(QStringLiteral("采矿权.SYS"));
  }
}

QString ConversionRun::failureText(int failures, bool importOnly) {
  // Three failures in a full run read "转换未完成: 3处错误，源、目标数据库均未改变。".
  return (importOnly ? QStringLiteral("导入未完成: ") : QStringLiteral("转换未完成: ")) + QString::number(failures) +
         QStringLiteral("处错误，源、目标数据库均未改变。");
}

QString ConversionRun::damagedText(bool importOnly) {
  return (importOnly ? QStringLiteral("导入未完成: ") : QStringLiteral("转换未完成: ")) +
         QStringLiteral("源数据库文件已损坏，源、目标数据库均未改变。");
}

bool ConversionRun::replaceTarget(const QString& work, const QString& target) {
  if (workfile::replaceByRename(work, target)) return true;
  ui::critical(mParent, QStringLiteral("无法替换目标数据库 ") + target + QStringLiteral("，目标数据库未改变。"),
               QStringLiteral("错误"));
  return false;
}

RunOutcome ConversionRun::Convert_DB(const RunSettings& settings, const Detection& detection) {
  mDisplay.setBusy(true);
  upgrade::RunErrors errors(ui::askOver(mParent), mDisplay);
  // Claimed for the run, so that a run killed on its way leaves files the next run can remove.
  const workfile::RunWorkFile workFile(settings.target);
  const QString& work = workFile.path();
  // The template is copied only once the work file's name is claimed; either step going wrong is
  // entered as a failure of the run.
  if (!workFile.claimed() || !workfile::copyTemplate(templatePath(detection.DBKind), work)) errors.fail();
  {
    const upgrade::OpenedReader source = openSourceReader(settings.source, settings.password);
    db::Connection workDb;
    if (!source.ok()) {
      // The file that opened for the detection no longer does: damaged or replaced since.
      errors.sourceDamaged(upgrade::RunErrors::damagedFileText());
    } else if (errors.check(workfile::openWorkFile(workDb, work))) {
      upgrade::RunContext context(**source, workDb, errors);
      context.keepRegionCodes = settings.keepRegionCodes;
      if (settings.importOnly) {
        upgrade::StructureCopy(context).importRegionCodes();
      } else {
        upgrade::runConversionSteps(context, detection.TableList);
      }
    }
    // Both databases are closed before the target is replaced: it may be the source itself.
  }
  // Read after the block above, so that failures from every step are in the count.
  mFailures = errors.count();
  RunOutcome outcome = settings.importOnly ? RunOutcome::Imported : RunOutcome::Converted;
  // The order of these tests matters. A stopped run is reported as a damaged source even when
  // failures were counted too, and the replacement comes last because it is the one step that
  // changes the target: it is tried only when both earlier tests have passed. Until then the
  // outcome holds the success value chosen from the mode.
  if (errors.stopped()) {
    outcome = RunOutcome::SourceDamaged;
  } else if (mFailures > 0) {
    outcome = RunOutcome::Failed;
  } else if (!replaceTarget(work, settings.target)) {
    outcome = RunOutcome::NotReplaced;
  }
  mDisplay.hideProgress();
  switch (outcome) {
    case RunOutcome::Converted:
      mDisplay.setStatus(QStringLiteral("转换成功!"));
      break;
    case RunOutcome::Imported:
      mDisplay.setStatus(QStringLiteral("导入成功!"));
      break;
    case RunOutcome::Failed:
      mDisplay.setStatus(failureText(mFailures, settings.importOnly));
      break;
    case RunOutcome::SourceDamaged:
      mDisplay.setStatus(damagedText(settings.importOnly));
      break;
    case RunOutcome::NotReplaced:
      mDisplay.setStatus(QStringLiteral("目标数据库未能替换，源、目标数据库均未改变。"));
      break;
  }
  // No path returns between setBusy(true) and this line, so the display is released after a failed
  // run as well.
  mDisplay.setBusy(false);
  return outcome;
}

}  // namespace relmor

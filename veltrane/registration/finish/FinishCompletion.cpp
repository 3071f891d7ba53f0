/*
 * Supplies the cancellation's own steps to forms::runCompletion as hooks and returns its outcome.
 * The hooks share three locals by reference: refuse reads the saved licence, its registered right
 * and the project type of the case into them, and store and figure then work on that right, so
 * refuse has to run before either. store has the register row rewritten and removed, figure takes
 * the right's figure off the map. A step that fails shows its message through run.ask and returns
 * its failure value.
 */
#include "veltrane/registration/finish/FinishCompletion.h"

#include "common/core/db/Connection.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/db/SchemaNames.h"
#include "forms/cases/CaseRecheck.h"
#include "forms/cases/RightRewrite.h"
#include "forms/coords/MapContext.h"
#include "mapengine/UnitOfWork.h"
#include "veltrane/coords/CaseFigures.h"
#include "veltrane/coords/MapLayers.h"
#include "veltrane/registration/caselogic/Completion.h"
#include "veltrane/registration/caselogic/SpatialChecks.h"
#include "veltrane/registration/finish/CancelledLicence.h"

namespace registration {

namespace {

const QString& kRegister = schema::kRegisterTable;
const QString& kCancellation = schema::kCancellationTable;

}  // namespace

forms::CompletionOutcome completeCancellation(FinishCompletionRun& run, qint32 serial, const QString& mineName) {
  const ui::Ask& ask = run.ask;
  RegisteredLicence right;
  QString licence;
  std::optional<caserecheck::ProjectTypeRead> caseRead;
  // The hooks capture the locals above by reference, so they may be called only while this
  // function runs.
  forms::CompletionHooks hooks;

  // The case and its right as read here; the unit reads them again before it writes.
  hooks.refuse = [&](qint32 caseSerial) {
    // read carries the first failure through the chain: the right is looked up only after the
    // licence was read and is not empty, the project type only if nothing failed before. One
    // message below then covers all three reads.
    const db::ReadResult<QString> saved = cancelledlicence::savedLicence(run.connection, caseSerial);
    db::DbResult read = saved.error();
    licence = *saved;
    if (read && !licence.isEmpty()) {
      const db::ReadResult<RegisteredLicence> found = cancelledlicence::find(run.connection, licence);
      read = found.error();
      right = *found;
    }
    if (read) {
      const db::ReadResult<caserecheck::ProjectTypeRead> type =
          caserecheck::readProjectType(run.connection, kCancellation, caseSerial, false);
      read = type.error();
      if (type.ok()) caseRead = *type;
    }
    if (!read) {
      ui::answerOf(ask, {db::errorText(read), QStringLiteral("错误"), ui::MsgIcon::Critical});
      return forms::CompletionStatus::Failed;
    }
    // Another clerk may have ended or renumbered the right since the case was opened, or completed
    // the case itself.
    const rightlookup::RightRow now =
        right.found ? rightlookup::RightRow{FoundRight::Register, right.serial, licence} : rightlookup::RightRow{};
    // Tested before right.found, so that a right which was registered at opening and has vanished
    // since is reported as handled meanwhile and not as a missing licence.
    if (rightlookup::movedSinceOpened(run.opened, now) || (caseRead && caserecheck::isCompleted(*caseRead))) {
      ui::answerOf(ask, caserecheck::takenMeanwhileMessage());
      return forms::CompletionStatus::Refused;
    }
    // Completed means here that there is nothing to refuse; no row has been written yet.
    if (right.found) return forms::CompletionStatus::Completed;
    ui::answerOf(ask, cancelledlicence::missingMessage());
    return forms::CompletionStatus::Refused;
  };
  hooks.ask = [&](qint32) { return finishAccepted(ask); };
  hooks.store = [&](qint32 caseSerial) {
    forms::RightRewritePlan plan;
    plan.caseTable = kCancellation;
    plan.caseSerial = caseSerial;
    plan.source = forms::RightRewritePlan::Register;
    plan.rightSerial = right.serial;
    plan.rightLicence = licence;
    // Stays empty when no type was read, so that no number stands in for a missing one.
    plan.caseType = caseRead ? caseRead->type : std::nullopt;
    plan.rightType = qint16(right.row.number(schema::kProjectType));
    plan.removeRight = true;
    plan.upgraded = run.upgraded;
    plan.endFromColumn = QStringLiteral("签发时间");
    plan.endNoLaterThanExpiry = true;
    // An application starts as 90 in FinishRecord; the isCompleted test in refuse keeps a finished
    // case from coming through here a second time.
    plan.completedType = 1090;
    const forms::RewriteOutcome removed = forms::rewriteRight(run.connection, plan);
    if (!removed.ok) {
      ui::answerOf(ask, rightrewrite::rewriteFailureMessage(removed));
      return false;
    }
    return true;
  };
  hooks.figure = [&](qint32) -> std::optional<QList<mapengine::CaseRef>> {
    mapengine::UnitOfWork unit(*run.map->library);  // joins the completion's unit
    // The figure belongs to the right, so its key is the register serial and not the serial of the
    // application that the hook is given.
    const QString key = QString::number(right.serial);
    // An empty text means success; any other text is the reason and ends the hook with nullopt,
    // which differs from a list without entries.
    const QString failure = casecoords::removeCaseFigures(*run.map, unit, kRegister, key);
    if (!failure.isEmpty()) {
      ui::answerOf(ask, figureWriteFailure(failure));
      return std::nullopt;
    }
    return QList<mapengine::CaseRef>{{kRegister, key}};
  };
  hooks.settled = [&] { casecoords::finishFigureChange(*run.map); };
  hooks.reportUnitFailure = [&](qint32, const mapengine::WorkOutcome& outcome) { reportCaseUnitFailure(ask, outcome); };
  hooks.logLine = [&] { return QStringLiteral("【") + mineName + QStringLiteral("】项目注销办理完成!"); };

  // The unit's description carries the application serial: serial 15 gives 注销申请序号15办理完成.
  const forms::CompletionContext context = mapCompletionContext(
      run.connection, run.map,
      [](qint32 caseSerial) { return QStringLiteral("注销申请序号%1办理完成").arg(caseSerial); }, run.logPath, ask);
  return forms::runCompletion(context, hooks, serial);
}

}  // namespace registration

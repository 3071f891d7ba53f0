#include "veltrane/registration/prearea/PreAreaCompletion.h"

#include "common/core/cases/RecordStore.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/db/SchemaNames.h"
#include "forms/cases/CaseRecheck.h"
#include "forms/coords/MapContext.h"
#include "veltrane/coords/MapLayers.h"
#include "veltrane/coords/ProjectMap.h"
#include "veltrane/registration/caselogic/SpatialChecks.h"

namespace registration {

namespace {

const QString& kTable = schema::kDelineationTable;
constexpr qint16 kCompleted = 1010;
constexpr qint16 kPending = 10;

}  // namespace

forms::CompletionOutcome completeDelineation(CompletionRun& run, casestore::CaseDraft& draft, qint32 serial,
                                             const QString& mineName) {
  const qint16 oldType = draft.projectType().value_or(kPending);
  const ui::Ask& ask = run.ask;
  forms::CompletionHooks hooks;
  const auto save = [&](qint32& caseSerial) {
    const casestore::SaveOutcome saved = casestore::RecordStore(run.connection, kTable).save(caseSerial, draft);
    if (!saved.ok()) {
      ui::answerOf(ask, saved.message());
      return false;
    }
    caseSerial = saved.serial;
    return true;
  };

  // The overlap check reads the area from the stored row. A new delineation is accepted on the day
  // of its first save, whatever its box held.
  hooks.prepare = [&](qint32& caseSerial) {
    if (caseSerial < 1) draft.acceptOn(QDate::currentDate(), true);
    return save(caseSerial);
  };
  // The case as stored when the checks run; the unit reads it again, under the register's write lock,
  // and goes on only while no other clerk has completed it meanwhile.
  std::optional<caserecheck::ProjectTypeRead> readBefore;
  hooks.ask = [&](qint32 caseSerial) {
    const db::ReadResult<caserecheck::ProjectTypeRead> read =
        caserecheck::readProjectType(run.connection, kTable, caseSerial, false);
    if (!read.ok()) {
      ui::answerOf(ask, {db::errorText(read.error()), QStringLiteral("错误"), ui::MsgIcon::Critical});
      return false;
    }
    readBefore = *read;
    if (!overlapAccepted(run.checks, ask, kTable, caseSerial)) return false;
    return finishAccepted(ask);
  };
  hooks.store = [&](qint32 caseSerial) {
    const db::ReadResult<caserecheck::ProjectTypeRead> now =
        caserecheck::readProjectType(run.connection, kTable, caseSerial, true);
    if (!now.ok()) {
      ui::answerOf(ask, {db::errorText(now.error()), QStringLiteral("错误"), ui::MsgIcon::Critical});
      return false;
    }
    if (*now != readBefore) {
      ui::answerOf(ask, caserecheck::takenMeanwhileMessage());
      return false;
    }
    if (oldType < kCompleted) draft.setProjectType(kCompleted);
    qint32 stored = caseSerial;
    return save(stored);
  };
  hooks.figure = [&](qint32 caseSerial) -> std::optional<QList<mapengine::CaseRef>> {
    const casecoords::ProjectMapResult figure = casecoords::Write_ProjectMap(*run.map, kTable, caseSerial, ask);
    if (figure.status == casecoords::ProjectMapStatus::Refused || figure.status == casecoords::ProjectMapStatus::Failed)
      return std::nullopt;  // Write_ProjectMap has said why
    return QList<mapengine::CaseRef>{{kTable, QString::number(caseSerial)}};
  };
  hooks.undo = [&] { draft.setProjectType(oldType); };
  hooks.settled = [&] { casecoords::finishFigureChange(*run.map); };
  hooks.reportUnitFailure = [&](qint32, const mapengine::WorkOutcome& outcome) { reportCaseUnitFailure(ask, outcome); };
  hooks.logLine = [&] { return QStringLiteral("【") + mineName + QStringLiteral("】划定矿区申请登记办理完成!"); };

  const forms::CompletionContext context = mapCompletionContext(
      run.connection, run.map,
      [](qint32 caseSerial) { return QStringLiteral("划定矿区申请序号%1办理完成").arg(caseSerial); }, run.logPath, ask);
  return forms::runCompletion(context, hooks, serial);
}

}  // namespace registration

#include "veltrane/registration/prearea/PreAreaCompletion.h"

#include "common/core/cases/RecordStore.h"
#include "common/core/db/SchemaNames.h"
#include "forms/cases/CaseRecheck.h"
#include "forms/coords/MapContext.h"
#include "veltrane/coords/MapLayers.h"
#include "veltrane/coords/ProjectMap.h"
#include "veltrane/registration/caselogic/Completion.h"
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
  // What the questions rest on: the case as stored when the checks run (the unit reads it again, under
  // the register's write lock, and goes on only while no other clerk has completed it meanwhile), the
  // overlap verdict and whether the case has a figure already.
  caserecheck::ProjectTypeRead readBefore;
  SpatialSight seen;
  bool figureExisted = false;
  hooks.ask = [&](qint32 caseSerial) {
    const std::optional<caserecheck::ProjectTypeRead> read =
        readCaseType(run.connection, kTable, caseSerial, false, ask);
    if (!read) return false;
    readBefore = *read;
    if (!spatialAccepted(run.checks, ask, kTable, caseSerial, false, &seen)) return false;
    if (casecoords::askFigureOverwrite(*run.map, kTable, caseSerial, ask, &figureExisted) !=
        casecoords::FigureAsk::GoOn)
      return false;
    return finishAccepted(ask);
  };
  hooks.recheck = [&](qint32 caseSerial) {
    return recheckAsked(run, kTable, caseSerial, {&seen, &readBefore, &figureExisted});
  };
  hooks.store = [&](qint32 caseSerial) {
    if (oldType < kCompleted) draft.setProjectType(kCompleted);
    qint32 stored = caseSerial;
    return save(stored);
  };
  hooks.figure = [&](qint32 caseSerial) -> std::optional<QList<mapengine::CaseRef>> {
    const casecoords::ProjectMapResult figure = casecoords::writeProjectFigure(*run.map, kTable, caseSerial, ask);
    if (!figure.isStored()) return std::nullopt;  // writeProjectFigure has said why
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

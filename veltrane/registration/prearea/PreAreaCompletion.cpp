#include "veltrane/registration/prearea/PreAreaCompletion.h"

#include "common/core/ui/MessageService.h"
#include "forms/coords/MapContext.h"
#include "veltrane/coords/MapLayers.h"
#include "veltrane/coords/ProjectMap.h"

namespace {

const QString kTable = QStringLiteral("划定矿区范围");
constexpr qint16 kCompleted = 1010;

}  // namespace

CompletionOutcome completeDelineation(CompletionRun& run, qint16& projectType, const RecordSave& save, qint32 serial,
                                      const QString& mineName) {
  const qint16 oldType = projectType;
  QWidget* parent = run.parent;
  CompletionHooks hooks;

  // The overlap check reads the area from the stored row.
  hooks.prepare = [&](qint32& caseSerial) { return save(caseSerial); };
  hooks.ask = [&](qint32 caseSerial) {
    if (!run.checks.checkOverlap(parent, kTable, caseSerial) &&
        !ui::askYesNo(parent, QStringLiteral("申请区域与其他区域有重叠,是否继续?"), QString(), ui::MsgAnswer::Yes,
                      ui::MsgIcon::Information))
      return false;
    return !run.confirmFinish || run.confirmFinish();
  };
  hooks.store = [&](qint32 caseSerial) {
    if (projectType < kCompleted) projectType = kCompleted;
    qint32 stored = caseSerial;
    return save(stored);
  };
  hooks.figure = [&](qint32 caseSerial) -> std::optional<QList<mapengine::CaseRef>> {
    const ProjectMapResult figure = Write_ProjectMap(*run.map, kTable, caseSerial);
    if (figure.status == ProjectMapStatus::Refused || figure.status == ProjectMapStatus::Failed)
      return std::nullopt;  // Write_ProjectMap has said why
    return QList<mapengine::CaseRef>{{kTable, QString::number(caseSerial)}};
  };
  hooks.undo = [&] { projectType = oldType; };
  hooks.settled = [&] { finishFigureChange(*run.map); };
  hooks.reportUnitFailure = [&](qint32, const mapengine::WorkOutcome& outcome) {
    reportCaseUnitFailure(parent, outcome);
  };
  hooks.logLine = [&] { return QStringLiteral("【") + mineName + QStringLiteral("】划定矿区申请登记办理完成!"); };

  const CompletionContext context = mapCompletionContext(
      run.connection, run.map,
      [](qint32 caseSerial) { return QStringLiteral("划定矿区申请序号%1办理完成").arg(caseSerial); }, run.logPath,
      parent);
  return runCompletion(context, hooks, serial);
}

#include "forms/cases/CompletionRunner.h"

#include "common/core/helpers/OperationLog.h"
#include "mapengine/MapLibrary.h"

namespace {

forms::CompletionStatus storeInUnit(const forms::CompletionContext& context, const forms::CompletionHooks& hooks,
                                    qint32 serial) {
  mapengine::UnitOfWork unit(*context.library, &context.connection, context.redraw,
                             context.workLabel ? context.workLabel(serial) : QString());
  const auto unitFailed = [&](const mapengine::WorkOutcome& outcome) {
    if (hooks.undo) hooks.undo();
    if (hooks.reportUnitFailure) hooks.reportUnitFailure(serial, outcome);
    return forms::CompletionStatus::Failed;
  };
  if (!unit.started()) return unitFailed(unit.commit());
  if (hooks.store && !hooks.store(serial)) {
    if (hooks.undo) hooks.undo();
    return forms::CompletionStatus::Failed;
  }
  if (hooks.figure) {
    const std::optional<QList<mapengine::CaseRef>> cases = hooks.figure(serial);
    if (!cases) {
      if (hooks.undo) hooks.undo();
      return forms::CompletionStatus::Failed;
    }
    unit.noteCases(*cases);
  }
  if (const mapengine::WorkOutcome outcome = unit.commit(); !outcome.ok()) return unitFailed(outcome);
  if (hooks.settled) hooks.settled();
  return forms::CompletionStatus::Completed;
}

}  // namespace

namespace forms {

QString mapClosedText() {
  return QStringLiteral("图库未打开，项目不能办理完成！");
}

CompletionOutcome runCompletion(const CompletionContext& context, const CompletionHooks& hooks, qint32 serial) {
  if (hooks.refuse) {
    const CompletionStatus refused = hooks.refuse(serial);
    if (refused != CompletionStatus::Completed) return {refused, serial};
  }
  if (!context.library) {
    ui::answerOf(context.ask, {mapClosedText(), QStringLiteral("错误"), ui::MsgIcon::Critical});
    return {CompletionStatus::Failed, serial};
  }
  // The checks look at the map as other clerks have left it.
  context.library->refresh();
  if (hooks.prepare && !hooks.prepare(serial)) return {CompletionStatus::Failed, serial};
  if (hooks.ask && !hooks.ask(serial)) return {CompletionStatus::Stopped, serial};

  const CompletionStatus stored = storeInUnit(context, hooks, serial);
  if (stored != CompletionStatus::Completed) return {stored, serial};
  if (hooks.logLine) {
    if (const QString line = hooks.logLine(); !line.isEmpty()) {
      const TextFile::Result logged = files::OperationLog(context.logPath).WriteLog(line);
      if (!logged.ok()) ui::answerOf(context.ask, {logged.message, QStringLiteral("提示"), ui::MsgIcon::Warning});
    }
  }
  return {CompletionStatus::Completed, serial};
}

}  // namespace forms

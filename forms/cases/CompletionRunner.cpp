/*
 * Drives one completion through the screen's hooks. runCompletion settles the steps that need no
 * unit, then askAndStore repeats a round of questions and writes until storeInUnit no longer asks
 * for another. Each round opens its own unit of work, so a round given up passes nothing to the
 * next except what the hooks themselves remember. The serial that prepare leaves behind is the one
 * handed to the rounds.
 */
#include "forms/cases/CompletionRunner.h"

#include "common/core/helpers/OperationLog.h"
#include "common/core/ui/MessageService.h"
#include "forms/cases/CaseRecheck.h"
#include "mapengine/MapLibrary.h"

namespace {

// What the unit came to: a status, or the questions must be asked afresh.
struct UnitResult {
  // Failed by default, so an empty UnitResult{} means failed with no further round.
  forms::CompletionStatus status = forms::CompletionStatus::Failed;
  bool askAgain = false;
};

UnitResult storeInUnit(const forms::CompletionContext& context, const forms::CompletionHooks& hooks, qint32 serial) {
  mapengine::UnitOfWork unit(*context.library, &context.connection, context.redraw,
                             context.workLabel ? context.workLabel(serial) : QString());
  const auto rolledBack = [&] {
    if (hooks.undo) hooks.undo();
    return UnitResult{};
  };
  const auto unitFailed = [&](const mapengine::WorkOutcome& outcome) {
    if (hooks.undo) hooks.undo();
    if (hooks.reportUnitFailure) hooks.reportUnitFailure(serial, outcome);
    return UnitResult{};
  };
  // commit() on a unit that did not start is called for its outcome, which says why. undo runs
  // here too, before store has been called, so that hook must cope with having nothing to put
  // back.
  if (!unit.started()) return unitFailed(unit.commit());
  if (hooks.recheck) {
    const forms::Recheck again = hooks.recheck(serial);
    if (again == forms::Recheck::Failed) return rolledBack();
    // Nothing has been stored in this round yet, so undo is not called; the unit ends uncommitted.
    if (again == forms::Recheck::Changed) return {forms::CompletionStatus::Stopped, true};
  }
  if (hooks.store && !hooks.store(serial)) return rolledBack();
  if (hooks.figure) {
    const std::optional<QList<mapengine::CaseRef>> cases = hooks.figure(serial);
    // An empty list is a success with no case to note; nullopt alone rolls back.
    if (!cases) return rolledBack();
    unit.noteCases(*cases);
  }
  if (const mapengine::WorkOutcome outcome = unit.commit(); !outcome.ok()) return unitFailed(outcome);
  if (hooks.settled) hooks.settled();
  return {forms::CompletionStatus::Completed};
}

// The questions, then the unit; again from the questions while what they rested on changes.
forms::CompletionStatus askAndStore(const forms::CompletionContext& context, const forms::CompletionHooks& hooks,
                                    qint32 serial) {
  for (int round = 0; round < ui::kAskAfreshRounds; ++round) {
    // The checks look at the map as other clerks have left it.
    if (round > 0) context.library->refresh();
    if (hooks.ask && !hooks.ask(serial)) return forms::CompletionStatus::Stopped;
    // What the unit tells the clerk comes after it has closed.
    ui::HeldMessages later;
    // The unit is local to storeInUnit and is gone before later leaves its scope.
    const UnitResult stored = storeInUnit(context, hooks, serial);
    if (!stored.askAgain) return stored.status;
  }
  ui::answerOf(context.ask, caserecheck::takenMeanwhileMessage());
  return forms::CompletionStatus::Refused;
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

  const CompletionStatus stored = askAndStore(context, hooks, serial);
  if (stored != CompletionStatus::Completed) return {stored, serial};
  if (hooks.logLine) {
    if (const QString line = hooks.logLine(); !line.isEmpty()) {
      // A log that cannot be written gives a warning and the result stays Completed, as the unit
      // has committed by now.
      const TextFile::Result logged = files::OperationLog(context.logPath).WriteLog(line);
      if (!logged.ok()) ui::answerOf(context.ask, {logged.message, QStringLiteral("提示"), ui::MsgIcon::Warning});
    }
  }
  return {CompletionStatus::Completed, serial};
}

}  // namespace forms

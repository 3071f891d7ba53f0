#pragma once
// The completion (办理完成) of a case screen, the same for every kind of case: the checks, the
// questions, then in one unit of work over the register, the map library and its attribute database
// the case's rows and its figure, and at last the line of the operation log. A screen configures it
// with hooks; what it leaves empty is skipped.
//
// Order of a run:
//   refuse   - refusals that need no store (the case cannot be completed: message shown)
//   map      - the map library must be open ("图库未打开，项目不能办理完成！")
//   prepare  - what must be stored before the checks (a case never saved is stored first)
//   ask      - the spatial checks and the clerk's questions; No stops, nothing is changed
//   recheck  - inside the unit, the checks the questions rested on made again: when what they saw has
//              changed meanwhile (another clerk's work), the unit is given up and the run goes back to
//              ask, which asks afresh (after ui::kAskAfreshRounds rounds the run stops with the
//              handled-meanwhile message)
//   store    - the register's rows of the completed case, inside the unit
//   figure   - the figure moved between the registration layers, inside the unit
//   commit   - the unit commits every store or none; settled() runs after it
//   log      - the operation log's line, only when everything is stored
//
// Nobody waits on a person inside the unit: the questions are all asked before it opens, and what the
// steps inside it tell the clerk (through ui::show) is held back until it has closed
// (ui::HeldMessages).

#include "common/core/ui/Message.h"
#include "mapengine/UnitOfWork.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace db {
class Connection;
}
namespace mapengine {
class MapLibrary;
}

namespace forms {

enum class CompletionStatus {
  Completed,  // stored, figure moved, logged
  Stopped,    // the clerk answered No or cancelled: nothing changed
  Refused,    // the case cannot be completed (message shown): nothing changed
  Failed      // a store or the figure failed (message shown): nothing changed (when the map could not
              // be put back at once, the message says so and the next login does it)
};

struct CompletionOutcome {
  CompletionStatus status = CompletionStatus::Failed;
  qint32 serial = 0;  // the case's 申请序号 (a new one when prepare had to insert the case)
};

/// What the checks made again inside the unit found.
enum class Recheck {
  Same,     // what the clerk was asked about still holds
  Changed,  // it changed meanwhile: the questions are asked afresh
  Failed    // the checks could not be made (told): nothing is changed
};

/// The per-screen parts of a completion. Every hook receives the case's 申请序号 as it stands at
/// that step. A hook that returns false or a failed status has shown its message.
struct CompletionHooks {
  /// Refusals before anything is stored: Refused or Failed ends the run, Completed goes on.
  std::function<CompletionStatus(qint32 serial)> refuse;
  /// Stores what must exist before the checks; may give the case its serial. False: Failed.
  std::function<bool(qint32& serial)> prepare;
  /// The checks and questions after prepare, before the unit opens; false: Stopped. Run again when
  /// recheck finds that what they rested on has changed.
  std::function<bool(qint32 serial)> ask;
  /// Inside the unit, before store: the checks the questions rested on, made again (nothing written).
  /// It shows no question.
  std::function<Recheck(qint32 serial)> recheck;
  /// The register's writes of the completion, inside the unit. False: the unit rolls back.
  std::function<bool(qint32 serial)> store;
  /// The figure's writes inside the unit; the cases whose figures changed (for the unit's journal),
  /// or nullopt when the figure failed (the unit rolls back).
  std::function<std::optional<QList<mapengine::CaseRef>>(qint32 serial)> figure;
  /// Puts back what store changed in memory when the unit did not commit.
  std::function<void()> undo;
  /// After the unit committed (map refresh).
  std::function<void()> settled;
  /// Tells the clerk why the unit did not commit (the failed step inside it has shown its own message
  /// already; this is for a unit that could not begin or commit).
  std::function<void(qint32 serial, const mapengine::WorkOutcome& outcome)> reportUnitFailure;
  /// The operation log's line; empty: no line.
  std::function<QString()> logLine;
};

/// The stores and context of one completion.
struct CompletionContext {
  db::Connection& connection;            // the register
  mapengine::MapLibrary* library;        // null: the map is not open and the case is not completed
  mapengine::UnitOfWork::Redraw redraw;  // draws journaled cases again when the register refuses
  /// Names the unit in the journal ("申请序号n办理完成"), from the serial after prepare.
  std::function<QString(qint32 serial)> workLabel;
  QString logPath;  // the operation log (VOR.LOG)
  ui::Ask ask;      // shows the messages (an empty one shows none and takes their defaults)
};

/// The text shown when the map library is not open.
QString mapClosedText();

/// Runs a completion: the steps above with the screen's hooks.
CompletionOutcome runCompletion(const CompletionContext& context, const CompletionHooks& hooks, qint32 serial);

}  // namespace forms

/*
 * Connects a session with the code that works on it: the parameter callbacks are installed before
 * the login, the toolbar commands after it. The callbacks keep references into the session, so it
 * has to stay in place as long as they can be called.
 */
#include "veridane/program/VeridaneAreas.h"

#include "common/core/runtime/ProgramFolder.h"
#include "common/core/ui/ErrorBox.h"
#include "veridane/checks/CheckCommands.h"
#include "veridane/checks/CheckParams.h"
#include "veridane/lists/ListCommands.h"
#include "veridane/lists/RightsListCommands.h"
#include "veridane/program/Session.h"
#include "veridane/report/ReportCommands.h"
#include "veridane/shell/DCMain.h"

namespace veridane::program {

void installCheckParams(Session& session) {
  CheckState& checks = session.checks;
  // The program folder is looked up at each load, not when the callback is installed.
  session.state.loadCheckParams = [&checks] { return checks::Load_Check_Para(checks, ProgramFolder::path()); };
  session.state.saveCheckParams = [&checks] {
    if (const db::DbResult saved = checks::Save_Check_Para(checks); !saved)
      ui::showErrorBox(nullptr, saved.nativeCode, QStringLiteral("Save_Check_Para"), saved.message);
    // Reached after a failed save too: the parameter connection is dropped either way, once the
    // message has been shown.
    checks.gParaConn.reset();
  };
}

void registerAreas(DCMain& window, Session& session) {
  VeridaneState& state = session.state;
  checks::registerCheckCommands(window, state, session.checks, session.checkList);
  report::registerReportCommands(window, state);
  lists::registerListCommands(window, state, session.checks, session.lists);
  lists::registerRightsListCommands(window, state, session.checks, session.lists);
}

}  // namespace veridane::program

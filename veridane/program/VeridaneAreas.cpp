#include "veridane/program/VeridaneAreas.h"

#include "common/core/runtime/ProgramFolder.h"
#include "common/core/ui/ErrorBox.h"
#include "veridane/checks/CheckCommands.h"
#include "veridane/checks/CheckParams.h"
#include "veridane/checks/CheckState.h"
#include "veridane/editing/EditingCommands.h"
#include "veridane/editing/RecordEditor.h"
#include "veridane/history/HistoryCommands.h"
#include "veridane/lists/Chk_ID_SEL.h"
#include "veridane/lists/ListCommands.h"
#include "veridane/lists/RightsListCommands.h"
#include "veridane/report/ReportCommands.h"
#include "veridane/shell/DCMain.h"
#include "veridane/shell/VeridaneState.h"

namespace veridane::program {

void installCheckParams(VeridaneState& state) {
  state.loadCheckParams = [] { return checks::Load_Check_Para(checkState(), ProgramFolder::path()); };
  state.saveCheckParams = [] {
    if (const db::DbResult saved = checks::Save_Check_Para(checkState()); !saved)
      ui::showErrorBox(nullptr, saved.nativeCode, QStringLiteral("Save_Check_Para"), saved.message);
    checkState().gParaConn.reset();
  };
}

void registerAreas(DCMain& window, VeridaneState& state) {
  checks::registerCheckCommands(window, state, checkState());
  editing::RecordEditor::historyOpener() = [&state](QWidget* parent, const QString& licence, const QString& serial,
                                                    int kind) {
    history::openHistory(state, checkState(), parent, licence, serial, kind);
  };
  editing::installRecordEditors(state, checkState());
  report::registerReportCommands(window, state);
  editing::RecordEditor::projectPicker() = [&state](QWidget* parent) {
    return state.gMainConn ? lists::Chk_ID_SEL::pick(*state.gMainConn, state, parent) : QString();
  };
  lists::installProjectFinder();
  lists::registerListCommands(window, state, checkState());
  lists::registerRightsListCommands(window, state, checkState());
}

}  // namespace veridane::program

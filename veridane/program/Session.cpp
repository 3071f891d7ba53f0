/*
 * Wires the callbacks through which one work area opens the windows of another, with this
 * session's own state behind them.
 */
#include "veridane/program/Session.h"

#include "veridane/editing/EditingCommands.h"
#include "veridane/history/HistoryCommands.h"
#include "veridane/lists/Chk_ID_SEL.h"
#include "veridane/lists/ListCommands.h"

namespace veridane {

Session::Session() {
  checkList.openEditor = editing::recordEditorOpener(state, checks, editors);
  checkList.findProject = lists::checkListFinder();
  editors.openHistory = [this](QWidget* parent, const QString& licence, const QString& serial, int kind) {
    veridane::history::openHistory(state, checks, history, parent, licence, serial, kind);
  };
  editors.pickProject = [this](QWidget* parent) {
    // Without a main connection no picker is opened and the caller gets an empty string.
    return state.gMainConn ? lists::Chk_ID_SEL::pick(*state.gMainConn, state, parent) : QString();
  };
}

}  // namespace veridane

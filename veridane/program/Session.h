#pragma once
// One session of the tool: the state of the login, of the data checks, of the printed lists and of
// the history tracing, and the windows one work area opens from another. The program builds one
// at start-up and hands its parts to the windows through their constructors; nothing of it is
// process-wide, so sessions on different registers can live side by side in one process.

#include "veridane/checks/CheckState.h"
#include "veridane/checks/DC_Test.h"
#include "veridane/editing/RecordEditor.h"
#include "veridane/history/HistoryState.h"
#include "veridane/lists/ListSettings.h"
#include "veridane/shell/VeridaneState.h"

namespace veridane {

struct Session {
  /// Joins the work areas on this session: the check list's record editors and project finder, the
  /// editors' history window and project picker.
  Session();
  // The joined windows hold references to the members.
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  VeridaneState state;
  CheckState checks;
  lists::ListState lists;
  HistoryState history;
  /// The windows of other areas the check list opens.
  checks::DC_Test::Services checkList;
  /// The windows of other areas the record editors open, and what the editors share.
  editing::RecordEditor::Services editors;
};

}  // namespace veridane

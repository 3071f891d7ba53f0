#pragma once
// The state that the menu and the case windows hand to one another while they are open: the current
// case, the selected figure, which case windows are loaded and the choices the menu passes to the
// window it opens. It changes with every window; the login does not touch it.

#include "common/core/coords/ProjectCood.h"
#include "veltrane/session/OverlapState.h"
#include "veltrane/session/ReportSettings.h"

#include <QString>
#include <array>

namespace session {

struct WindowState {
  coords::CurrentProject gCurProject;  // the current case: table, 申请序号, coordinates, extent, print case
  qint32 gCurEntityOID = 0;
  bool gRegBrowse = false;
  QString gQueryTable;
  std::array<bool, 101> gQueryFieldFlags{};  // the chosen columns of the query windows' field lists
  int gStaKind = 0;
  int gStaGroup = 0;
  int gStaStandard = 0;
  /// The settings of the three statistics reports, kept for the program's run (empty until each
  /// report's first opening fills its defaults).
  Report_Settings gPriceStaSet;
  Report_Settings gIssueStaSet;
  Report_Settings gMineralStaSet;
  /// Register, update, extent, Finish, Pertect_Area, Pre_Area, Cession: set while the window is loaded.
  std::array<bool, 7> gOpenRegForms{};
  /// The target directory last confirmed for the split by province; kept for the program's run.
  QString gSplitTargetDir;
  /// What the last overlap check left: result lines, hit flags, the no-overlap flag.
  spatial::OverlapState overlap;
};

}  // namespace session

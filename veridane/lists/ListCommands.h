#pragma once
// The lists area's commands: the reconciliation list behind the main window's 数据核对, and the
// project finder behind the check list's 项目定位.

#include "veridane/checks/DC_Test.h"

namespace veridane {
class DCMain;
struct VeridaneState;
struct CheckState;
}  // namespace veridane

namespace veridane::lists {

struct ListState;

/// The check list's project finder: Proj_Find over the list's rows, modal over the list.
checks::DC_Test::ProjectFinder checkListFinder();

/// 数据核对 (CHECK) opens the reconciliation list as a child window of the main window, its 核对清单
/// the check-list viewer; both on the given session state (not owned: it must outlive the window).
void registerListCommands(DCMain& window, VeridaneState& state, CheckState& checks, ListState& lists);

}  // namespace veridane::lists

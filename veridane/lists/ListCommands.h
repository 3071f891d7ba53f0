#pragma once
// The lists area's commands: the reconciliation list behind the main window's 数据核对, and the
// project finder behind the check list's 项目定位.

namespace veridane {
class DCMain;
struct VeridaneState;
struct CheckState;
}  // namespace veridane

namespace veridane::lists {

void installProjectFinder();

/// 数据核对 (CHECK) opens the reconciliation list as a child window of the main window.
void registerListCommands(DCMain& window, VeridaneState& state, CheckState& checks);

}  // namespace veridane::lists

#pragma once
// The data checks' commands in the tool's main window: 数据检查 opens the check list.

namespace veridane {
class DCMain;
struct VeridaneState;
struct CheckState;
}  // namespace veridane

namespace veridane::checks {

/// Binds the main window's DCTEST button to the check list: the window opens maximised as an MDI
/// child, the main window's toolbar and status bar are hidden while it is open.
void registerCheckCommands(DCMain& window, VeridaneState& state, CheckState& checks);

}  // namespace veridane::checks

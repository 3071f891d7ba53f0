#pragma once
// The rights lists in the tool's main window: the items 采矿权上报清单(&R) and 划定矿区范围上报清单(&H)
// of 数据上报 open the list window of their kind as a child window and hide the main window's
// toolbar and status bar until it closes.

namespace veridane {
class DCMain;
struct CheckState;
struct VeridaneState;
}  // namespace veridane

namespace veridane::lists {

struct ListState;

/// The two items on the given session state (not owned: it must outlive the main window).
void registerRightsListCommands(DCMain& window, VeridaneState& state, CheckState& checks, ListState& lists);

}  // namespace veridane::lists

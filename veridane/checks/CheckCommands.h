#pragma once
// The data checks' commands in the tool's main window: 数据检查 opens the check list.

#include "veridane/checks/DC_Test.h"

namespace veridane {
class DCMain;
struct VeridaneState;
struct CheckState;
}  // namespace veridane

namespace veridane::checks {

/// Binds the main window's DCTEST button to the check list: the window opens maximised as an MDI
/// child, the main window's toolbar and status bar are hidden while it is open. The lists open the
/// session's windows of other areas (services, read when a list opens).
void registerCheckCommands(DCMain& window, VeridaneState& state, CheckState& checks, const DC_Test::Services& services);

}  // namespace veridane::checks

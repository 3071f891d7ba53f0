#pragma once
// The work areas of the tool put together: the check parameters' load and save on the state before
// the login, and after it the check lists, the record editors, the report dialogs, the project
// lists and the history registered with the main window's toolbar.

namespace veridane {
class DCMain;
struct VeridaneState;
}  // namespace veridane

namespace veridane::program {

/// The load and save of the check parameters, before the start-up reads them.
void installCheckParams(VeridaneState& state);
/// Registers every work area with the logged-in main window.
void registerAreas(DCMain& window, VeridaneState& state);

}  // namespace veridane::program

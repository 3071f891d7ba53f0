#pragma once
// The work areas of the tool put together on a session: the check parameters' load and save on its
// state before the login, and after it the check lists, the record editors, the report dialogs,
// the project lists and the history registered with the main window's toolbar.

namespace veridane {
class DCMain;
struct Session;
}  // namespace veridane

namespace veridane::program {

/// The load and save of the check parameters, before the start-up reads them.
void installCheckParams(Session& session);
/// Registers every work area with the logged-in main window; the session must outlive the window.
void registerAreas(DCMain& window, Session& session);

}  // namespace veridane::program

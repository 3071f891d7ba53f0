#include "veltrane/session/AppState.h"

namespace session {

AppState::AppState() = default;

// The map window may reach any part of the state while it closes: drop it while all are alive. Then
// the stores close in the exit path's order, whichever way the program ends.
AppState::~AppState() {
  if (mapWindowCloser) mapWindowCloser();
  closeAll();
}

void AppState::closeAll() {
  remote.closeLink();
  MapSession::close();
  if (gMainConn) gMainConn->close();
}

}  // namespace session

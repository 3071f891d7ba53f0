#include "veltrane/session/AppState.h"

namespace session {

AppState::AppState() = default;

// The map window may reach any part of the state while it closes: drop it while all are alive.
AppState::~AppState() {
  if (mapWindowCloser) mapWindowCloser();
}

void AppState::closeAll() {
  remote.closeLink();
  MapSession::close();
  if (gMainConn) gMainConn->close();
}

namespace {
std::unique_ptr<AppState>& instance() {
  static std::unique_ptr<AppState> state = std::make_unique<AppState>();
  return state;
}
}  // namespace

AppState& appState() {
  return *instance();
}

void resetAppState() {
  instance() = std::make_unique<AppState>();
}

}  // namespace session

#include "veltrane/session/AppState.h"

#include <cstdlib>

AppState::AppState() {
  endProgram = [] { std::exit(0); };
  mapContext.library = &oSpaDB;
}

AppState::~AppState() {
  if (mapWindowCloser) mapWindowCloser();
}

void AppState::closeAll() {
  if (mapWindowCloser) mapWindowCloser();
  rCompoundMap.close();
  oSpaDB.close();
  gMapHandle = 0;
  if (gMapDB) gMapDB->close();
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

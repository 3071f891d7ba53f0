/*
 * Wires up, hands out and closes the one program-wide state, which is created on the first call of
 * appState(). The map window is loaded only on demand, either directly or through the callback
 * given to the map context.
 */
#include "veltrane/shell/AppState.h"

#include "common/ui/MessageService.h"
#include "veltrane/map/frmMap.h"

#include <cstdlib>

AppState::AppState() {
  endProgram = [] { std::exit(0); };
  mapContext.library = &oSpaDB;
  mapContext.mapWindowProvider = [this]() -> MapView* { return loadMapWindow(); };
}

AppState::~AppState() {
  delete mapWindow.data();
}

// Returns the window already loaded, if there is one. After a failed load the null return is
// reached only if endProgram has been replaced by something that returns, since std::exit does
// not.
frmMap* AppState::loadMapWindow() {
  if (mapWindow) return mapWindow;
  auto* window = new frmMap(*this);
  if (!window->load()) {
    delete window;
    ui::MessageService::instance().show(nullptr, {QStringLiteral("CompoundMap open failure!"), QString(),
                                                  ui::MsgIcon::None, ui::MsgButtons::Ok, ui::MsgAnswer::Ok});
    endProgram();
    return nullptr;
  }
  mapWindow = window;
  return window;
}

void AppState::closeAll() {
  // The window goes before the maps and connections are closed, because it was built on this
  // state.
  delete mapWindow.data();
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

// The new state is built before the old one is destroyed. References obtained earlier from
// appState() dangle afterwards.
void resetAppState() {
  instance() = std::make_unique<AppState>();
}

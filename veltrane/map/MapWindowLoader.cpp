#include "veltrane/map/MapWindowLoader.h"

#include "common/core/ui/MessageService.h"
#include "veltrane/session/AppState.h"

void installMapWindow(AppState& state, MapWindowServices services) {
  state.mapWindowLoader = [&state, services]() -> frmMap* {
    if (state.mapWindow) return state.mapWindow;
    auto* loaded = new frmMap(state);
    loaded->services() = services;
    if (!loaded->load()) {
      delete loaded;
      state.mapWindowUnavailable = true;
      ui::MessageService::instance().show(nullptr, {QStringLiteral("CompoundMap open failure!"), QString(),
                                                    ui::MsgIcon::None, ui::MsgButtons::Ok, ui::MsgAnswer::Ok});
      return nullptr;
    }
    state.mapWindowUnavailable = false;
    state.mapWindow = loaded;
    return loaded;
  };
  state.mapWindowCloser = [&state] { delete state.mapWindow.data(); };
  // The figure procedures ask for the map window often: after a failed load they work on the
  // library alone instead of asking (and failing) again.
  state.mapContext.mapWindowProvider = [&state]() -> MapView* {
    if (state.mapWindow) return state.mapWindow.data();
    if (state.mapWindowUnavailable) return nullptr;
    return state.loadMapWindow();
  };
}

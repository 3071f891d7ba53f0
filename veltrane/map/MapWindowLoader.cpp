#include "veltrane/map/MapWindowLoader.h"

#include "common/core/ui/MessageService.h"
#include "forms/coords/MapView.h"
#include "veltrane/session/AppState.h"

namespace mapwindow {

frmMap* loadedMapWindow(const session::MapSession& state) {
  return qobject_cast<frmMap*>(state.mapWindow.data());
}

frmMap* loadMapWindow(session::MapSession& state) {
  return qobject_cast<frmMap*>(state.loadMapWindow());
}

void installMapWindow(session::AppState& state, MapWindowServices services) {
  state.mapWindowLoader = [&state, services]() -> QWidget* {
    if (state.mapWindow) return state.mapWindow;
    auto* loaded = new frmMap(state);
    loaded->services() = services;
    // The window is the map window while it loads: the layer procedures that its loading runs (the
    // case's figure drawn into the case layer) use its map instead of loading another window, which
    // would load another in turn until the stack ran out.
    state.mapWindow = loaded;
    if (!loaded->load()) {
      delete loaded;
      state.mapWindow = nullptr;
      state.mapWindowUnavailable = true;
      ui::MessageService::instance().show(nullptr, {QStringLiteral("CompoundMap open failure!"), QString(),
                                                    ui::MsgIcon::None, ui::MsgButtons::Ok, ui::MsgAnswer::Ok});
      return nullptr;
    }
    state.mapWindowUnavailable = false;
    return loaded;
  };
  state.mapWindowCloser = [&state] { delete state.mapWindow.data(); };
  // The figure procedures ask for the map window often: after a failed load they work on the
  // library alone instead of asking (and failing) again.
  state.mapContext.mapWindowProvider = [&state]() -> forms::MapView* {
    if (frmMap* loaded = loadedMapWindow(state)) return loaded;
    if (state.mapWindowUnavailable) return nullptr;
    return loadMapWindow(state);
  };
}

}  // namespace mapwindow

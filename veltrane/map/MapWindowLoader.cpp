#include "veltrane/map/MapWindowLoader.h"

#include "common/core/ui/MessageService.h"
#include "veltrane/map/frmMap.h"
#include "veltrane/session/AppState.h"

void installMapWindow(AppState& state) {
  state.mapWindowLoader = [&state]() -> frmMap* {
    if (state.mapWindow) return state.mapWindow;
    auto* loaded = new frmMap(state);
    if (!loaded->load()) {
      delete loaded;
      ui::MessageService::instance().show(nullptr, {QStringLiteral("CompoundMap open failure!"), QString(),
                                                    ui::MsgIcon::None, ui::MsgButtons::Ok, ui::MsgAnswer::Ok});
      state.endProgram();
      return nullptr;
    }
    state.mapWindow = loaded;
    return loaded;
  };
  state.mapWindowCloser = [&state] { delete state.mapWindow.data(); };
  state.mapContext.mapWindowProvider = [&state]() -> MapView* { return state.loadMapWindow(); };
}

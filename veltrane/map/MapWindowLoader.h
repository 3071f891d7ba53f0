#pragma once
// The map window of the program: loaded hidden on first use, kept until the exit.

#include "veltrane/map/frmMap.h"

namespace session {
struct AppState;
}
namespace session {
struct MapSession;
}

namespace mapwindow {

/// Installs on the state the loader of the map window (AppState::loadMapWindow), its closer, and the
/// map context's map-window provider; services are handed to every map window it loads. A window
/// that cannot open its compound map shows "CompoundMap open failure!"; the program carries on
/// without the map window (the figure procedures then work on the library alone).
void installMapWindow(session::AppState& state, MapWindowServices services = {});

/// The map window the state has loaded; nullptr when none is loaded.
frmMap* loadedMapWindow(const session::MapSession& state);
/// The map window, loaded hidden when it is not loaded yet; nullptr when it could not open its
/// compound map.
frmMap* loadMapWindow(session::MapSession& state);

}  // namespace mapwindow

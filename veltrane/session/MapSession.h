#pragma once
// The map library of the session and what hangs on it: the library oSpaDB and the compound map
// rCompoundMap that the main window hosts, the attribute database, the context the figure and layer
// procedures work on, and the map window once it is loaded.

#include "common/core/db/Connection.h"
#include "mapengine/CompoundMap.h"
#include "mapengine/MapLibrary.h"
#include "veltrane/coords/MapContext.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class frmMap;

struct MapSession {
  MapSession();
  ~MapSession();
  MapSession(const MapSession&) = delete;
  MapSession& operator=(const MapSession&) = delete;

  mapengine::MapLibrary oSpaDB;         // MAINMENU.oSpaDB: opened at login
  mapengine::CompoundMap rCompoundMap;  // MAINMENU.rCompoundMap: the compound map "项目范围"
  int gMapHandle = 0;
  QString gMapDBPath;  // the attribute database, as the library reports it
  std::unique_ptr<db::Connection> gMapDB;
  /// What the figure and layer procedures work on; filled at login. Its map window is frmMap,
  /// loaded (hidden) on first use.
  MapContext mapContext;
  /// Loads the map window (hidden) on first use and returns it; nullptr when it could not open its
  /// compound map (the program has then been ended). Installed by the map area (installMapWindow).
  std::function<frmMap*()> mapWindowLoader;
  QPointer<frmMap> mapWindow;  // the loaded map window, if any
  /// Drops the map window, when one is loaded. Installed with the loader.
  std::function<void()> mapWindowCloser;

  /// The map window, loaded hidden when it is not loaded yet; nullptr when it could not open its
  /// compound map (the program has then been ended).
  frmMap* loadMapWindow() { return mapWindowLoader ? mapWindowLoader() : nullptr; }
  /// Drops the map window and closes the compound map, the library and the attribute database.
  void close();
};

#pragma once
// What the figure, layer and area procedures work on. The shell owns one (its global state) and
// passes it in; tests build one over a temporary library.

#include "forms/coords/GaussZones.h"
#include "forms/coords/MapView.h"

#include <functional>

class QWidget;

namespace db {
class Connection;
}
namespace mapengine {
class MapLibrary;
}

namespace forms {

struct MapContext {
  mapengine::MapLibrary* library = nullptr;  // the open map library
  db::Connection* mapDb = nullptr;           // the library's attribute database
  db::Connection* mainConn = nullptr;        // the registration database
  /// The map window's map. Asking for it loads the map window (hidden) when it is not loaded yet;
  /// nullptr when there is none (then only the library is changed).
  std::function<MapView*()> mapWindowProvider;
  /// The template kind of layers created on other maps; set by Unify_Cood_Zone through the area
  /// computation.
  LayerTplKind layerTplKind = LayerTplKind::Plane;
  QWidget* parent = nullptr;  // owner of the messages

  MapView* mapWindow() const { return mapWindowProvider ? mapWindowProvider() : nullptr; }
};

}  // namespace forms

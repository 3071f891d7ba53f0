#pragma once
// What the figure, layer and area procedures work on. The shell owns one (its global state) and
// passes it in; tests build one over a temporary library.

#include "common/core/ui/MessageService.h"
#include "forms/coords/GaussZones.h"

#include <functional>

namespace db {
class Connection;
}
namespace mapengine {
class MapLibrary;
}

namespace forms {

class MapView;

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
  /// Shows the messages of the figure and layer procedures (by default without an owner window).
  ui::Ask ask = ui::askOver(nullptr);

  MapView* mapWindow() const { return mapWindowProvider ? mapWindowProvider() : nullptr; }
};

}  // namespace forms

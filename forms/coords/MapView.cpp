/*
 * Opens the compound map only after attaching to the library has succeeded.
 */
#include "forms/coords/MapView.h"

namespace forms {

EngineMapView::EngineMapView(int libraryHandle, const QString& mapName, bool mapWindow) : mMapWindow(mapWindow) {
  if (mMap.attach(libraryHandle)) mMap.open(mapName);
}

}  // namespace forms

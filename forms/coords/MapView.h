#pragma once
// A map control as the figure and layer procedures use it: its layer configurations (the engine's
// compound map, "LayerConfigs") and its redraw. The map window implements it over its own control;
// EngineMapView is a control without a window (the main window's hidden map, tests).

#include "mapengine/CompoundMap.h"

#include <QString>

namespace forms {

class MapView {
 public:
  virtual ~MapView() = default;
  /// True for the map window: layers created for it take their template by the map window's rule
  /// (省行政区 when the map shows it, else 采矿申请登记).
  virtual bool isMapWindow() const = 0;
  /// The control's layer configurations, attached to the library and with its compound map open.
  virtual mapengine::CompoundMap& layerConfigs() = 0;
  /// Redraws the map after figures or layers changed.
  virtual void refresh() = 0;
};

/// A map control without a window: a compound map of the library, opened by name; refresh() does
/// nothing.
class EngineMapView : public MapView {
 public:
  /// Attaches to the open library of the handle and opens the compound map; isOpen() tells whether
  /// both succeeded.
  EngineMapView(int libraryHandle, const QString& mapName, bool mapWindow);

  bool isOpen() const { return mMap.isOpen(); }
  bool isMapWindow() const override { return mMapWindow; }
  mapengine::CompoundMap& layerConfigs() override { return mMap; }
  void refresh() override {}

 private:
  mapengine::CompoundMap mMap;
  bool mMapWindow = false;
};

}  // namespace forms

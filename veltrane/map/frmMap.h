#pragma once
// The map window "矿业权申请登记图". Loading it (also when only its compound-map control is used,
// without showing it) attaches its control to the open map library and opens the compound map
// "矿业权图"; the login's layer rebuild and the figure procedures draw through that control.

#include "veltrane/coords/MapView.h"

#include <QWidget>

struct MapSession;

class frmMap : public QWidget, public MapView {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 5010;

  explicit frmMap(MapSession& state, QWidget* parent = nullptr);

  /// The load: refreshes gMapHandle from the main window's library, attaches the compound-map
  /// control to it and opens "矿业权图". False when that map cannot be opened (the caller shows
  /// "CompoundMap open failure!" and ends the program).
  bool load();

  /// frmMap.oCompoundMap: the window's compound-map control.
  mapengine::CompoundMap& oCompoundMap() { return mCompoundMap; }

  // MapView
  bool isMapWindow() const override { return true; }
  mapengine::CompoundMap& layerConfigs() override { return mCompoundMap; }
  void refresh() override { update(); }

 private:
  MapSession& mState;
  mapengine::CompoundMap mCompoundMap;
};

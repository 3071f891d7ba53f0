#pragma once
// The mouse capture window "鼠标采集数据窗口": shows a compound map on a map of its own and lets
// the user take one point (kind 1), line (2) or rectangle (4) with the mouse; the keyboard scrolls
// and zooms meanwhile and the caption shows the coordinates under the mouse. The caller calls
// Init, shows the window modally and then asks GetShape.

#include "mapcanvas/MapCanvas.h"
#include "mapengine/CompoundMap.h"
#include "mapengine/PointList.h"

#include <QDialog>
#include <optional>

class QLabel;

namespace mapwindow {

class frmGetShape : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 6315;
  explicit frmGetShape(QWidget* parent = nullptr);

  /// The map of the caller's control (its compound map, projection mode and code; the control must
  /// show a compound map) and the kind to capture.
  bool Init(const mapcanvas::MapCanvas& source, int nType);
  /// The captured shape (a point: one point; a line: its vertices; a rectangle: two corners);
  /// false when none was taken.
  bool GetShape(mapengine::PointList& oShape) const;
  /// One step of keyboard browsing (see ScrollMap.h); fProportion 0.2 by default.
  void ScrollMap(int nDir, double fProportion = 0.2);
  mapcanvas::MapCanvas* map() const { return oCompoundMap; }
  QString prompt() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void activate();
  void onKey(int key, int modifiers);
  void onMoved(const QPoint& at);
  void onPressed(const QPoint& at);
  void onPicked(const QPoint& at);
  void finish();

  mapcanvas::MapCanvas* oCompoundMap = nullptr;
  QLabel* lblMessage = nullptr;
  mapengine::CompoundMap mMap;
  int mLibraryHandle = 0;
  QString mMapName;
  int mProjectionMode = 2;
  int mProjectionCode = 1;
  int nType = 0;
  bool mActivated = false;
  bool mZoomed = false;
  bool mZoomingClick = false;  // the click under way is the one that zoomed: its release picks nothing
  bool mDone = false;
  std::optional<mapengine::PointList> mResult;
};

}  // namespace mapwindow

#pragma once
// 图象坐标转换: places an image layer of the map window's map by three control points, each with its
// image position (typed or taken with the mouse in the capture window) and the map coordinates it is
// to take; 确 认 sets up the projection and hands them to the map (ImageTransform), then shows every
// layer and the whole map in the equal-area cylindrical projection.

#include "veltrane/map/ImageTransform.h"

#include <QDialog>
#include <functional>

namespace mapcanvas {
class MapCanvas;
}

class QComboBox;
class QLineEdit;
class QPushButton;

namespace mapwindow {

class ImgTransForm : public QDialog {
  Q_OBJECT
 public:
  struct Hooks {
    /// Takes a point in the capture window; nothing when none was taken. Empty: frmGetShape.
    std::function<std::optional<mapengine::MapPoint>(QWidget* parent)> capturePoint;
    /// Shows the whole map and redraws it.
    std::function<void()> showWholeMap;
    /// Sets the projection mode and code of the map window's map.
    std::function<void(int mode, int code)> setProjection{};
  };

  /// On the map window's map control, which must show a compound map.
  ImgTransForm(mapcanvas::MapCanvas& map, Hooks hooks, QWidget* parent = nullptr);

  /// SetThisLayer: the image layer to place.
  void SetThisLayer(const QString& layer);

  QComboBox* ProjectionMethod() const { return mProjection; }
  QLineEdit* txtScale() const { return mScale; }
  /// The box of control point k (0 to 2), field f: 0 原X坐标, 1 原Y坐标, 2 新X坐标, 3 新Y坐标.
  QLineEdit* box(int k, int f) const { return mBoxes[4 * k + f]; }
  QPushButton* cmdSelect(int k) const { return mSelect[k]; }
  QPushButton* cmdClear() const { return mClear; }
  QPushButton* cmdOK() const { return mOk; }
  QPushButton* cmdCancel() const { return mCancel; }

 private:
  void capture(int k);
  void confirm();

  mapcanvas::MapCanvas& mCanvas;
  mapengine::CompoundMap& mMap;
  Hooks mHooks;
  QString mLayer;  // empty until handed over
  mapengine::ImageProjection mProjectionObject;
  QComboBox* mProjection = nullptr;
  QLineEdit* mScale = nullptr;
  QLineEdit* mBoxes[12] = {};
  QPushButton* mSelect[3] = {};
  QPushButton* mClear = nullptr;
  QPushButton* mOk = nullptr;
  QPushButton* mCancel = nullptr;
};

}  // namespace mapwindow

#pragma once
// The locating window "定位": a place of a district layer (地理位置定位) or a mining right,
// planning or delineated area (矿业权项目定位) by part of its name.

#include "common/core/db/ReadResults.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
namespace session {
struct AppState;
}

namespace mapwindow {
class MapWindowAccess;

class frmOrientate : public QDialog {
  Q_OBJECT
 public:
  frmOrientate(MapWindowAccess& map, session::AppState& state, QWidget* parent = nullptr);

  void setRightMode(bool right);
  bool isPlaceMode() const;
  QComboBox* layerBox() const { return Combo1; }
  QLineEdit* nameBox() const { return Text1; }
  /// 定位 (Enter: also with an empty name); closes the window when found, else says so.
  void locate(bool fromEnter = false);
  /// True when found and shown; the failure when the layer or register cannot be read.
  db::ReadResult<bool> Locate_Place(const QString& layer, const QString& name);
  db::ReadResult<bool> Locate_Right(const QString& layer, const QString& name);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showFound(qint64 oid, bool areaFigure);
  void layerChosen();

  MapWindowAccess& mMap;
  session::AppState& mState;
  QRadioButton* Option1[2] = {nullptr, nullptr};
  QGroupBox* Frame1 = nullptr;
  QLabel* Label1 = nullptr;
  QComboBox* Combo1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Text1 = nullptr;
};

}  // namespace mapwindow

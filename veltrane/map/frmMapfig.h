#pragma once
// 图层显示比例配置: the visibility, the display scale range and the order of the map window's layers.
// Visibility and scale range change the layer's configuration at once; the order is a working copy
// in the list until 确 定 applies it, commits and redraws. Modeless.

#include "forms/coords/MapContext.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace mapengine {
class CompoundMap;
}

namespace mapwindow {

class frmMapfig : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 5510;

  /// Works on the map of the context's map window (view); nothing to do without one.
  frmMapfig(forms::MapContext& context, QWidget* parent = nullptr);

  QListWidget* oldMaplayers() const { return mList; }
  QCheckBox* Check1() const { return mVisible; }
  QLineEdit* Text1() const { return mLargest; }
  QLineEdit* Text2() const { return mSmallest; }
  QPushButton* oCmdup() const { return mUp; }
  QPushButton* oCmdDown() const { return mDown; }
  QPushButton* oCmdOK() const { return mOk; }
  QPushButton* oCmdcancel() const { return mCancel; }

  void InitMaplayers();
  /// A click on the list's entry at row (what the mouse does).
  void clickLayer(int row);
  /// Leaving Text1 or Text2: both bounds of the selected layer from the two boxes.
  void storeScales();

  /// Moves each named configuration, from the top, to its position in the list; a name the map no
  /// longer has is passed over, an empty one ends the list.
  static void applyOrder(mapengine::CompoundMap& map, const QStringList& names);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void swap(int offset);
  void confirm();

  forms::MapContext& mContext;
  mapengine::CompoundMap* mMap = nullptr;
  bool mFirstSelection = false;
  QListWidget* mList = nullptr;
  QGroupBox* mScaleFrame = nullptr;
  QCheckBox* mVisible = nullptr;
  QLineEdit* mLargest = nullptr;
  QLineEdit* mSmallest = nullptr;
  QPushButton* mUp = nullptr;
  QPushButton* mDown = nullptr;
  QPushButton* mOk = nullptr;
  QPushButton* mCancel = nullptr;
};

}  // namespace mapwindow

#pragma once
// The small information windows of a picked figure: 矿山信息 (frmQueryLJS), 划定矿区范围 (hd_info)
// and 国家规划范围 (gj_info). Each shows captioned labels (txtfield) and, for the first two, the
// button 矿区坐标 that opens the coordinate view of the picked record.

#include "veltrane/map/PickInfo.h"

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

namespace mapwindow {

class InfoPopup : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 5410;
  InfoPopup(PopupKind kind, QWidget* parent = nullptr);

  PopupKind kind() const { return mKind; }
  /// Writes every label (values in caption order; missing ones empty).
  void fill(const QStringList& values);
  QString value(int index) const;
  /// What 矿区坐标 runs (the coordinate view); the button is disabled while none is set.
  void setShowCoordinates(std::function<void()> show);
  /// Shows the window at the left edge of the screen, the bottom of its frame 400 twips above the
  /// bottom of the screen's room for windows, raised above keepClear (global pixels, the map window's
  /// status panel with its scale) where it would cover it; and brings it forward.
  void showAtPlace(const QRect& keepClear = QRect());

 private:
  PopupKind mKind;
  QList<QLabel*> txtfield;
  QPushButton* Command1 = nullptr;
  std::function<void()> mShowCoordinates;
};

}  // namespace mapwindow

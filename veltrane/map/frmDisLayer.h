#pragma once
// 图层数据导入: the registration layers to draw afresh from the register are double-clicked from
// 现有图层 into 选定图层; 确定 rebuilds them in that order (LayerRebuild), each with its message, and
// closes the window.

#include "forms/coords/MapContext.h"

#include <QDialog>

class QListWidget;
class QProgressBar;
class QPushButton;

namespace mapwindow {

class frmDisLayer : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 4430;

  explicit frmDisLayer(forms::MapContext& context, QWidget* parent = nullptr);

  QListWidget* List1() const { return mOffered; }
  QListWidget* List2() const { return mChosen; }
  QProgressBar* PBar() const { return mBar; }
  QPushButton* cmdOK() const { return mOk; }
  QPushButton* CmdCancel() const { return mCancel; }

  /// Double-click on an entry of List1: adds it to List2 unless it is there already.
  void chooseLayer(const QString& layer);

 private:
  void rebuild();

  forms::MapContext& mContext;
  QListWidget* mOffered = nullptr;
  QListWidget* mChosen = nullptr;
  QProgressBar* mBar = nullptr;
  QPushButton* mOk = nullptr;
  QPushButton* mCancel = nullptr;
};

}  // namespace mapwindow

#pragma once
// The confirmation before a case is completed: exec() returns Accepted for "完成 "; "取消" and the
// close box reject.

#include <QDialog>

class QPushButton;

namespace veltrane {

class wkFin : public QDialog {
  Q_OBJECT
 public:
  explicit wkFin(QWidget* parent = nullptr);

  /// Command1(0) "完成 " and Command1(1) "取消".
  QPushButton* button(int index) const { return mCommand[index]; }

 private:
  QPushButton* mCommand[2] = {};
};

}  // namespace veltrane

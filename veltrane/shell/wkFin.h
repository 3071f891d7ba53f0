#pragma once
// The confirmation before a case is completed: "完成 " sets gWorkFinished, "取消" clears it, and
// closing the box leaves it as it was (the case screens clear it before they ask).

#include <QDialog>

class QPushButton;
struct AppState;

class wkFin : public QDialog {
  Q_OBJECT
 public:
  explicit wkFin(AppState& state, QWidget* parent = nullptr);

  /// Command1(0) "完成 " and Command1(1) "取消".
  QPushButton* button(int index) const { return mCommand[index]; }

 private:
  void answer(bool finished);
  AppState& mState;
  QPushButton* mCommand[2] = {};
};

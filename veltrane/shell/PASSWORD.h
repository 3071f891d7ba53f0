#pragma once
// The administrator password dialog "密码" of the glossary editor: three tries; it reports through
// gDlgResult, which the editor sets to 1 and which becomes 0 when the password is right.

#include <QDialog>

class QLineEdit;
class QPushButton;
struct AppState;

class PASSWORD : public QDialog {
  Q_OBJECT
 public:
  explicit PASSWORD(AppState& state, QWidget* parent = nullptr);

  /// 确  认 (also Enter in the box and Escape): checks the box's text.
  void confirm();

  QLineEdit* text1() const { return mText1; }
  int failures() const { return mFailures; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  AppState& mState;
  QLineEdit* mText1;
  QPushButton* mCommand1;
  int mFailures = 0;
};

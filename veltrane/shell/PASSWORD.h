#pragma once
// The administrator password dialog "密码" of the glossary editor: three tries. exec() returns
// Accepted only when the password was right (a third wrong one or the close box: Rejected).

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace veltrane {

class PASSWORD : public QDialog {
  Q_OBJECT
 public:
  explicit PASSWORD(QWidget* parent = nullptr);

  /// 确  认 (also Enter in the box and Escape): checks the box's text.
  void confirm();

  QLineEdit* text1() const { return mText1; }
  int failures() const { return mFailures; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QLineEdit* mText1;
  QPushButton* mCommand1;
  int mFailures = 0;
};

}  // namespace veltrane

#pragma once
// The buffer width dialog: a width in metres; 确认 accepts only a number ("请输入缓冲区宽度数值！"
// otherwise), 放弃 cancels. It opens with the width last confirmed.

#include <QDialog>

class QLineEdit;

namespace mapwindow {

class frmBuffWidth : public QDialog {
  Q_OBJECT
 public:
  explicit frmBuffWidth(const QString& lastWidth, QWidget* parent = nullptr);
  QString Text1() const;
  void setText1(const QString& text);
  /// 确认: accepts when the text is a number, else says so and stays open.
  void confirm();

 private:
  QLineEdit* mText1 = nullptr;
};

}  // namespace mapwindow

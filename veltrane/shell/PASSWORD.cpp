/*
 * Asks for the administrator password and closes with a result the caller reads from exec(). The
 * button and the keys all lead to confirm(), which passes the text to AdminPassword and either
 * accepts, asks again or gives up. The failure count belongs to the dialog object, so a new dialog
 * starts again from zero.
 */
#include "veltrane/shell/PASSWORD.h"

#include "common/core/ui/MessageService.h"
#include "veltrane/shell/AdminPassword.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace veltrane {

PASSWORD::PASSWORD(QWidget* parent)
    : QDialog(parent), mText1(new QLineEdit(this)), mCommand1(new QPushButton(QStringLiteral("确  认"), this)) {
  setWindowTitle(QStringLiteral("密码"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* prompt = new QLabel(QStringLiteral("请输入管理员密码:"), this);
  QFont font(QStringLiteral("宋体"));
  font.setPointSizeF(10.5);
  prompt->setFont(font);
  auto* picture = new QLabel(this);
  picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
  mText1->setEchoMode(QLineEdit::Password);
  mCommand1->setDefault(true);
  connect(mCommand1, &QPushButton::clicked, this, &PASSWORD::confirm);
  connect(mText1, &QLineEdit::returnPressed, this, &PASSWORD::confirm);

  auto* grid = new QGridLayout(this);
  grid->addWidget(picture, 0, 0, 2, 1);
  grid->addWidget(prompt, 0, 1);
  grid->addWidget(mText1, 1, 1);
  grid->addWidget(mCommand1, 2, 1, Qt::AlignRight);
  // The size follows the contents but is at least 300 pixels wide, and the user cannot change it.
  setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

void PASSWORD::keyPressEvent(QKeyEvent* event) {
  // 确  认 is also the cancel button: Escape presses it. The close box rejects.
  if (event->key() == Qt::Key_Escape) {
    confirm();
    return;
  }
  QDialog::keyPressEvent(event);
}

void PASSWORD::confirm() {
  if (AdminPassword::check(mText1->text())) {
    accept();
    return;
  }
  ++mFailures;
  // The count is raised before this test, so failures 1 and 2 clear the box for another try and
  // failure 3 closes the dialog.
  if (mFailures >= 3) {
    ui::critical(this, QStringLiteral("密码输入错误，无法执行加密操作..."), QStringLiteral("错误"));
    done(QDialog::Rejected);
    return;
  }
  ui::critical(this, QStringLiteral("密码输入错误，请重新输入..."), QStringLiteral("错误"));
  mText1->clear();
  mText1->setFocus();
}

}  // namespace veltrane

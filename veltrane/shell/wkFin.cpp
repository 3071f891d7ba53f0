/*
 * Builds a small fixed-size question dialog from two rows: an icon with the text, and a red italic
 * word with the two buttons. The buttons are wired straight to accept and reject, so the answer
 * reaches the caller as the dialog's result and no state of its own is kept.
 */
#include "veltrane/shell/wkFin.h"

#include "common/gui/ui/OwnCaption.h"
#include "common/gui/ui/Twips.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace veltrane {

wkFin::wkFin(QWidget* parent) : QDialog(parent, Qt::Tool) {
  setWindowTitle(QStringLiteral("提示"));
  QFont base(QStringLiteral("宋体"));
  base.setPointSizeF(10.5);
  setFont(base);

  auto* picture = new QLabel(this);
  picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  auto* text = new QLabel(QStringLiteral("  按下完成按钮后，该项目办理完成！"), this);
  QFont twelve(QStringLiteral("宋体"));
  twelve.setPointSize(12);
  text->setFont(twelve);
  auto* done = new QLabel(QStringLiteral("完成"), this);
  QFont italic = twelve;
  italic.setItalic(true);
  done->setFont(italic);
  done->setStyleSheet(QStringLiteral("color: red;"));

  // The index is the contract of button(): 0 accepts, 1 rejects.
  mCommand[0] = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("完成 "), this);
  mCommand[1] = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("取消"), this);
  connect(mCommand[0], &QPushButton::clicked, this, &QDialog::accept);
  connect(mCommand[1], &QPushButton::clicked, this, &QDialog::reject);

  auto* top = new QHBoxLayout;
  top->addWidget(picture);
  top->addWidget(text, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(done);
  buttons->addStretch();
  buttons->addWidget(mCommand[0]);
  buttons->addWidget(mCommand[1]);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);
  // The size hint is read after both rows are in the layout. In each direction the larger of the
  // set size and the hint wins, so a wide font cannot cut off the text.
  setFixedSize(QSize(ui::twipsToPixels(4650), ui::twipsToPixels(1905)).expandedTo(sizeHint()));
  ui::drawFixedBorder(this);  // fixed border, a close box, no minimise or maximise
}

}  // namespace veltrane

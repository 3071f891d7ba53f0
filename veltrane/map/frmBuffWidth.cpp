/*
 * Asks for one width and keeps it as text. The constructor fills the field and wires the buttons,
 * 确认 goes through confirm, and Text1 returns exactly what was typed, so a caller that needs a
 * number converts it itself.
 */
#include "veltrane/map/frmBuffWidth.h"

#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/MessageService.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mapwindow {

frmBuffWidth::frmBuffWidth(const QString& lastWidth, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmBuffWidth"));
  setWindowTitle(QStringLiteral("缓冲区宽度"));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("缓冲区宽度(米)"), this));
  mText1 = new QLineEdit(lastWidth, this);
  mText1->setObjectName(QStringLiteral("Text1"));
  row->addWidget(mText1);
  layout->addLayout(row);
  auto* buttons = new QHBoxLayout;
  auto* cmdOK = new QPushButton(QStringLiteral("确认"), this);
  auto* cmdCancel = new QPushButton(QStringLiteral("放弃"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  // As the default button it also answers Enter in the field, so that key passes through the same
  // check.
  cmdOK->setDefault(true);
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  layout->addLayout(buttons);
  connect(cmdOK, &QPushButton::clicked, this, &frmBuffWidth::confirm);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  mText1->setFocus();
}

QString frmBuffWidth::Text1() const {
  return mText1->text();
}

void frmBuffWidth::setText1(const QString& text) {
  mText1->setText(text);
}

void frmBuffWidth::confirm() {
  // Only a numeric text closes the dialog as accepted. On refusal the typed text stays in the
  // field to be corrected.
  if (vb::isNumeric(mText1->text())) {
    accept();
    return;
  }
  ui::information(this, QStringLiteral("请输入缓冲区宽度数值！"), QStringLiteral("提示"));
}

}  // namespace mapwindow

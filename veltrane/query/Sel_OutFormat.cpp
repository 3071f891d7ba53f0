/*
 * Builds the format dialog and hands its answer back as an OutFormat. The format changes only in
 * the two button handlers, so choose() reads it after exec() and needs no look at the dialog's
 * result code.
 */
#include "veltrane/query/Sel_OutFormat.h"

#include "common/gui/ui/Twips.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

namespace query {

Sel_OutFormat::Sel_OutFormat(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("输出文件选择"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(ui::twipsToPixels(3945), ui::twipsToPixels(2250));
  auto* frame = new QGroupBox(QStringLiteral("文件格式选择"), this);
  ui::placeInTwips(frame, 120, 60, 3700, 1450);
  const QStringList captions = {"文本行输出（逗号分隔）", "采矿权报盘格式输出", "导出数据到新数据库"};
  for (int i = 0; i < 3; ++i) {
    mOptions[i] = new QRadioButton(captions[i], frame);
    ui::placeInTwips(mOptions[i], 300, 300 + 360 * i, 3200, 300);
  }
  mOptions[0]->setChecked(true);
  const QStringList buttons = {"确定", "取消"};
  for (int i = 0; i < 2; ++i) {
    mButtons[i] = new QPushButton(buttons[i], this);
    ui::placeInTwips(mButtons[i], 700 + 1500 * i, 1620, 1000, 380);
  }
  connect(mButtons[0], &QPushButton::clicked, this, [this] {
    // The option's index plus one is the enum value, so index 1 gives Submission (2); 0 is left
    // for Cancelled.
    for (int i = 0; i < 3; ++i)
      if (mOptions[i]->isChecked()) mFormat = OutFormat(i + 1);
    accept();
  });
  connect(mButtons[1], &QPushButton::clicked, this, [this] {
    mFormat = OutFormat::Cancelled;
    reject();
  });
}

OutFormat Sel_OutFormat::choose(QWidget* parent, bool offerDatabase) {
  Sel_OutFormat dialog(parent);
  // Hiding is enough to rule the third option out, because the constructor has already checked the
  // first.
  dialog.Option1(2)->setVisible(offerDatabase);
  dialog.exec();
  return dialog.format();
}

}  // namespace query

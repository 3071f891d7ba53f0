/*
 * Lays out the four clean-up panels and leaves their behaviour to the editor. The controls are
 * public members and no signal is connected here, so the editor attaches the actions and decides
 * for each project which panels are shown, enabled or marked. Positions are in twips, those of a
 * control being relative to its panel and not to the page.
 */
#include "veridane/editing/CleanUpPage.h"

#include "common/gui/ui/Twips.h"
#include "veridane/editing/EditorSheet.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace veridane::editing {

namespace {

// The parent owns the new box. Children placed in it later count their twips from its own corner,
// so a panel can be moved without touching them.
QGroupBox* panel(QWidget* parent, const QString& caption, const QString& toolTip, const QRectF& twips) {
  auto* box = new QGroupBox(caption, parent);
  box->setToolTip(toolTip);
  ui::placeInTwips(box, twips);
  return box;
}

}  // namespace

CleanUpPage::CleanUpPage(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("KnPic_2"));
  // The frame numbers do not follow the order on the page, which is 0, 3, 1, 2 from the top. Each
  // panel starts 100 twips below the one before: 150 + 1300 + 100 = 1550 for frame 3.
  FrameGL[0] = panel(this, QStringLiteral(" 项目档案号 "), QStringLiteral("项目档案号"), {210, 150, 7770, 1300});
  KnGTxT[1] = new QLineEdit(FrameGL[0]);
  KnGTxT[1]->setObjectName(QStringLiteral("KnGTxT_1"));
  KnGTxT[1]->setToolTip(QStringLiteral("项目档案号"));
  styleSheetBox(KnGTxT[1]);
  ui::placeInTwips(KnGTxT[1], 200, 350, 3000, 300);
  archiveCommand = new QPushButton(QStringLiteral("修 改"), FrameGL[0]);
  archiveCommand->setObjectName(QStringLiteral("KnGCmd_2"));
  ui::placeInTwips(archiveCommand, 3400, 320, 1000, 360);
  XmdaLabel = new QLabel(FrameGL[0]);
  XmdaLabel->setObjectName(QStringLiteral("XmdaLabel"));
  XmdaLabel->setWordWrap(true);
  ui::placeInTwips(XmdaLabel, 200, 750, 7300, 480);

  FrameGL[3] = panel(this, QStringLiteral(" 项目过期 "), QStringLiteral("项目过期"), {210, 1550, 7770, 1100});
  KnGTxT[0] = new QLineEdit(FrameGL[3]);
  KnGTxT[0]->setObjectName(QStringLiteral("KnGTxT_0"));
  KnGTxT[0]->setToolTip(QStringLiteral("有效期止"));
  // Display only: the editor writes the stored expiry date here.
  KnGTxT[0]->setEnabled(false);
  styleSheetBox(KnGTxT[0]);
  ui::placeInTwips(KnGTxT[0], 200, 350, 1800, 300);
  OptionGQ[0] = new QRadioButton(QStringLiteral("将本项目直接转为档案"), FrameGL[3]);
  OptionGQ[0]->setChecked(true);
  ui::placeInTwips(OptionGQ[0], 2200, 350, 2600, 300);
  OptionGQ[1] = new QRadioButton(QStringLiteral("删除本项目"), FrameGL[3]);
  // Hidden and never placed, which leaves the checked first option as the one choice on offer.
  OptionGQ[1]->hide();
  expiryCommand = new QPushButton(QStringLiteral("执 行"), FrameGL[3]);
  expiryCommand->setObjectName(QStringLiteral("KnGCmd_5"));
  ui::placeInTwips(expiryCommand, 6300, 320, 1000, 360);

  FrameGL[1] = panel(this, QStringLiteral(" 重复项目 "), QStringLiteral("重复项目"), {210, 2750, 7770, 2300});
  SameText = new QPlainTextEdit(FrameGL[1]);
  SameText->setObjectName(QStringLiteral("SameText"));
  SameText->setReadOnly(true);
  ui::placeInTwips(SameText, 200, 300, 5800, 1850);
  auto* same = new QButtonGroup(FrameGL[1]);
  const char* sameCaptions[2] = {"将本项目转为档案", "删除本项目"};
  for (int i = 0; i < 2; ++i) {
    OptionSame[i] = new QRadioButton(QString::fromUtf8(sameCaptions[i]), FrameGL[1]);
    same->addButton(OptionSame[i]);
    // The two options stand 400 twips apart, at 350 and 750.
    ui::placeInTwips(OptionSame[i], 6010, 350 + i * 400, 1740, 300);
  }
  OptionSame[0]->setChecked(true);
  duplicateCommand = new QPushButton(QStringLiteral("执 行"), FrameGL[1]);
  duplicateCommand->setObjectName(QStringLiteral("KnGCmd_1"));
  // Stays disabled until the error list of a project holds a duplicate error.
  duplicateCommand->setEnabled(false);
  ui::placeInTwips(duplicateCommand, 6300, 1300, 1000, 360);

  FrameGL[2] =
      panel(this, QStringLiteral("变更/延续记录对应"), QStringLiteral("变更/延续记录对应"), {210, 5150, 7770, 3600});
  // The size of two by two lasts until the editor fills the grid. Its column 0 then carries the
  // tick of the record chosen for deletion, and the fields start at column 1.
  MSFlexGrid1 = new QTableWidget(2, 2, FrameGL[2]);
  MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
  MSFlexGrid1->verticalHeader()->hide();
  // The tick is set by a click that the editor handles, so the cells need no editing.
  MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  ui::placeInTwips(MSFlexGrid1, 200, 300, 7370, 2600);
  Command2 = new QPushButton(QStringLiteral("删除选中记录"), FrameGL[2]);
  Command2->setObjectName(QStringLiteral("Command2"));
  ui::placeInTwips(Command2, 5900, 3000, 1650, 400);
  ChangeLabel = new QLabel(FrameGL[2]);
  ChangeLabel->setObjectName(QStringLiteral("ChangeLabel"));
  ChangeLabel->setWordWrap(true);
  ui::placeInTwips(ChangeLabel, 200, 2950, 5600, 500);
}

QSize CleanUpPage::sizeHint() const {
  return {ui::twipsToPixels(8250, this), ui::twipsToPixels(9000, this)};
}

// The whole style sheet is replaced, so a call with an invalid colour and bold false takes back an
// earlier mark.
void CleanUpPage::setPanelMark(QGroupBox* panel, const QColor& colour, bool bold) {
  panel->setStyleSheet(QStringLiteral("QGroupBox { color: %1; font-weight: %2; }")
                           .arg(colour.isValid() ? colour.name() : QStringLiteral("black"),
                                bold ? QStringLiteral("bold") : QStringLiteral("normal")));
}

}  // namespace veridane::editing

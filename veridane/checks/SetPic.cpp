/*
 * Builds a settings panel and moves its values between the controls and a CheckPara. The choices
 * form a chain: the kind decides the offered items, the item decides the relations, and item and
 * relation decide which value input is visible. Fill_Filter_Panel runs down this chain from the
 * stored parameters, and the activated signals do so from the user's choices. The filter values
 * reach mPara only in confirm, after checkFilterEntry has passed them, while Fill_Kind_Combo sets
 * the kind at once. mUse picks between two layouts, of which the reconciliation one is lower and
 * hides the check date.
 */
#include "veridane/checks/SetPic.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/Twips.h"
#include "forms/shell/ShellSession.h"
#include "veridane/checks/CheckListQuery.h"
#include "veridane/shell/helpers/CodeTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace veridane::checks {

namespace {

const QString kSetPicNoFilter = QStringLiteral("无条件筛选");

QLabel* label(const char* text, QWidget* parent, double left, double top) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  ui::placeInTwips(l, left, top, 900, 300);
  return l;
}

}  // namespace

// Leaves the combo boxes empty and the frame hidden: Fill_Kind_Combo has to run before the panel
// has anything to choose from.
SetPic::SetPic(CheckPara& para, const forms::ShellSession& session, QWidget* parent, Use use)
    : QFrame(parent), mPara(para), mSession(session), mUse(use) {
  setObjectName(QStringLiteral("SetPic"));
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(235, 255, 255));
  setPalette(palette);
  build();
  hide();
}

// The frames from the top (their creation order is the tab order), the buttons, and the mineral list
// last, over the other controls.
void SetPic::build() {
  ui::placeInTwips(this, 0, 0, 5200, mUse == Use::Reconciliation ? 4400 : 5400);
  buildKindFrame();
  buildFilterFrame();
  buildOtherFrame();
  buildButtons();
  buildMineralList();
}

void SetPic::buildKindFrame() {
  const bool reconciliation = mUse == Use::Reconciliation;
  auto* kindFrame =
      new QGroupBox(reconciliation ? QStringLiteral(" 核对项目设置 ") : QStringLiteral(" 检查项目设置 "), this);
  ui::placeInTwips(kindFrame, 120, 100, 4960, 800);
  label("矿权性质:", kindFrame, 150, 330);
  mCombo1 = new QComboBox(kindFrame);
  mCombo1->setObjectName(QStringLiteral("Combo1"));
  ui::placeInTwips(mCombo1, 1100, 300, 3600, 330);
  // activated comes from a choice by the user, not from setCurrentIndex, so the fill methods call
  // the follow-up steps themselves.
  connect(mCombo1, &QComboBox::activated, this, [this] { Fill_Filter_Panel(); });
}

void SetPic::buildFilterFrame() {
  const bool reconciliation = mUse == Use::Reconciliation;
  auto* filterFrame = new QGroupBox(QStringLiteral(" 项目筛选设置 "), this);
  ui::placeInTwips(filterFrame, 120, 1000, 4960, 1700);
  label("数据项:", filterFrame, 150, 330);
  mSXComSJ = new QComboBox(filterFrame);
  mSXComSJ->setObjectName(QStringLiteral("SXComSJ"));
  // Only the offered items can be chosen for the reconciliation list: a typed one would become a
  // column name of the condition.
  mSXComSJ->setEditable(!reconciliation);
  ui::placeInTwips(mSXComSJ, 1100, 300, 3600, 330);
  connect(mSXComSJ, &QComboBox::activated, this, [this] { itemChosen(); });
  label("关系:", filterFrame, 150, 780);
  mSXComGX = new QComboBox(filterFrame);
  mSXComGX->setObjectName(QStringLiteral("SXComGX"));
  ui::placeInTwips(mSXComGX, 1100, 750, 3600, 330);
  connect(mSXComGX, &QComboBox::activated, this, [this] { relationChosen(); });
  label("数值:", filterFrame, 150, 1230);
  for (int i = 0; i < 2; ++i) {
    mText1[i] = new QLineEdit(filterFrame);
    mText1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
    ui::placeInTwips(mText1[i], i == 0 ? 1100 : 3050, 1200, 1650, 330);
    mText1[i]->installEventFilter(this);
  }
  mTilde = new QLabel(QStringLiteral("～"), filterFrame);
  ui::placeInTwips(mTilde, 2800, 1230, 250, 300);
  mSXComSZ = new QComboBox(filterFrame);
  mSXComSZ->setObjectName(QStringLiteral("SXComSZ"));
  // The dictionary box and the typed input lie on the same spot as the two text fields; itemChosen
  // and relationChosen decide which of them is visible.
  ui::placeInTwips(mSXComSZ, 1100, 1200, 3600, 330);
  mTextNew = new QLineEdit(filterFrame);
  mTextNew->setObjectName(QStringLiteral("TextNew"));
  ui::placeInTwips(mTextNew, 1100, 1200, 3600, 330);
  // setText does not send textEdited, so writing the first hit into the field starts no further
  // search.
  connect(mTextNew, &QLineEdit::textEdited, this, [this] { mineralTyped(); });
  mTextNew->hide();
  mSXComSZ->hide();
}

void SetPic::buildOtherFrame() {
  const bool reconciliation = mUse == Use::Reconciliation;
  auto* otherFrame = new QGroupBox(QStringLiteral(" 其他检查参数 "), this);
  ui::placeInTwips(otherFrame, 120, 2800, 4960, reconciliation ? 600 : 1500);
  label("检查日期:", otherFrame, 150, 330);
  const char* options[] = {"系统时间", "指定时间"};
  for (int i = 0; i < 2; ++i) {
    mOption2[i] = new QRadioButton(QString::fromUtf8(options[i]), otherFrame);
    mOption2[i]->setObjectName(QStringLiteral("Option2_%1").arg(i));
    ui::placeInTwips(mOption2[i], 1100 + 1300 * i, 300, 1250, 330);
    connect(mOption2[i], &QRadioButton::clicked, this, [this] { mText2->setVisible(mOption2[1]->isChecked()); });
  }
  mOption2[0]->setChecked(true);
  mText2 = new QLineEdit(otherFrame);
  mText2->setObjectName(QStringLiteral("Text2"));
  ui::placeInTwips(mText2, 3700, 300, 1100, 330);
  mText2->hide();
  mComBG = new QCheckBox(reconciliation ? QStringLiteral("仅核对本级发证项目") : QStringLiteral(" 仅检查本级发证项目"),
                         otherFrame);
  mComBG->setObjectName(QStringLiteral("ComBG"));
  ui::placeInTwips(mComBG, 1100, reconciliation ? 200 : 850, 3600, 330);
  // Only the own-authority box stays visible. The first option keeps its check mark although
  // hidden, so entry still reports no given date.
  if (reconciliation) {
    otherFrame->setTitle(QString());
    for (QWidget* w : otherFrame->findChildren<QWidget*>())
      if (w != mComBG) w->hide();
    mOption2[0]->setEnabled(false);
    mOption2[1]->setEnabled(false);
  }
}

void SetPic::buildButtons() {
  const bool reconciliation = mUse == Use::Reconciliation;
  const char* captions[] = {"确定", "取消"};
  for (int i = 0; i < 2; ++i) {
    mCommand3[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
    mCommand3[i]->setObjectName(QStringLiteral("Command3_%1").arg(i));
    ui::placeInTwips(mCommand3[i], 2300 + 1400 * i, reconciliation ? 3550 : 4550, 1200, 400);
  }
  // A faulty entry sends no signal, so the panel stays as it is and can be corrected.
  connect(mCommand3[0], &QPushButton::clicked, this, [this] {
    if (confirm()) emit accepted();
  });
  connect(mCommand3[1], &QPushButton::clicked, this, &SetPic::closed);
}

// The list of matching minerals opens under the typed input, over the other controls.
void SetPic::buildMineralList() {
  // A child of the panel, not of the filter frame, so that it can reach over the frames below. Its
  // place follows from the input: 120 + 1100 = 1220 across and 1000 + 1200 + 330 = 2530 down, plus
  // a gap of 30.
  mList1 = new QListWidget(this);
  mList1->setObjectName(QStringLiteral("List1"));
  ui::placeInTwips(mList1, 1220, 2560, 3600, 1800);
  mList1->hide();
  mList1->installEventFilter(this);
  connect(mList1, &QListWidget::itemClicked, this, [this] { mineralPicked(); });
}

void SetPic::Fill_Kind_Combo() {
  mCombo1->clear();
  // The order 1, 0, 2 has to match kindAtPosition, which turns the chosen position back into a
  // kind.
  mCombo1->addItems({kindName(1), kindName(0), kindName(2)});
  mCombo1->setCurrentIndex(0);
  mPara.registerKind = 1;
  Fill_Filter_Panel();
}

void SetPic::Fill_Filter_Panel() {
  mSXComSJ->clear();
  const QStringList items = filterItems(kindAtPosition(mCombo1->currentIndex()));
  mSXComSJ->addItems(items);
  const qsizetype item = items.indexOf(mPara.filterItem);
  // With no stored item, or one that this kind does not offer, the last entry of the list is
  // selected.
  mSXComSJ->setCurrentIndex(mPara.filterItem.isEmpty() || item < 0 ? int(items.size() - 1) : int(item));
  // Must come before the relation and the values: itemChosen refills the relations and clears the
  // typed text, and would wipe what is set below.
  itemChosen();
  mSXComGX->setCurrentIndex(mSXComGX->findText(mPara.filterRelation));
  if (mSXComGX->currentIndex() >= 0) relationChosen();
  const QString chosen = mSXComSJ->currentText();
  if (chosen == schema::kMainMineral) {
    mTextNew->setText(mPara.mineralText);
  } else if (chosen == u"地址") {
    mTextNew->setText(mPara.addressText);
  } else if (chosen == schema::kProjectType || chosen == schema::kEconomicType) {
    int found = -1;
    // Entries are found by code and dot, so "10" looks for "10.". The test for an empty value
    // keeps a bare dot from matching the first entry that has one; without a match nothing is
    // selected.
    for (int i = 0; i < mSXComSZ->count() && found < 0 && !mPara.filterValue1.isEmpty(); ++i)
      if (mSXComSZ->itemText(i).contains(mPara.filterValue1 + u'.')) found = i;
    mSXComSZ->setCurrentIndex(found);
  } else if (chosen != kSetPicNoFilter) {
    mText1[0]->setText(mPara.filterValue1);
    if (mPara.filterRelation == u"介于") mText1[1]->setText(mPara.filterValue2);
  }
  mComBG->setChecked(mPara.ownAuthorityOnly);
}

void SetPic::itemChosen() {
  const QString item = mSXComSJ->currentText();
  mSXComGX->clear();
  mTextNew->clear();
  mList1->hide();
  if (item == kSetPicNoFilter) {
    mSXComGX->setEnabled(false);
    mSXComGX->setCurrentIndex(-1);
    mSXComSZ->hide();
    mTextNew->hide();
    mText1[0]->show();
    mText1[0]->clear();
    mText1[0]->setEnabled(false);
    mText1[1]->hide();
    mTilde->hide();
    return;
  }
  mSXComGX->setEnabled(true);
  // These inputs are hidden first, and each branch shows what its item needs. An item that fits no
  // branch gets its value input in relationChosen.
  for (QWidget* w : std::initializer_list<QWidget*>{mSXComSZ, mTextNew, mText1[0], mText1[1], mTilde}) w->hide();
  mSXComGX->addItems(filterRelations(item));
  // addItems on an empty box selects the first entry; −1 undoes that, so the relation has to be
  // chosen.
  mSXComGX->setCurrentIndex(-1);
  if (isDateItem(item)) {
    mText1[0]->show();
    mText1[0]->setEnabled(true);
    mText1[1]->show();
    mTilde->show();
  } else if (item == schema::kProjectType || item == schema::kEconomicType) {
    mSXComSZ->clear();
    mSXComSZ->addItems(item == schema::kProjectType ? projectTypeEntries(mUse == Use::Reconciliation)
                                                    : comboDicItems(mSession, 1, false));
    mSXComSZ->setCurrentIndex(-1);
    mSXComSZ->show();
  } else if (item == schema::kMainMineral || item == u"地址") {
    mTextNew->show();
    mTextNew->setEnabled(true);
  }
}

void SetPic::relationChosen() {
  const QString relation = mSXComGX->currentText();
  const QString item = mSXComSJ->currentText();
  // Relations other than 等于 and 不等于 take typed values, with the second field for the range of 介于.
  // Equality takes an entry of the dictionary box, except for the address and the main mineral,
  // which keep the typed input.
  if (relation != u"等于" && relation != u"不等于") {
    if (item == u"地址") return;  // 包含 keeps the typed input
    mText1[0]->show();
    mText1[1]->setVisible(relation == u"介于");
    mTilde->setVisible(relation == u"介于");
    return;
  }
  if (item == u"地址" || item == schema::kMainMineral) return;
  mSXComSZ->show();
  mText1[0]->hide();
  mText1[1]->hide();
  mTilde->hide();
}

void SetPic::mineralTyped() {
  if (mSXComSJ->currentText() != u"开采主矿种") return;
  const QString text = mTextNew->text();
  // A text with a numeric value is taken as a code and not searched by name. This also covers a
  // picked entry, which starts with its code.
  if (text.trimmed().isEmpty() || vb::val(text) != 0) {
    mList1->hide();
    return;
  }
  mList1->clear();
  for (const glossary::MineralCode& mineral : mSession.gMineralCache) {
    if (mineral.name.contains(text)) mList1->addItem(QString::number(mineral.code) + u' ' + mineral.name);
    // Lets pending keystrokes in, which can call this method again while the loop runs. The nested
    // call clears and refills the same list, so the outer one must stop once the text has changed,
    // or it would add its old hits.
    QApplication::processEvents();
    if (mTextNew->text() != text) return;  // a newer search has taken over
  }
  if (mList1->count() == 0) return;
  mList1->setCurrentRow(0);
  mTextNew->setText(mList1->item(0)->text().trimmed());
  mList1->show();
  mList1->raise();
  // With the focus on the list, leaving it sends the FocusOut on which eventFilter hides it.
  mList1->setFocus();
}

void SetPic::mineralPicked() {
  if (QListWidgetItem* item = mList1->currentItem()) mTextNew->setText(item->text().trimmed());
  mList1->hide();
}

bool SetPic::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mList1 && event->type() == QEvent::FocusOut) mList1->hide();
  if ((watched == mText1[0] || watched == mText1[1]) && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // The "|| true" consumes the key whether or not the focus could move.
    if (key == Qt::Key_Up) return focusNextPrevChild(false) || true;
    if (key == Qt::Key_Down || key == Qt::Key_Return || key == Qt::Key_Enter) return focusNextPrevChild(true) || true;
    // Consumed here, since an Escape that the field ignores would travel on to the parent widgets.
    if (key == Qt::Key_Escape) return true;
  }
  return QFrame::eventFilter(watched, event);
}

FilterEntry SetPic::entry() const {
  FilterEntry e;
  e.kindPosition = mCombo1->currentIndex();
  e.item = mSXComSJ->currentText();
  // A box without a selection gives an empty text. The inputs below are read whether they are
  // visible or not.
  e.relation = mSXComGX->currentIndex() >= 0 ? mSXComGX->currentText() : QString();
  e.value1 = mText1[0]->text();
  e.value2 = mText1[1]->text();
  e.dictionaryText = mSXComSZ->currentIndex() >= 0 ? mSXComSZ->currentText() : QString();
  e.typed = mTextNew->text();
  e.ownAuthorityOnly = mComBG->isChecked();
  e.givenDate = mOption2[1]->isChecked();
  e.dateText = mText2->text();
  e.withCheckDate = mUse == Use::CheckList;
  return e;
}

bool SetPic::confirm() {
  const FilterEntry e = entry();
  // A returned text is the fault to show. mPara is untouched then, as applyFilterEntry runs only
  // after the entry has passed.
  if (const std::optional<QString> fault = checkFilterEntry(e)) {
    ui::notify(this, *fault, ui::MsgIcon::Warning, QStringLiteral("错误"));
    return false;
  }
  applyFilterEntry(e, mPara, QDate::currentDate());
  return true;
}

}  // namespace veridane::checks

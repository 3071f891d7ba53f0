/*
 * Runs the penalty window in two states: browsing a recorded penalty, with Delete enabled and Save
 * and Fetch disabled, or entering a new one, with the reverse. A click in the list loads the
 * penalty by its serial and then the details of its licence. Those details also set mArchiveNo and
 * mLicenceSerial, which saving, the decision and a revocation use later. A save checks the entry,
 * stores it, shows the stored record through the same path as a click and only then offers the
 * revocation.
 */
#include "veltrane/documents/XMCF.h"

#include "common/core/db/DbErrorText.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/HelpWindow.h"
#include "common/gui/ui/OwnCaption.h"
#include "common/gui/ui/Twips.h"
#include "forms/frame/EnterAsTab.h"
#include "veltrane/documents/DocumentStore.h"
#include "veltrane/documents/IssueDocument.h"
#include "veltrane/documents/Revocation.h"
#include "veltrane/printing/documents/DocumentPrinting.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace documents {

namespace {

// The values index mButtons and the button table in buildControls, and Command1_Click switches on
// them, so a new order must be made in all of these.
enum Button { New = 0, Help = 1, Delete = 2, Save = 3, Return = 4, Fetch = 5, Decision = 6 };

// Places a caption and its edit box on one row: the box starts 1000 twips right of the caption,
// which sits 30 twips lower to line up with the text.
QLineEdit* box(QWidget* parent, const QString& caption, double top, double left = 200, double width = 3000) {
  auto* label = new QLabel(caption, parent);
  ui::placeInTwips(label, left, top + 30, 1000, 300);
  auto* edit = new QLineEdit(parent);
  ui::placeInTwips(edit, left + 1000, top, width, 300);
  forms::installEnterAsTab(edit);
  return edit;
}

}  // namespace

XMCF::XMCF(db::Connection& registry, PenaltyServices services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mRegistry(registry),
      mServices(std::move(services)) {
  setWindowTitle(QStringLiteral("采矿权处罚管理"));
  setFixedSize(ui::twipsToPixels(8200), ui::twipsToPixels(5600));
  ui::HelpWindow::setContext(this, kHelpContext);
  buildControls();
  const auto types = penaltyTypes(mRegistry);
  if (!types) ui::critical(this, db::errorText(types.error()));
  mType->addItems(*types);
  // Qt selects the first entry when items are added to an empty combo box; without this reset a
  // type would look chosen before the user picked one.
  mType->setCurrentIndex(-1);
  fillList();
  // With no penalty to browse the window starts ready for entry; otherwise Save and Fetch wait
  // until New is pressed.
  const bool empty = mList->count() == 0;
  mButtons[Save]->setEnabled(empty);
  mButtons[Fetch]->setEnabled(empty);
  ui::drawFixedBorder(this);  // fixed border, a close box, no minimise or maximise
}

// Creates the widgets and connections. It must run before the constructor fills the type box and
// the list, since both are created here.
void XMCF::buildControls() {
  auto* title = new QLabel(QStringLiteral("采矿权处罚管理"), this);
  QFont titleFont(QStringLiteral("宋体"));
  titleFont.setPointSize(16);
  title->setFont(titleFont);
  title->setAlignment(Qt::AlignCenter);
  ui::placeInTwips(title, 0, 80, 8200, 450);
  auto* listFrame = new QGroupBox(QStringLiteral("处罚库记录列表"), this);
  ui::placeInTwips(listFrame, 120, 600, 2300, 4300);
  mList = new QListWidget(listFrame);
  mList->setToolTip(QStringLiteral("选择浏览处罚项目"));
  ui::placeInTwips(mList, 100, 260, 2100, 3900);
  // itemClicked comes from the user's mouse, not from a selection made in code, so methods that
  // select a row call List1_Click themselves.
  connect(mList, &QListWidget::itemClicked, this, [this] { List1_Click(); });

  auto* frame = new QGroupBox(QStringLiteral(" 处罚信息 "), this);
  ui::placeInTwips(frame, 2550, 600, 5530, 4300);
  mBoxes[Licence] = box(frame, QStringLiteral("许可证号"), 300, 200, 2500);
  mBoxes[Licence]->setMaxLength(13);
  connect(mBoxes[Licence], &QLineEdit::returnPressed, this, &XMCF::licenceEntered);
  mBoxes[Mine] = box(frame, QStringLiteral("矿山名称"), 700);
  mBoxes[Holder] = box(frame, QStringLiteral("采矿权人"), 1100);
  mBoxes[Representative] = box(frame, QStringLiteral("法定代表人"), 1500);
  // Never shown: it holds the address of the loaded licence for the text of the penalty decision.
  mBoxes[Address] = new QLineEdit(frame);
  mBoxes[Address]->hide();
  mBoxes[Date] = box(frame, QStringLiteral("处罚日期"), 1900, 200, 1500);
  auto* typeLabel = new QLabel(QStringLiteral("处罚类型"), frame);
  ui::placeInTwips(typeLabel, 200, 2330, 1000, 300);
  mType = new QComboBox(frame);
  ui::placeInTwips(mType, 1200, 2300, 3000, 300);
  forms::installEnterAsTab(mType);
  mBoxes[Amount] = box(frame, QStringLiteral("处罚金额"), 2700, 200, 1500);
  auto* unit = new QLabel(QStringLiteral("元"), frame);
  ui::placeInTwips(unit, 2750, 2730, 300, 300);
  auto* reasonLabel = new QLabel(QStringLiteral("处罚原因"), frame);
  ui::placeInTwips(reasonLabel, 200, 3130, 1000, 300);
  mReason = new QPlainTextEdit(frame);
  ui::placeInTwips(mReason, 1200, 3100, 4150, 1050);

  // Rows stand in the order of the Button enum, because the row number becomes both the index in
  // mButtons and the argument of Command1_Click.
  const struct {
    const char* caption;
    const char* tooltip;
    QWidget* parent;
    double left, top;
  } buttons[] = {{"新 加", "追加处罚记录", this, 2550, 5000},     {"帮 助", "追加处罚记录", this, 6850, 5000},
                 {"删 除", "删除处罚记录", this, 120, 5000},      {"<< 入库", "确认新加处罚", this, 3650, 5000},
                 {"返 回", "退出项目处罚管理", this, 5750, 5000}, {"调库..", "", frame, 3800, 280},
                 {"处罚通知", "处罚通知", this, 4700, 5000}};
  for (int i = 0; i < 7; ++i) {
    auto* b = new QPushButton(QString::fromUtf8(buttons[i].caption), buttons[i].parent);
    if (*buttons[i].tooltip) b->setToolTip(QString::fromUtf8(buttons[i].tooltip));
    ui::placeInTwips(b, buttons[i].left, buttons[i].top, i == Fetch ? 900 : 1000, 380);
    // i is captured by value, so each button keeps its own number after the loop has moved on.
    connect(b, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    mButtons[size_t(i)] = b;
  }
  mButtons[Delete]->setEnabled(false);
}

// The reason lives in a multi-line box and its slot in mBoxes stays null, so a read by a variable
// index has to come through here.
QString XMCF::boxText(int index) const {
  return index == Reason ? mReason->toPlainText() : mBoxes[size_t(index)]->text();
}

// A row shows only the licence number. Two penalties of one licence look the same and are told
// apart by the serial kept in Qt::UserRole.
void XMCF::fillList() {
  const db::ReadResult<QList<Penalty>> read = penalties(mRegistry);
  for (const Penalty& p : *read) {
    auto* item = new QListWidgetItem(p.licence, mList);
    item->setData(Qt::UserRole, p.serial);
  }
  if (!read) ui::critical(this, db::errorText(read.error()));
}

// Decision has no case of its own and is reached through default, as any other unlisted index
// would be.
void XMCF::Command1_Click(int index) {
  switch (index) {
    case New:
      newPenalty();
      break;
    case Help:
      ui::HelpWindow::showContext(kHelpContext);
      break;
    case Delete:
      deleteClicked();
      break;
    case Save:
      savePenaltyClicked();
      break;
    case Return:
      accept();
      break;
    case Fetch:
      fetchLicence();
      break;
    default:
      decision();
  }
}

// Shows the current row's penalty and switches to browsing. mSerial is set here and is what
// deleteClicked removes; without a current row nothing changes.
void XMCF::List1_Click() {
  QListWidgetItem* item = mList->currentItem();
  if (!item) return;
  mSerial = item->data(Qt::UserRole).toInt();
  mButtons[Delete]->setEnabled(true);
  const auto read = readPenalty(mRegistry, mSerial);
  if (!read.ok()) ui::critical(this, db::errorText(read.error()));
  if (const std::optional<Penalty>& p = *read) {
    mBoxes[Licence]->setText(p->licence);
    mBoxes[Date]->setText(p->date);
    mType->setCurrentIndex(-1);
    // The stored type is only the code, while the entries read "code. name". Including ". " in the
    // comparison keeps code 1 from matching an entry such as "10. name". An empty code leaves no
    // type selected.
    for (int i = 0; i < mType->count() && !p->type.isEmpty(); ++i)
      if (mType->itemText(i).startsWith(p->type + QStringLiteral(". "))) {
        mType->setCurrentIndex(i);
        break;
      }
    mReason->setPlainText(p->reason);
    mBoxes[Amount]->setText(p->amount);
    mArchiveNo = p->archiveNo;
  }
  showLicence(readLicence(item->text()));
  // The penalty on screen is already stored, so saving stays off until New; otherwise the same
  // record could be added twice.
  mButtons[Save]->setEnabled(false);
  mButtons[Fetch]->setEnabled(false);
}

// Leaves the licence box alone, so the number typed or picked stays as it is while the details
// around it change.
void XMCF::showLicence(const LicenceInfo& info) {
  mBoxes[Mine]->setText(info.mine);
  mBoxes[Holder]->setText(info.holder);
  mBoxes[Representative]->setText(info.representative);
  mBoxes[Address]->setText(info.address);
  mArchiveNo = info.archiveNo;
  mLicenceSerial = info.sqxh;
}

LicenceInfo XMCF::readLicence(const QString& licence) {
  const auto info = loadLicenceInfo(mRegistry, licence);
  if (!info) ui::critical(this, db::errorText(info.error()));
  return *info;
}

// Clears only what is on screen; mArchiveNo and mLicenceSerial keep their values, and enterMode
// resets those itself.
void XMCF::clearBoxes() {
  for (QLineEdit* b : mBoxes)
    if (b) b->clear();  // the reason box is multi-line
  mReason->clear();
  mType->setCurrentIndex(-1);
}

// Does not touch the list selection: newPenalty drops it beforehand, and deleteClicked comes here
// only when the list is empty.
void XMCF::enterMode() {
  mLicenceSerial = 0;
  mArchiveNo.clear();
  mButtons[Delete]->setEnabled(false);
  clearBoxes();
  mButtons[Save]->setEnabled(true);
  mButtons[Fetch]->setEnabled(true);
  mBoxes[Licence]->setFocus();
}

void XMCF::newPenalty() {
  mList->setCurrentRow(-1);
  mList->clearSelection();
  enterMode();
}

void XMCF::licenceEntered() {
  if (!mBoxes[Licence]->text().isEmpty()) showLicence(readLicence(mBoxes[Licence]->text()));
}

// A typed licence number takes precedence; the selection window opens only for an empty box and
// only when pickLicence is set. Cancelling it leaves the window unchanged.
void XMCF::fetchLicence() {
  QString licence = mBoxes[Licence]->text().trimmed();
  if (licence.isEmpty() && mServices.pickLicence) licence = mServices.pickLicence(this);
  if (licence.isEmpty()) return;
  mBoxes[Licence]->setText(licence);
  // Read here rather than through readLicence so that a failed read can stop at once and leave the
  // details on screen untouched.
  const auto read = loadLicenceInfo(mRegistry, licence);
  if (!read) {
    ui::critical(this, db::errorText(read.error()));
    return;
  }
  const LicenceInfo& info = *read;
  showLicence(info);
  // A registered licence starts a fresh entry dated today; for an unknown one the boxes are
  // emptied, including the number just looked up.
  if (info.found) {
    mBoxes[Date]->setText(vb::format(QDate::currentDate(), u"yyyy/mm/dd"));
    mBoxes[Amount]->clear();
    mReason->clear();
    mType->setCurrentIndex(-1);
  } else {
    ui::information(this, QStringLiteral("许可证号[") + licence + QStringLiteral("]在登记库中不存在!"),
                    QStringLiteral("信息提示"));
    clearBoxes();
  }
}

void XMCF::savePenaltyClicked() {
  // Taken before anything else because List1_Click later rewrites the boxes from the stored
  // record.
  const PenaltyEntry entry{boxText(Licence), boxText(Date),   mType->currentText(),
                           boxText(Amount),  boxText(Reason), mArchiveNo};
  const PenaltyCheck check = checkPenalty(mRegistry, entry);
  if (check.field == PenaltyField::Licence) {
    for (int b : {Mine, Holder, Representative, Address}) mBoxes[size_t(b)]->clear();
  } else {
    // The check returns the licence details even when another field is refused, so the user sees
    // whose licence it is while correcting the entry.
    mBoxes[Mine]->setText(check.licence.mine);
    mBoxes[Holder]->setText(check.licence.holder);
    mBoxes[Representative]->setText(check.licence.representative);
    mBoxes[Address]->setText(check.licence.address);
  }
  if (check.field != PenaltyField::None) {
    ui::notify(this, check.message, ui::MsgIcon::Warning, check.title);
    // Puts the cursor in the refused field; a refusal that is not about type, amount or date goes
    // to the licence box.
    QWidget* focus = check.field == PenaltyField::Type     ? static_cast<QWidget*>(mType)
                     : check.field == PenaltyField::Amount ? mBoxes[Amount]
                     : check.field == PenaltyField::Date   ? mBoxes[Date]
                                                           : mBoxes[Licence];
    focus->setFocus();
    return;
  }
  const db::SerialResult saved = savePenalty(mRegistry, entry, QDate::currentDate());
  if (!saved.ok) {
    ui::notify(this, saveFailureText(saved.error), ui::MsgIcon::Critical);
    return;
  }
  const bool revocation = entry.typeEntry.startsWith(QString::number(kRevocationType));
  const QString licence = entry.licence.trimmed();
  // The new row is added without reloading the list. Selecting it in code sends no click, hence
  // the direct call of List1_Click, which also refreshes mLicenceSerial for the revocation below.
  auto* item = new QListWidgetItem(entry.licence, mList);
  item->setData(Qt::UserRole, saved.serial);
  mList->setCurrentItem(item);
  List1_Click();
  mButtons[Save]->setEnabled(false);
  if (!revocation) return;
  if (!ui::askYesNo(this,
                    QStringLiteral("对【") + boxText(Holder) + QStringLiteral("】的处罚为[吊销许可证]。\r\n") +
                        QStringLiteral("是否从Veltrane库内进行吊销处理？"),
                    QStringLiteral("提示"), ui::MsgAnswer::Yes, ui::MsgIcon::Warning))
    return;
  // The penalty is already stored by now, so it remains recorded when the user answers No above or
  // when the revocation fails.
  const RevocationOutcome revoked = Revoke_Licence(mRegistry, mServices.map, licence, mLicenceSerial);
  if (!revoked.ok) ui::notify(this, revocationFailureText(revoked), ui::MsgIcon::Critical);
}

// The list row goes only after the database has deleted the record, so a failure leaves both in
// place.
void XMCF::deleteClicked() {
  const int row = mList->currentRow();
  if (row < 0) return;
  const db::DbResult deleted = deletePenalty(mRegistry, mSerial);
  if (!deleted) {
    ui::notify(this, saveFailureText(deleted), ui::MsgIcon::Critical);
    return;
  }
  // takeItem hands the item over to the caller, so it has to be deleted here.
  delete mList->takeItem(row);
  if (mList->count() == 0) {
    enterMode();
    return;
  }
  // The next penalty moves up into the same row, or the new last one is taken: deleting row 2 of
  // three leaves two, and min(2, 1) selects row 1.
  mList->setCurrentRow(qMin(row, mList->count() - 1));
  List1_Click();
}

// Starts the decision from the boxes as they stand, saved or not. The draft carries
// mLicenceSerial, which is 0 when no licence was loaded.
void XMCF::decision() {
  DocumentDraft draft;
  draft.type = kPenaltyDecisionType;
  draft.sqxh = mLicenceSerial;
  draft.table = kNewTable;
  draft.licence = boxText(Licence).trimmed();
  const QString lineEnd = QStringLiteral("\r\n");
  draft.texts.number = QStringLiteral("编号：0001");
  draft.texts.date = vb::format(QDate::currentDate(), u"yyyy年m月d日");
  draft.texts.copyTo = QStringLiteral("抄送：");
  // Holder and address are filled in; the facts, the rule broken and the penalty are left for the
  // user to write, with empty lines at the end as room.
  draft.texts.body = QStringLiteral("被处罚单位（人）：") + boxText(Holder) + lineEnd + QStringLiteral("地址：") +
                     boxText(Address) + lineEnd + QStringLiteral("违法事实：") + lineEnd +
                     QStringLiteral("以上事实已违反：") + lineEnd +
                     QStringLiteral("依据：_________决定给予下列行政处罚：") + lineEnd + lineEnd + lineEnd + lineEnd;
  // The services must hold a desk by this point, as it is dereferenced here; pickLicence, by
  // contrast, may be left empty.
  editAndPrint(
      mRegistry, *mServices.desk, draft, std::nullopt,
      [](DocumentContext& c, const DocumentTexts& texts) { return PrintPenaltyDecision(c, texts); }, this);
}

}  // namespace documents

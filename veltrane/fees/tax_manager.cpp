/*
 * Builds a fixed dialog whose numbered boxes are both the form and the working data: loads write
 * into them, and a save reads them back into one FeeSpan. Nearly every action first goes through
 * Load_Licence_Fee, which asks the ledger for the licence with the year count in box 10 and
 * refills holder, area and due. The archive number has no box and travels beside them in
 * mArchiveNo, so it must be cleared whenever the boxes are. The current licence may be shared with
 * the caller through the context. The history panel lies over the input frame and is shown or
 * hidden, not rebuilt.
 */
#include "veltrane/fees/tax_manager.h"

#include "common/core/db/DbErrorText.h"
#include "common/core/runtime/VbFormat.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/OwnCaption.h"
#include "common/gui/ui/Twips.h"
#include "veltrane/fees/CentreOnScreen.h"
#include "veltrane/fees/FeeTexts.h"
#include "veltrane/fees/UseFeeInput.h"

#include <QApplication>
#include <QDate>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace fees {

namespace {

// The remark is a multi-line edit kept outside mText1, which ends at index 10. Code that goes from
// an index to a widget must therefore branch on 11 before it touches the array.
constexpr int kRemarkBox = 11;
constexpr int kYearsBox = 10;

// Takes the top of the box the caption belongs to and sits 40 twips lower, so a caption for a box
// at 300 is placed at 340, level with the text in the box.
QLabel* taxCaption(QWidget* parent, const QString& text, double left, double top, double width) {
  auto* l = new QLabel(text, parent);
  ui::placeInTwips(l, left, top + 40, width, 255);
  return l;
}

QString today() {
  return vb::format(QDate::currentDate(), u"yyyy/mm/dd");
}

}  // namespace

// The ledger is built from the connection and the rate in the context, so the context must carry a
// connection that outlives this window.
tax_manager::tax_manager(const FeeContext& context, std::function<void(QWidget*)> openCheck, QWidget* parent)
    : QDialog(parent),
      mContext(context),
      mOpenCheck(std::move(openCheck)),
      mLedger(*context.connection, money::Decimal::parse(context.useFeeRate), context.dbUpgraded) {
  setWindowTitle(QStringLiteral("采矿权使用费"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // The boxes and panels are null until this has run, so it must come before the first setBox and
  // before hiding mFrame2.
  build();
  setBox(1, currentYearText());
  setBox(6, today());
  // This fires yearsChanged, which returns at once because the licence box is still empty; no read
  // happens while the window is being built.
  setBox(kYearsBox, QStringLiteral("1"));
  mFrame2->hide();
  centreOnScreen(this);
  ui::drawFixedBorder(this);  // fixed border, a close box, no minimise or maximise
}

void tax_manager::build() {
  ui::placeInTwips(this, 0, 0, 6540, 4800);
  setFixedSize(size());
  buildInputFrame();
  buildButtons();
  buildHistoryPanel();
}

// The frame of the fee's boxes and their captions, with 调库.
void tax_manager::buildInputFrame() {
  mFrame1 = new QGroupBox(QStringLiteral("采矿权使用费"), this);
  ui::placeInTwips(mFrame1, 120, 60, 6300, 3960);
  QWidget* f = mFrame1;
  struct Box {
    int index;
    double left, top, width;
    int maxLength;
    bool locked, right;
  };
  // The rows stand in the order the boxes are created, which is also the tab order that Enter
  // follows: licence, start year, number of years, then down the form. A maxLength of 0 sets no
  // limit. The locked boxes 2, 3 and 7 are filled by Load_Licence_Fee and cannot be typed into.
  const Box boxes[] = {{0, 1080, 300, 1700, 13, false, false}, {1, 4180, 300, 700, 4, false, false},
                       {10, 5380, 300, 400, 2, false, false},  {2, 1080, 740, 4700, 0, true, false},
                       {3, 1080, 1180, 1300, 0, true, true},   {7, 4180, 1180, 1300, 0, true, true},
                       {8, 1080, 1620, 1300, 0, false, true},  {9, 4180, 1620, 1300, 0, false, true},
                       {4, 1080, 2060, 1300, 0, false, true},  {5, 4180, 2060, 1300, 0, false, true},
                       {6, 1080, 2500, 1300, 0, false, false}};
  for (const Box& b : boxes) {
    auto* e = new QLineEdit(f);
    ui::placeInTwips(e, b.left, b.top, b.width, 315);
    if (b.maxLength) e->setMaxLength(b.maxLength);
    e->setReadOnly(b.locked);
    if (b.right) e->setAlignment(Qt::AlignRight);
    e->setToolTip(useFeeTooltip(b.index));
    e->setObjectName(QStringLiteral("Text1(%1)").arg(b.index));
    // The filter gives the boxes their Enter handling and the check on leaving. The remark box
    // gets no filter, so Enter starts a new line there.
    e->installEventFilter(this);
    mText1[size_t(b.index)] = e;
  }
  mRemark = new QPlainTextEdit(f);
  mRemark->setObjectName(QStringLiteral("Text1(11)"));
  ui::placeInTwips(mRemark, 1080, 2940, 4700, 840);
  taxCaption(f, QStringLiteral("许可证号"), 240, 300, 800);
  taxCaption(f, QStringLiteral("起缴年"), 3500, 300, 640);
  taxCaption(f, QStringLiteral("共缴"), 4940, 300, 420);
  taxCaption(f, QStringLiteral("年"), 5820, 300, 300);
  taxCaption(f, QStringLiteral("采矿权人"), 240, 740, 800);
  taxCaption(f, QStringLiteral("矿山面积"), 240, 1180, 800);
  taxCaption(f, QStringLiteral("平方公里"), 2420, 1180, 800);
  taxCaption(f, QStringLiteral("应纳金额"), 3340, 1180, 800);
  taxCaption(f, QStringLiteral("千元"), 5520, 1180, 500);
  taxCaption(f, QStringLiteral("减缴金额"), 240, 1620, 800);
  taxCaption(f, QStringLiteral("千元"), 2420, 1620, 500);
  taxCaption(f, QStringLiteral("免缴金额"), 3340, 1620, 800);
  taxCaption(f, QStringLiteral("千元"), 5520, 1620, 500);
  taxCaption(f, QStringLiteral("实纳金额"), 240, 2060, 800);
  taxCaption(f, QStringLiteral("千元"), 2420, 2060, 500);
  taxCaption(f, QStringLiteral("滞纳金"), 3340, 2060, 800);
  taxCaption(f, QStringLiteral("千元"), 5520, 2060, 500);
  taxCaption(f, QStringLiteral("缴纳日期"), 240, 2500, 800);
  taxCaption(f, QStringLiteral("备注"), 240, 2940, 800);
  mCommand1[0] = new QPushButton(QStringLiteral("调库.."), f);
  ui::placeInTwips(mCommand1[0], 2820, 300, 640, 315);
}

// 保 存 and the buttons beside it under the frame.
void tax_manager::buildButtons() {
  mCommand1[1] = new QPushButton(QStringLiteral("保 存"), this);
  // The first number is the index Command2_Click switches on, while the position in the list sets
  // the place in the row. No button has index 1, so mCommand2[1] stays null.
  const std::pair<int, const char16_t*> below[] = {{0, u"缴费情况"}, {4, u"检 查"}, {2, u"返 回"}, {3, u"帮 助"}};
  ui::placeInTwips(mCommand1[1], 240, 4160, 1100, 400);
  for (int i = 0; i < 4; ++i) {
    auto* b = new QPushButton(QString::fromUtf16(below[i].second), this);
    // The first slot belongs to mCommand1[1], hence i + 1: the buttons start at 1470, 2700, 3930
    // and 5160 twips.
    ui::placeInTwips(b, 240 + (i + 1) * 1230, 4160, 1100, 400);
    mCommand2[size_t(below[i].first)] = b;
    connect(b, &QPushButton::clicked, this, [this, index = below[i].first] { Command2_Click(index); });
  }
  // Both Command1 buttons and box 10 must exist by now, so buildInputFrame has to run before
  // buildButtons.
  for (int i = 0; i < 2; ++i)
    connect(mCommand1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  connect(mText1[kYearsBox], &QLineEdit::textChanged, this, [this] { yearsChanged(); });
}

// The history of the right's payments, over the input frame while it shows.
void tax_manager::buildHistoryPanel() {
  mFrame2 = new QGroupBox(this);
  mFrame2->setAutoFillBackground(true);  // the history panel hides the input frame under it
  ui::placeInTwips(mFrame2, 120, 60, 6300, 3960);
  QFont font(QStringLiteral("宋体"));
  font.setPointSizeF(10.5);
  for (int i = 0; i < 2; ++i) {
    mLabel2[size_t(i)] = new QLabel(mFrame2);
    mLabel2[size_t(i)]->setAlignment(Qt::AlignCenter);
    mLabel2[size_t(i)]->setFont(font);
    mLabel2[size_t(i)]->setStyleSheet(QStringLiteral("color: #C00000"));
  }
  ui::placeInTwips(mLabel2[1], 120, 180, 6060, 300);
  ui::placeInTwips(mLabel2[0], 120, 520, 6060, 300);
  mLabel2[0]->setText(QStringLiteral("历年采矿使用费缴纳情况"));
  mInfoList = new QPlainTextEdit(mFrame2);
  mInfoList->setReadOnly(true);
  ui::placeInTwips(mInfoList, 240, 900, 5820, 2460);
  mCommand3 = new QPushButton(QStringLiteral("确 认"), mFrame2);
  ui::placeInTwips(mCommand3, 2600, 3460, 1100, 380);
  // Closing the panel only hides it; the input boxes underneath keep what they held.
  connect(mCommand3, &QPushButton::clicked, mFrame2, &QWidget::hide);
}

// Returns null for index 11, since the remark is no line edit; remarkBox gives that one.
QLineEdit* tax_manager::Text1(int index) const {
  return index == kRemarkBox ? nullptr : mText1[size_t(index)];
}

QString tax_manager::boxText(int index) const {
  return index == kRemarkBox ? mRemark->toPlainText() : mText1[size_t(index)]->text();
}

void tax_manager::setBox(int index, const QString& text) {
  if (index == kRemarkBox)
    mRemark->setPlainText(text);
  else
    mText1[size_t(index)]->setText(text);
}

// The order matters: box 0 is emptied before box 10, so the yearsChanged call set off by emptying
// the year count finds no licence and does not start another load.
void tax_manager::clearBoxes() {
  for (int i = 0; i <= kRemarkBox; ++i) setBox(i, QString());
}

// With a pointer in the context the licence is shared with whoever owns that string, so a change
// there is seen here at the next call. Without one the window keeps its own copy. Reading and
// writing must choose in the same way.
QString tax_manager::curXkzh() const {
  return mContext.curXkzh ? *mContext.curXkzh : mOwnCurXkzh;
}

void tax_manager::setCurXkzh(const QString& licence) {
  (mContext.curXkzh ? *mContext.curXkzh : mOwnCurXkzh) = licence;
}

// Only Found touches the boxes; after any other result they and mArchiveNo keep their former
// contents, and the caller decides whether to clear them. Failed and Overflow have already been
// shown to the user here. The year count is taken from box 10 at the time of the call, so that box
// must be set first.
LicenceLoad tax_manager::Load_Licence_Fee(const QString& licence, bool fill) {
  LicenceFee fee;
  const auto read = mLedger.load(licence, boxText(kYearsBox), fill ? &fee : nullptr);
  if (!readWentThrough(read.error())) return LicenceLoad::Failed;
  const LicenceLoad load = *read;
  if (load == LicenceLoad::Overflow) {
    ui::notify(this, QStringLiteral("矿区面积溢出【") + curXkzh() + QStringLiteral("】，请修正。"),
               ui::MsgIcon::Critical);
    return load;
  }
  if (load != LicenceLoad::Found) return load;
  // The locked boxes and the archive number are replaced together, so that they describe the same
  // licence when save collects them.
  if (fill) {
    setBox(2, fee.holder);
    setBox(3, fee.areaText);
    mArchiveNo = fee.archiveNo;
    setBox(7, fee.dueText);
  }
  return load;
}

bool tax_manager::readWentThrough(const db::DbResult& read) {
  if (!read) ui::critical(this, db::errorText(read, db::ErrorTextForm::Usual), QString());
  return read.ok;
}

void tax_manager::Command1_Click(int index) {
  if (index == 0)
    fetchLicence();
  else
    save();
}

// Tries the typed licence first and opens the picker only if that gives no fee. Whatever is the
// current licence afterwards goes back into box 0 and is loaded again, so a choice made in the
// picker takes the same path as a typed number. A failed read ends the run before the picker
// opens.
void tax_manager::fetchLicence() {
  setCurXkzh(boxText(0).trimmed());
  const LicenceLoad typed = Load_Licence_Fee(curXkzh(), true);
  if (typed == LicenceLoad::Failed) return;
  if (typed != LicenceLoad::Found && mContext.pickLicence) mContext.pickLicence(this);
  setBox(0, curXkzh());
  // No licence was typed or picked, so there is nothing to report.
  if (curXkzh().isEmpty()) return;
  if (const LicenceLoad load = Load_Licence_Fee(curXkzh(), true); load != LicenceLoad::Found) {
    if (load != LicenceLoad::Failed)
      ui::information(this, QStringLiteral("许可证号[") + boxText(0) + QStringLiteral("]在登记库中不存在!"),
                      QStringLiteral("信息提示"));
    clearBoxes();
    mArchiveNo.clear();
    return;
  }
  // The start year must be reset before the payment is read, because box 1 names the year that is
  // looked up.
  setBox(1, currentYearText());
  setBox(6, today());
  const auto paid = mLedger.payment(curXkzh(), boxText(1));
  readWentThrough(paid.error());
  // A year without a payment row gives a default YearPayment, so the figures of a licence shown
  // before do not stay in the boxes.
  const YearPayment shown = paid->value_or(YearPayment());
  setBox(4, shown.paid);
  setBox(5, shown.lateFee);
  setBox(8, shown.reduction);
  setBox(9, shown.exemption);
  setBox(kRemarkBox, shown.remark);
}

// Returns true only when the licence was found and the boxes pass checkUseFeeBoxes. On a fault it
// shows the message and puts the focus in the box at fault, leaving the input as typed.
bool tax_manager::Check_Fee_Input() {
  // The box's licence is loaded afresh, so a save never writes another licence's holder or area.
  if (const LicenceLoad load = Load_Licence_Fee(boxText(0), true); load != LicenceLoad::Found) {
    if (load != LicenceLoad::Failed)
      ui::information(this, QStringLiteral("许可证号[") + boxText(0) + QStringLiteral("]在登记库中不存在!"),
                      QStringLiteral("信息提示"));
    return false;
  }
  UseFeeBoxes boxes;
  // Collected after the load, so the check sees the fresh holder, area and due.
  for (int i = 0; i <= kRemarkBox; ++i) boxes[size_t(i)] = boxText(i);
  const UseFeeFault fault = checkUseFeeBoxes(boxes);
  // A negative index means no fault; otherwise it is the number of the box to correct.
  if (fault.index < 0) return true;
  ui::critical(this, fault.message, QStringLiteral("错误"));
  if (fault.index == kRemarkBox)
    mRemark->setFocus();
  else
    mText1[size_t(fault.index)]->setFocus();
  return false;
}

void tax_manager::save() {
  if (!Check_Fee_Input()) return;
  FeeSpan span;
  span.licence = boxText(0);
  span.startYear = boxText(1);
  span.years = boxText(kYearsBox);
  span.holder = boxText(2);
  span.area = boxText(3);
  span.paid = boxText(4);
  span.lateFee = boxText(5);
  span.date = boxText(6);
  span.due = boxText(7);
  span.reduction = boxText(8);
  span.exemption = boxText(9);
  // Set by the load inside Check_Fee_Input, so it belongs to the licence being saved.
  span.archiveNo = mArchiveNo;
  span.remark = boxText(kRemarkBox);
  // The ledger puts its questions through this callback, which keeps message boxes out of it; true
  // means the user answered yes.
  const FeeSaveReport report = mLedger.save(span, [this](const QString& question) {
    return ui::askYesNo(this, question, QStringLiteral("提示"), ui::MsgAnswer::Yes, ui::MsgIcon::Information);
  });
  for (const QString& failure : report.failures) ui::critical(this, failure, QString());
  resetForNextPayment();
}

// Box 0 is already empty when the year count is set to 1, so the change triggers no load.
void tax_manager::resetForNextPayment() {
  clearBoxes();
  setBox(1, currentYearText());
  setBox(6, today());
  setBox(kYearsBox, QStringLiteral("1"));
  mArchiveNo.clear();
}

// Recomputes the due amount while the year count is typed. It acts only on a licence of 13
// characters, the limit of box 0; with 12 typed it returns silently instead of reporting an
// unknown licence at each keystroke. Typing 12 into an empty count loads twice, first for 1 and
// then for 12.
void tax_manager::yearsChanged() {
  if (boxText(0).size() != 13) return;
  if (const LicenceLoad load = Load_Licence_Fee(boxText(0), true); load != LicenceLoad::Found) {
    if (load != LicenceLoad::Failed)
      ui::information(this, QStringLiteral("许可证号[") + boxText(0) + QStringLiteral("]在登记库中不存在!"),
                      QStringLiteral("信息提示"));
    clearBoxes();
    mArchiveNo.clear();
  }
}

// Loads the licence first, so the panel opens only for one that is found, and the input boxes
// beneath then show the same right.
void tax_manager::showHistory() {
  setCurXkzh(boxText(0).trimmed());
  if (const LicenceLoad load = Load_Licence_Fee(curXkzh(), true); load != LicenceLoad::Found) {
    if (load != LicenceLoad::Failed)
      ui::information(this, QStringLiteral("请输入正确的许可证号!"), QStringLiteral("信息提示"));
    return;
  }
  const auto read = mLedger.history(curXkzh());
  if (!readWentThrough(read.error())) return;
  const FeeHistory& history = *read;
  if (history.rows > 0) {
    mLabel2[0]->setText(history.caption);
    mLabel2[1]->setText(history.holder);
  }
  mInfoList->setPlainText(history.text);
  mFrame2->show();
  mFrame2->raise();
}

// The indexes are those given to the buttons in buildButtons; the help and check callbacks are
// optional and are tested before use.
void tax_manager::Command2_Click(int index) {
  switch (index) {
    case 0:
      showHistory();
      break;
    case 2:
      reject();
      break;
    case 3:
      if (mContext.showHelp) mContext.showHelp(kHelpContext);
      break;
    case 4:
      if (mOpenCheck) mOpenCheck(this);
      break;
    default:
      break;
  }
}

// Returning true swallows a key. For Enter this matters because the dialog would otherwise press
// its default button; here Enter moves to the next box, and in box 0 it fetches the licence first.
bool tax_manager::eventFilter(QObject* watched, QEvent* event) {
  const auto it = std::find(mText1.begin(), mText1.end(), watched);
  if (it == mText1.end()) return QDialog::eventFilter(watched, event);
  const int index = int(it - mText1.begin());
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (index == 0 && enter) {
      fetchLicence();
      focusNextChild();
      return true;
    }
    if (enter) {
      focusNextChild();
      return true;
    }
    if (key->text() == QStringLiteral("(")) {
      (*it)->insert(key->text());  // the character is typed, then the focus moves on
      // The key is swallowed after insert, or the box would type the character a second time.
      focusNextChild();
      return true;
    }
  } else if (event->type() == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // 返 回 leaves whatever the boxes hold: going to it checks nothing, so that it closes the window.
    if (QApplication::focusWidget() == mCommand2[2]) return QDialog::eventFilter(watched, event);
    const QString fault = leaveBoxFault(index, (*it)->text());
    // Only leaving by Tab, Backtab or mouse is checked. Enter counts too, as focusNextChild moves
    // with the Tab reason. Focus lost to another window, including the message box shown here, has
    // a different reason and raises no message.
    if (!fault.isEmpty() &&
        (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason)) {
      ui::critical(this, fault, QStringLiteral("错误"));
      (*it)->setFocus();
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace fees

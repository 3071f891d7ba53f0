/*
 * Runs the dialog in which the collection notice and the fee voucher are filled in and printed.
 * The constructor builds the boxes, sets defaults and then lets the licence's data replace them.
 * From there Text1_Change keeps the fee in step with area, rate and years. Printing copies the
 * boxes into a NoticeBoxes, has the grids laid out and checked, and passes both to the printer.
 * Boxes are known by index throughout, and the same index is used in NoticeBoxes, so renumbering
 * one affects layout, calculation and printing together.
 */
#include "veltrane/fees/SJ_set.h"

#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/UseFee.h"
#include "common/core/runtime/ProgramFolder.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/printing/ProgramPrinter.h"
#include "common/gui/ui/Twips.h"
#include "veltrane/documents/PrintDesk.h"
#include "veltrane/fees/CentreOnScreen.h"
#include "veltrane/fees/NoticeData.h"
#include "veltrane/fees/NoticePrinting.h"
#include "veltrane/printing/SetPrinter.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>

namespace fees {

namespace {

const QString kShortName = QStringLiteral("Tamsel");
const QString kFullName = QStringLiteral("Tamsel");

// The room designation of the upper copies: [FeeNotice] Room in veltrane.ini of the program folder.
QString noticeRoom() {
  // A missing file or key gives an empty text, and the room box then simply starts blank.
  QSettings settings(ProgramFolder::filePath(QStringLiteral("veltrane.ini")), QSettings::IniFormat);
  return settings.value(QStringLiteral("FeeNotice/Room")).toString();
}

// Month and day are not padded: 5 March 2024 becomes 2024/3/5.
QString settingDateText(const QDate& date) {
  return QStringLiteral("%1/%2/%3").arg(date.year()).arg(date.month()).arg(date.day());
}

// Each character of the short name followed by two blanks, then 存.
QString stubText() {
  QString stub;
  for (const QChar ch : kShortName) stub += ch + QStringLiteral("  ");
  return stub + QStringLiteral("存");
}

// A year box that counts: four characters that read as a number.
bool yearText(const QString& text) {
  // The length is taken from the untrimmed text, so 2024 with a blank behind it has five
  // characters and does not count. This keeps a half-typed year from changing the fee.
  const QString trimmed = text.trimmed();
  return !trimmed.isEmpty() && money::Decimal::parse(text).has_value() && text.size() == 4;
}

// The label is created without a parent; adding it to the page's layout gives it one, and with it
// an owner.
QLabel* gridLabel(QGridLayout* grid, const QString& text, int row, int col, int span = 1) {
  auto* l = new QLabel(text);
  grid->addWidget(l, row, col, 1, span);
  return l;
}

QFrame* divider() {
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setStyleSheet(QStringLiteral("color: gray"));
  return line;
}

}  // namespace

// The order matters: the boxes must exist before they are filled, the size is fixed after the
// twips placement has set it, and the defaults go in ahead of the loaded data, which would
// otherwise be cleared again. Without a licence the dialog opens with the defaults for typing by
// hand.
SJ_set::SJ_set(const FeeContext& context, const QString& caseTable, const QString& licence, QWidget* parent)
    : QDialog(parent), mContext(context), mCaseTable(caseTable), mLicence(licence) {
  setWindowTitle(QStringLiteral("收据打印设置"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  build();
  ui::placeInTwips(this, 0, 0, 6990, 5775);
  setFixedSize(size());
  centreOnScreen(this);
  Set_Defaults();
  if (!mLicence.isEmpty()) Load_Notice_Data();
}

void SJ_set::build() {
  for (auto& box : mText1) {
    box = new QLineEdit;
    box->installEventFilter(this);
  }
  for (size_t i = 0; i < mText2.size(); ++i) {
    // Place 4 belongs to the remark, which needs several lines and is the separate mRemark. No
    // line edit is made for it, so code that walks through mText2 has to step around this index.
    if (i == 4) continue;
    mText2[i] = new QLineEdit;
    mText2[i]->installEventFilter(this);
  }
  mRemark = new QPlainTextEdit;
  mRemark->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Box 16 repeats box 13 through Text1_Change, so typing into it is blocked.
  mText1[16]->setReadOnly(true);
  // Connected once the whole array is filled, because the handler reads other boxes than the one
  // that changed.
  for (int i = 0; i < int(mText1.size()); ++i)
    connect(mText1[size_t(i)], &QLineEdit::textChanged, this, [this, i] { Text1_Change(i); });
  mTabs = new QTabWidget;
  mTabs->setObjectName(QStringLiteral("SSTab1"));
  mTabs->addTab(buildNoticeTab(), QStringLiteral("使用费、价款收取通知"));
  mTabs->addTab(buildVoucherTab(), QStringLiteral("登记费收取凭证"));
  auto* layout = new QGridLayout(this);
  layout->addWidget(mTabs, 0, 0, 1, 4);
  const char16_t* captions[] = {u"打印机...", u"打 印", u"退 出", u"帮 助"};
  for (int i = 0; i < 4; ++i) {
    mCommand1[size_t(i)] = new QPushButton(QString::fromUtf16(captions[i]));
    mCommand1[size_t(i)]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
    // Qt makes push buttons in a dialog auto-default, which would let Enter press one of them.
    // With this off, Enter does not start a print by accident.
    mCommand1[size_t(i)]->setAutoDefault(false);
    layout->addWidget(mCommand1[size_t(i)], 1, i);
    connect(mCommand1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
  }
}

// Box numbers do not follow the position on the page: the end year, box 17, stands beside the
// start year, box 7. A box can be moved by changing its grid cell, but its index must stay.
QWidget* SJ_set::buildNoticeTab() {
  auto* page = new QWidget;
  auto* g = new QGridLayout(page);
  const auto& t = mText1;
  g->addWidget(t[0], 0, 0);
  gridLabel(g, QStringLiteral("(上联机关名称)"), 0, 1);
  g->addWidget(t[2], 0, 2);
  gridLabel(g, QStringLiteral("办公室"), 0, 3);
  gridLabel(g, QStringLiteral("请收取"), 1, 0);
  g->addWidget(t[1], 1, 1, 1, 2);
  gridLabel(g, QStringLiteral("(单位名称) 以下费用："), 1, 3, 2);
  gridLabel(g, QStringLiteral("采矿权使用费"), 2, 0);
  g->addWidget(t[3], 2, 1);
  gridLabel(g, QStringLiteral("元  标准"), 2, 2);
  g->addWidget(t[4], 2, 3);
  gridLabel(g, QStringLiteral("元/平方公里"), 2, 4);
  gridLabel(g, schema::kPriceTable, 3, 0);
  g->addWidget(t[5], 3, 1);
  gridLabel(g, QStringLiteral("元  面积"), 3, 2);
  g->addWidget(t[6], 3, 3);
  gridLabel(g, QStringLiteral("平方公里"), 3, 4);
  gridLabel(g, QStringLiteral("年度"), 4, 0);
  g->addWidget(t[7], 4, 1);
  gridLabel(g, QStringLiteral("～"), 4, 2);
  g->addWidget(t[17], 4, 3);
  gridLabel(g, QStringLiteral("年度"), 4, 4);
  gridLabel(g, QStringLiteral("矿山名称"), 5, 0);
  g->addWidget(t[8], 5, 1, 1, 4);
  gridLabel(g, QStringLiteral("许可证号"), 6, 0);
  // The licence and the date share the row as they need: a whole licence number stays readable.
  auto* licenceRow = new QHBoxLayout;
  licenceRow->addWidget(t[9], 1);
  licenceRow->addWidget(new QLabel(QStringLiteral("打印日期")));
  licenceRow->addWidget(t[10], 1);
  g->addLayout(licenceRow, 6, 1, 1, 4);
  gridLabel(g, QStringLiteral("企业地址"), 7, 0);
  g->addWidget(t[11], 7, 1, 1, 2);
  gridLabel(g, QStringLiteral("邮政编码"), 7, 3);
  g->addWidget(t[12], 7, 4);
  g->addWidget(divider(), 8, 0, 1, 2);
  gridLabel(g, QStringLiteral("下  联"), 8, 2)->setAlignment(Qt::AlignCenter);
  g->addWidget(divider(), 8, 3, 1, 2);
  g->addWidget(t[13], 9, 0);
  gridLabel(g, QStringLiteral("(下联机关名称)"), 9, 1);
  g->addWidget(t[14], 9, 2);
  gridLabel(g, QStringLiteral("办公室"), 9, 3);
  gridLabel(g, QStringLiteral("注： 请于"), 10, 0);
  g->addWidget(t[15], 10, 1);
  gridLabel(g, QStringLiteral("前将本通知返回"), 10, 2);
  g->addWidget(t[16], 10, 3, 1, 2);
  return page;
}

QWidget* SJ_set::buildVoucherTab() {
  auto* page = new QWidget;
  auto* g = new QGridLayout(page);
  const auto& t = mText2;
  g->addWidget(t[0], 0, 0);
  gridLabel(g, QStringLiteral("(上联机关名称)"), 0, 1);
  g->addWidget(t[1], 0, 2);
  gridLabel(g, QStringLiteral("办公室"), 0, 3);
  gridLabel(g, QStringLiteral("请收取"), 1, 0);
  g->addWidget(t[2], 1, 1, 1, 2);
  gridLabel(g, QStringLiteral("(单位名称) 以下费用："), 1, 3, 2);
  gridLabel(g, QStringLiteral("Veltrane费"), 2, 0);
  g->addWidget(t[3], 2, 1);
  gridLabel(g, QStringLiteral("元   备注"), 2, 2);
  // Stands in for index 4 of mText2, which has no line edit, and spans two rows.
  g->addWidget(mRemark, 2, 3, 2, 1);
  gridLabel(g, QStringLiteral("打印日期"), 4, 2);
  g->addWidget(t[5], 4, 3);
  g->addWidget(t[9], 5, 3);
  g->addWidget(divider(), 6, 0, 1, 1);
  gridLabel(g, QStringLiteral("下  联"), 6, 1, 2)->setAlignment(Qt::AlignCenter);
  g->addWidget(divider(), 6, 3, 1, 1);
  g->addWidget(t[7], 7, 0);
  gridLabel(g, QStringLiteral("(下联机关名称)"), 7, 1);
  g->addWidget(t[6], 7, 2);
  gridLabel(g, QStringLiteral("办公室"), 7, 3);
  g->addWidget(t[10], 8, 3);
  t[8]->setAlignment(Qt::AlignCenter);
  g->addWidget(t[8], 9, 0, 1, 4);
  return page;
}

// Clears first, so boxes without a default do not keep old content. Setting a text fires
// Text1_Change, so box 16 gets its text from box 13 and is not set here.
void SJ_set::Set_Defaults() {
  for (QLineEdit* box : mText1) box->clear();
  for (QLineEdit* box : mText2)
    if (box) box->clear();
  mRemark->clear();
  const QDate today = QDate::currentDate();
  const QString room = noticeRoom();
  mText1[0]->setText(QStringLiteral("财务司"));
  mText1[2]->setText(room);
  mText1[4]->setText(QStringLiteral("1000"));
  mText1[7]->setText(QString::number(today.year()));
  mText1[10]->setText(settingDateText(today));
  mText1[13]->setText(kShortName);
  // Thirty calendar days, not a month: from 2024/1/15 the date becomes 2024/2/14.
  mText1[15]->setText(settingDateText(today.addDays(30)));
  mText2[0]->setText(QStringLiteral("财务司"));
  mText2[1]->setText(room);
  mText2[5]->setText(settingDateText(today));
  mText2[7]->setText(kFullName);
  mText2[8]->setText(stubText());
  mText2[9]->setText(QStringLiteral("Veltrane专用章"));
  mText2[10]->setText(QStringLiteral("财务专用章"));
}

// Lays the stored data over the defaults. Errors are shown, but whatever could be read is still
// filled in, and an empty area or price leaves its box as it was.
void SJ_set::Load_Notice_Data() {
  if (mLicence.isEmpty() || !mContext.connection) return;
  const NoticeData data =
      loadNoticeData(*mContext.connection, mCaseTable, mLicence, mContext.dbUpgraded, QDate::currentDate());
  for (const QString& error : data.errors) ui::critical(this, error);
  if (data.found) {
    mText1[1]->setText(data.payer);
    mText1[11]->setText(data.address);
    mText1[12]->setText(data.postcode);
    mText1[8]->setText(data.mineName);
    mText1[9]->setText(mLicence);
    if (!data.area.isEmpty()) mText1[6]->setText(data.area);
  }
  if (!data.price.isEmpty()) mText1[5]->setText(data.price);
  mText1[4]->setText(mContext.useFeeRate);
  // Computed here explicitly because textChanged stays silent when a box is given the text it
  // already has, so the handler alone might not run.
  if (const std::optional<QString> fee = useFee(1)) mText1[3]->setText(*fee);
  // The voucher names the same payer. It is copied once at loading; later edits on one tab do not
  // reach the other.
  mText2[2]->setText(mText1[1]->text());
}

// Gives nullopt when no fee can be computed, which callers take as a sign to leave the fee box
// alone.
std::optional<QString> SJ_set::useFee(int years) const {
  // Computed at the standard in the box: the program's rate stays as it is.
  const std::optional<money::Decimal> fee =
      money::CalcUsageFee(money::Decimal::val(mText1[6]->text()), money::Decimal::val(mText1[4]->text()));
  if (!fee) return std::nullopt;
  // A CalcUsageFee result of 0.5 over 3 years gives 0.5 × 1000 × 3 = 1500. Rounding to 15
  // significant digits comes last, on the finished product.
  return (*fee * money::Decimal(1000) * money::Decimal(years)).significant(15).toString();
}

// Runs for typing and for setText alike. The boxes it writes, 3 and 16, fire it again, but no
// branch answers to those indexes, so it cannot loop.
void SJ_set::Text1_Change(int index) {
  if (index == 13) mText1[16]->setText(mText1[13]->text());
  std::optional<QString> fee;
  if (index == 4 || index == 6) fee = useFee(1);
  if (index == 7 || index == 17) {
    const QString first = mText1[7]->text();
    const QString last = mText1[17]->text();
    // Both years are charged, hence the + 1: 2022 to 2024 is a difference of 2 and a fee for 3
    // years. An empty end year means a single year.
    if (yearText(first) && yearText(last) && money::Decimal::val(first) < money::Decimal::val(last)) {
      const std::optional<qint32> span = (money::Decimal::val(last) - money::Decimal::val(first)).toLong();
      if (span) fee = useFee(*span + 1);
    } else if (yearText(first) && last.trimmed().isEmpty()) {
      fee = useFee(1);
    }
  }
  // With no new fee, for instance while a year is half typed, box 3 keeps its text, including an
  // amount entered by hand.
  if (fee) mText1[3]->setText(*fee);
}

// The remark's line breaks become carriage return plus line feed, because the cell placement drops
// line feeds and breaks at carriage returns. With a bare line feed two lines would run together.
NoticeBoxes SJ_set::boxes() const {
  NoticeBoxes out;
  for (size_t i = 0; i < mText1.size(); ++i) out.text1[i] = mText1[i]->text();
  for (size_t i = 0; i < mText2.size(); ++i)
    out.text2[i] =
        i == 4 ? mRemark->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")) : mText2[i]->text();
  return out;
}

void SJ_set::Command1_Click(int index) {
  switch (index) {
    case 0:
      // The desk callback may be unset or return null; the button then does nothing.
      if (documents::PrintDesk* desk = mContext.desk ? mContext.desk() : nullptr)
        report::SetPrinter::choose(desk->printer(), desk->paperManual(), this);
      return;
    case 1:
      printClicked();
      return;
    case 2:
      close();
      return;
    default:
      if (mContext.showHelp) mContext.showHelp(kHelpContext);
  }
}

// Lays the grids out anew on each click, since printing leaves the lower copy's texts in the title
// grid. The input is checked before the printer is asked for, so a fault in the boxes is reported
// even when no printer desk is available.
void SJ_set::printClicked() {
  mSelected = mTabs->currentIndex() == 1 ? NoticeKind::Voucher : NoticeKind::UseFeeAndPrice;
  Layout_Notice(mSelected, mGrids);
  const NoticeBoxes texts = boxes();
  const QString failure = Check_Input(mSelected, texts, mGrids);
  if (!failure.isEmpty()) {
    ui::warning(this, failure, QStringLiteral("错误"));
    return;
  }
  documents::PrintDesk* desk = mContext.desk ? mContext.desk() : nullptr;
  if (!desk) return;
  printing::ProgramPrinter& printer = desk->printer();
  // Tested before a job is opened, so a page too small for both copies costs no paper. A height of
  // 14900 is refused even if the width is ample.
  if (printer.scaleHeight() < 15000 || printer.scaleWidth() < 10000) {
    ui::warning(this, QStringLiteral("打印机页面设置太小(请设置为A4纵向大小)..."), QStringLiteral("错误"));
    return;
  }
  // Override cursors stack in Qt, so this must be matched by the restore below; a return added
  // between them would leave the wait cursor on.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const bool printed = Print_Notice(printer, mSelected, texts, mGrids);
  QApplication::restoreOverrideCursor();
  // A job the user cancelled also comes back as not printed, but needs no error message.
  if (!printed && !printer.jobCancelled()) {
    ui::warning(this, QStringLiteral("统计报表打印出现不可预知的错误，请与软件提供者联系解决..."),
                QStringLiteral("严重错误"));
  }
}

// Lets Up, Down and Enter move between the line edits. Returning true swallows the key, so Enter
// does not reach the dialog. The remark box has no filter installed and keeps these keys for its
// own editing.
bool SJ_set::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !qobject_cast<QLineEdit*>(watched))
    return QDialog::eventFilter(watched, event);
  switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Up:
      focusNextPrevChild(false);
      return true;
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      focusNextPrevChild(true);
      return true;
    // Swallowed because QDialog closes on Escape, which would throw away the typed texts from
    // within a box.
    case Qt::Key_Escape:
      return true;
    default:
      return QDialog::eventFilter(watched, event);
  }
}

// Blocks until the dialog is closed. The result of exec is dropped, so the caller does not learn
// whether anything was printed.
void showReceiptWindow(const FeeContext& context, const QString& caseTable, const QString& licence, QWidget* parent) {
  SJ_set dialog(context, caseTable, licence, parent);
  dialog.exec();
}

}  // namespace fees

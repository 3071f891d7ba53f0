/*
 * Edits how the price of a mining right is settled: turned into state capital, paid at once or
 * paid by instalments. A fetch looks for stored price rows first and for the holder in a register
 * or case table second, then fills the boxes. Saving and deleting work on mFetched, the licence
 * last fetched, not on what the licence box currently holds. mLoading marks changes made by the
 * code, so that they do not count as edits, and the enabled state of the 保存 button serves as the
 * flag for unsaved changes.
 */
#include "veltrane/fees/JK_manager.h"

#include "common/core/db/DbErrorText.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/OwnCaption.h"
#include "common/gui/ui/Twips.h"
#include "veltrane/fees/CentreOnScreen.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

namespace fees {

namespace {

constexpr int kLicenceLength = 13;
// Indexed by the number of a PriceMode: 0, 1 and 2. The frames in mFrame2 use the same order.
const QString kModeNames[] = {QStringLiteral("转增国家资本"), QStringLiteral("一次性缴清"), QStringLiteral("分期付款")};

// The text sits 40 twips below the given top, so a caption and a box placed with the same top look
// level.
QLabel* feeCaption(QWidget* parent, const QString& text, double left, double top, double width = 1100) {
  auto* l = new QLabel(text, parent);
  ui::placeInTwips(l, left, top + 40, width, 255);
  return l;
}

QLineEdit* box(QWidget* parent, double left, double top, double width, const QString& tooltip = {}) {
  auto* e = new QLineEdit(parent);
  ui::placeInTwips(e, left, top, width, 315);
  e->setToolTip(tooltip);
  return e;
}

}  // namespace

// The widgets must exist before showMode touches them. With a licence given, the first fetch runs
// from here and looks up the holder in the case table instead of the register.
JK_manager::JK_manager(const FeeContext& context, const QString& caseTable, const QString& licence,
                       std::function<void(QWidget*)> openCheck, QWidget* parent)
    : QDialog(parent),
      mContext(context),
      mCaseTable(caseTable),
      mFromCase(!licence.isEmpty()),
      mOpenCheck(std::move(openCheck)),
      mLedger(*context.connection) {
  setWindowTitle(QStringLiteral("采矿权价款交费登记"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  build();
  showMode(PriceMode::Capital);
  // Nothing has been fetched yet, so there is nothing to save or delete.
  mCommand3[0]->setEnabled(false);
  mCommand3[1]->setEnabled(false);
  centreOnScreen(this);
  if (mFromCase) {
    // setText does not emit textEdited, so filling the box here asks no question about saving.
    mText1[0]->setText(licence);
    Command1_Click();
    mFromCase = false;  // later fetches take the registered-right path
  }
  ui::drawFixedBorder(this);  // fixed border, a close box, no minimise or maximise
}

void JK_manager::build() {
  ui::placeInTwips(this, 0, 0, 7725, 5800);
  setFixedSize(size());
  auto* title = new QLabel(QStringLiteral("采矿权价款管理"), this);
  QFont titleFont(QStringLiteral("宋体"));
  titleFont.setPointSize(15);
  title->setFont(titleFont);
  title->setStyleSheet(QStringLiteral("color: #C04000"));
  ui::placeInTwips(title, 270, 120, 2535, 375);
  feeCaption(this, QStringLiteral("许可证号"), 360, 630, 900);
  mText1[0] = box(this, 1290, 630, 1425);
  mText1[0]->setMaxLength(kLicenceLength);
  auto* fetch = new QPushButton(QStringLiteral("调库.."), this);
  ui::placeInTwips(fetch, 2880, 630, 915, 315);
  connect(fetch, &QPushButton::clicked, this, [this] { Command1_Click(); });
  feeCaption(this, QStringLiteral("总价款"), 4260, 630, 700);
  mText1[2] = box(this, 5040, 630, 1425);
  feeCaption(this, QStringLiteral("万元"), 6540, 630, 500);
  feeCaption(this, QStringLiteral("采矿权人"), 390, 1020, 900);
  mText1[1] = box(this, 1290, 1020, 6135);
  mText1[1]->setReadOnly(true);
  connect(mText1[0], &QLineEdit::returnPressed, this, [this] {
    Command1_Click();
    focusNextChild();
  });
  // textEdited comes from typing only, so the texts that a fetch or the picker puts in the box do
  // not come through here. The save that may follow still goes to the old licence, since entry
  // takes mFetched.
  connect(mText1[0], &QLineEdit::textEdited, this, [this] {
    // Pending edits stay with the licence they were made for (the one last fetched).
    if (mCommand3[0]->isEnabled() &&
        ui::show(this, {QStringLiteral("此次修改需要保存吗？"), QStringLiteral("提示"), ui::MsgIcon::Information,
                        ui::MsgButtons::OkCancel, ui::MsgAnswer::Ok}) == ui::MsgAnswer::Ok)
      Save_Price_Rows();
    // A licence number of the wrong length can be neither saved nor deleted.
    if (!licenceComplete()) {
      mCommand3[0]->setEnabled(false);
      mCommand3[1]->setEnabled(false);
    }
  });
  // textChanged also fires when the code sets the holder, so fillHolder can enable 保存;
  // Load_Price_Rows turns it off again.
  connect(mText1[1], &QLineEdit::textChanged, this, [this] { edited(); });

  auto* frame1 = new QGroupBox(QStringLiteral("价款处置方式"), this);
  ui::placeInTwips(frame1, 270, 1410, 7155, 1275);
  mOption1[0] = new QRadioButton(QStringLiteral("转增国家资本"), frame1);
  ui::placeInTwips(mOption1[0], 270, 390, 1800, 255);
  mOption1[1] = new QRadioButton(QStringLiteral("缴纳现金"), frame1);
  ui::placeInTwips(mOption1[1], 270, 720, 1200, 255);
  // Radio buttons exclude each other within one parent. The inner box keeps the two ways of paying
  // cash apart from the choice between capital and cash, so each pair holds its own selection.
  auto* shape = new QGroupBox(frame1);
  ui::placeInTwips(shape, 2760, 240, 3105, 915);
  mOption2[0] = new QRadioButton(QStringLiteral("一次性缴清"), shape);
  ui::placeInTwips(mOption2[0], 240, 120, 1400, 255);
  mOption2[1] = new QRadioButton(QStringLiteral("分期付款"), shape);
  ui::placeInTwips(mOption2[1], 240, 480, 1400, 255);
  mOption1[0]->setChecked(true);
  mOption2[0]->setChecked(true);
  feeCaption(shape, QStringLiteral("共"), 1500, 450, 240);
  mCount = new QSpinBox(shape);
  // A plan has at least two instalments, since a single payment is the lump-sum mode.
  mCount->setRange(2, 6);
  mCount->setValue(2);
  ui::placeInTwips(mCount, 1740, 420, 750, 300);
  feeCaption(shape, QStringLiteral("期"), 2560, 450, 240);
  for (int i = 0; i < 2; ++i) {
    // clicked is used because it does not fire on setChecked: Load_Price_Rows can set the buttons
    // without running these handlers and calls showMode itself.
    connect(mOption1[size_t(i)], &QRadioButton::clicked, this, [this, i] { option1Clicked(i); });
    connect(mOption2[size_t(i)], &QRadioButton::clicked, this, [this, i] { option2Clicked(i); });
  }
  // Connected after the range and the first value are set; otherwise that change would call
  // fitInstalmentRows before the grid is built.
  connect(mCount, &QSpinBox::valueChanged, this, [this] { countChanged(); });
  buildFrames();
  mCheck1 = new QCheckBox(QStringLiteral("保存时检查数据"), this);
  mCheck1->setChecked(true);
  ui::placeInTwips(mCheck1, 300, 4680, 2000, 255);
  // Pairs of button index and left edge. The index selects both the caption and the action in
  // Command3_Click, so the order on screen, with 检查 second, differs from the numbering.
  const std::pair<int, double> buttons[] = {{0, 1800}, {3, 2970}, {1, 4170}, {2, 5370}, {4, 6510}};
  const char16_t* captions[] = {u"保存", u"删除", u"退出", u"检查", u"帮助"};
  for (const auto& [index, left] : buttons) {
    auto* b = new QPushButton(QString::fromUtf16(captions[index]), this);
    ui::placeInTwips(b, left, 5040, 950, 315);
    mCommand3[size_t(index)] = b;
    connect(b, &QPushButton::clicked, this, [this, index] { Command3_Click(index); });
  }
}

// The three frames lie on the same spot, and showMode makes one of them visible. The order of the
// names fixes which box holds which value, and entry and Load_Price_Rows rely on the same
// positions.
void JK_manager::buildFrames() {
  for (int i = 0; i < 3; ++i) {
    mFrame2[size_t(i)] = new QGroupBox(kModeNames[i], this);
    ui::placeInTwips(mFrame2[size_t(i)], 270, 2790, 7155, 1845);
  }
  QGroupBox* capital = mFrame2[0];
  const QStringList capitalNames{QStringLiteral("批准转增金额"), QStringLiteral("批准文号"),
                                 QStringLiteral("批准日期")};
  for (int i = 0; i < 3; ++i) {
    feeCaption(capital, capitalNames[i] + QStringLiteral("："), 180, 300 + i * 420, 1300);
    mText2[size_t(i)] = box(capital, 1500, 300 + i * 420, 1800, capitalNames[i]);
  }
  feeCaption(capital, QStringLiteral("万元"), 3360, 300, 500);
  feeCaption(capital, QStringLiteral("备注："), 3960, 300, 700);
  mCapitalRemark = new QPlainTextEdit(capital);
  ui::placeInTwips(mCapitalRemark, 4680, 300, 2025, 1215);
  QGroupBox* lump = mFrame2[1];
  const QStringList lumpNames{QStringLiteral("实缴金额"), QStringLiteral("滞纳金"), QStringLiteral("减缴金额"),
                              QStringLiteral("免缴金额"), QStringLiteral("缴纳日期")};
  for (int i = 0; i < 5; ++i) {
    // Boxes fill two columns row by row: number 3 lands at left 3660 and top 720, number 4 at left
    // 180 and top 1140. Number 4 is the date, so it gets no unit.
    const double left = i % 2 == 0 ? 180 : 3660;
    const double top = 300 + (i / 2) * 420;
    feeCaption(lump, lumpNames[i] + QStringLiteral("："), left, top, 1100);
    mText3[size_t(i)] = box(lump, left + 1140, top, 1500, lumpNames[i]);
    if (i < 4) feeCaption(lump, QStringLiteral("万元"), left + 2700, top, 500);
  }
  feeCaption(lump, QStringLiteral("备注："), 3660, 1140, 700);
  mLumpSumRemark = new QPlainTextEdit(lump);
  ui::placeInTwips(mLumpSumRemark, 4800, 1140, 2160, 600);
  for (QLineEdit* e : mText2) connect(e, &QLineEdit::textChanged, this, [this] { edited(); });
  for (QLineEdit* e : mText3) connect(e, &QLineEdit::textChanged, this, [this] { edited(); });
  for (QPlainTextEdit* e : {mCapitalRemark, mLumpSumRemark})
    connect(e, &QPlainTextEdit::textChanged, this, [this] { edited(); });
  buildGrid(mFrame2[2]);
}

// Column 0 is hidden and stays unused, so cell c of an InstalmentCells stands in grid column c +
// 1.
void JK_manager::buildGrid(QGroupBox* frame) {
  mGrid = new QTableWidget(0, 10, frame);
  ui::placeInTwips(mGrid, 180, 300, 6855, 1425);
  QStringList headings{QString()};
  headings << instalmentHeadings();
  mGrid->setHorizontalHeaderLabels(headings);
  mGrid->verticalHeader()->hide();
  // Rows as tall as a line of text, as in a flex grid: three instalments show without scrolling.
  mGrid->verticalHeader()->setMinimumSectionSize(1);
  mGrid->verticalHeader()->setDefaultSectionSize(mGrid->fontMetrics().height() + 4);
  mGrid->setColumnHidden(0, true);
  const int han = mGrid->fontMetrics().horizontalAdvance(QStringLiteral("中"));
  // Widths grow with the heading: four characters at 14 pixels each give 112 pixels, or 84 in
  // column 1 with its smaller factor. The headings must therefore number at least nine.
  for (int c = 1; c <= 9; ++c) mGrid->setColumnWidth(c, int(headings[c].size() * han * (c == 1 ? 1.5 : 2)));
  mGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                         QAbstractItemView::EditKeyPressed);
  // itemChanged also fires when the code puts an item in the grid, so code that fills cells sets
  // mLoading first.
  connect(mGrid, &QTableWidget::itemChanged, this, [this] { edited(); });
}

bool JK_manager::licenceComplete() const {
  return mText1[0]->text().size() == kLicenceLength;
}

// Enables 保存 after a change by the user. Changes made while mLoading is set are ignored, and an
// incomplete licence keeps the button off.
void JK_manager::edited() {
  if (mLoading) return;
  mCommand3[0]->setEnabled(licenceComplete());
}

// The cash pair counts only when capital is not chosen; its buttons keep their selection while
// they are disabled.
PriceMode JK_manager::chosenMode() const {
  if (mOption1[0]->isChecked()) return PriceMode::Capital;
  return mOption2[0]->isChecked() ? PriceMode::LumpSum : PriceMode::Instalments;
}

void JK_manager::showMode(PriceMode mode) {
  for (int i = 0; i < 3; ++i) mFrame2[size_t(i)]->setVisible(i == int(mode));
  const bool cash = mode != PriceMode::Capital;
  mOption2[0]->setEnabled(cash);
  mOption2[1]->setEnabled(cash);
  mCount->setEnabled(mode == PriceMode::Instalments);
  const int m = int(mode);
  // 删除 is offered only for a mode that is stored. A mixed settlement has both a capital and a
  // lump-sum part, so either of those two views may delete.
  mCommand3[1]->setEnabled(mLoadedMode == m || (mode != PriceMode::Instalments && mMixed));
}

void JK_manager::option1Clicked(int index) {
  if (index == 0)
    showMode(PriceMode::Capital);
  else
    option2Clicked(mOption2[0]->isChecked() ? 0 : 1);
}

void JK_manager::option2Clicked(int index) {
  // The grid is brought to the number in mCount before it shows, because that number may have
  // changed since the grid was last filled.
  if (index == 1) fitInstalmentRows();
  showMode(index == 0 ? PriceMode::LumpSum : PriceMode::Instalments);
}

// Asks only when a smaller number would drop rows from the visible plan. Growing loses nothing,
// and a change during loading must not open a question.
void JK_manager::countChanged() {
  const int n = mCount->value();
  if (!mLoading && chosenMode() == PriceMode::Instalments && n < mGridRows &&
      !ui::askYesNo(this, QStringLiteral("操作将删除最后一行数据，是否继续？"), QStringLiteral("注意"),
                    ui::MsgAnswer::Yes, ui::MsgIcon::Information))
    return;
  fitInstalmentRows();
  edited();
}

// Brings the grid to the number in mCount. Shrinking cuts rows at the end; growing leaves the rows
// already there untouched, with any edits in them.
void JK_manager::fitInstalmentRows() {
  const int n = mCount->value();
  if (n <= mGridRows) {
    mGrid->setRowCount(n);
    mGridRows = n;
    return;
  }
  // Appended rows take the stored instalment at their place, when there is one.
  const auto read = mLedger.storedInstalments(mFetched);
  readWentThrough(read.error());
  const QList<InstalmentCells>& stored = *read;
  // The former value is restored rather than set to false: Load_Price_Rows sets mCount while
  // loading, which leads here through countChanged, and the rest of that load must still count as
  // loading.
  const bool wasLoading = mLoading;
  mLoading = true;
  mGrid->setRowCount(n);
  // With two rows shown, four wanted and three stored, the third row takes the stored instalment 3
  // and the fourth stays blank.
  for (int r = mGridRows; r < n; ++r)
    for (int c = 0; c < 9; ++c)
      mGrid->setItem(r, c + 1, new QTableWidgetItem(r < stored.size() ? stored[r][size_t(c)] : QString()));
  mGridRows = n;
  mLoading = wasLoading;
}

// Empties the boxes of all three modes but keeps the number of grid rows. It ends with mLoading
// false, so it belongs before a load and not inside one.
void JK_manager::Clear_Price_Boxes() {
  mLoading = true;
  for (QLineEdit* e : mText2) e->clear();
  for (QLineEdit* e : mText3) e->clear();
  mCapitalRemark->clear();
  mLumpSumRemark->clear();
  // Each cell gets a new empty item rather than none, so Check_Grid has an item to open for
  // editing.
  for (int r = 0; r < mGrid->rowCount(); ++r)
    for (int c = 1; c <= 9; ++c) mGrid->setItem(r, c, new QTableWidgetItem());
  mLoading = false;
  mCommand3[0]->setEnabled(false);
}

void JK_manager::fillHolder(const LicenceHolder& found) {
  mText1[1]->setText(found.holder);
  mArchiveNo = found.archiveNo;
}

// Reports a failed read to the user and returns whether it succeeded, so a caller can stop with
// one test.
bool JK_manager::readWentThrough(const db::DbResult& read) {
  if (!read) ui::critical(this, db::errorText(read, db::ErrorTextForm::Usual), QString());
  return read.ok;
}

// Fills the window from the stored rows of mFetched. The mode starts at -1, which matches no
// PriceMode, so without a record showMode finds nothing stored to delete.
void JK_manager::Load_Price_Rows() {
  mLoadedMode = -1;
  mMixed = false;
  const auto read = mLedger.load(mFetched);
  readWentThrough(read.error());
  const std::optional<PriceRecord>& record = *read;
  mLoading = true;
  if (record) {
    mText1[1]->setText(record->holder);
    mText1[2]->setText(record->total);
    mArchiveNo = record->archiveNo;
    mLoadedMode = record->loadedMode;
    mMixed = record->mixed;
    for (int i = 0; i < 3; ++i) mText2[size_t(i)]->setText(record->capital[size_t(i)]);
    mCapitalRemark->setPlainText(record->capital[3]);
    for (int i = 0; i < 5; ++i) mText3[size_t(i)]->setText(record->lumpSum[size_t(i)]);
    mLumpSumRemark->setPlainText(record->lumpSum[5]);
    if (record->loadedMode == 2) {
      // This setValue may run countChanged and fit the grid already; the lines below then set the
      // rows from the record just read.
      mCount->setValue(record->count);
      mGrid->setRowCount(record->count);
      mGridRows = record->count;
      for (int r = 0; r < record->count; ++r)
        for (int c = 0; c < 9; ++c)
          mGrid->setItem(
              r, c + 1,
              new QTableWidgetItem(r < record->instalments.size() ? record->instalments[r][size_t(c)] : QString()));
    }
    mOption1[record->loadedMode == 0 ? 0 : 1]->setChecked(true);
    if (record->loadedMode > 0) mOption2[record->loadedMode == 1 ? 0 : 1]->setChecked(true);
  }
  mLoading = false;
  // Called after the buttons are set, because setChecked alone does not switch the frames.
  showMode(chosenMode());
  if (record) mCommand3[1]->setEnabled(true);
  // What was just loaded equals what is stored. This also undoes the enabling that fillHolder
  // caused when it set the holder.
  mCommand3[0]->setEnabled(false);
}

// Returns true when the caller may go on: nothing was changed, the user declined to save, or the
// save succeeded. False means the changes could not be saved and should stay on screen.
bool JK_manager::askSaveFirst() {
  if (!mCommand3[0]->isEnabled()) return true;
  if (!ui::askYesNo(this, QStringLiteral("是否需要保存数据？"), QStringLiteral("提示"), ui::MsgAnswer::Yes,
                    ui::MsgIcon::Information))
    return true;
  return Save_Price_Rows();
}

// Fetches the licence in the box, or one from the picker when the box is empty. Stored price rows
// win; only without them is the holder looked up elsewhere, to start a new entry.
void JK_manager::Command1_Click() {
  // Must come before the boxes are cleared, since a save collects its values from them.
  if (!askSaveFirst()) return;
  QString licence = mText1[0]->text().trimmed();
  Clear_Price_Boxes();
  const auto pick = [this, &licence] {
    QString* cur = mContext.curXkzh;
    if (cur && mContext.pickLicence) {
      // The shared text is emptied first, so leaving the picker without a choice gives an empty
      // licence and not the previous one.
      cur->clear();
      mContext.pickLicence(this);
      licence = *cur;
    } else {
      licence.clear();
    }
    mText1[0]->setText(licence);
  };
  if (licence.isEmpty()) pick();
  if (licence.isEmpty()) return;
  // Passes the licence on through the shared text, so other holders of this context can read it.
  if (mContext.curXkzh) *mContext.curXkzh = licence;
  const auto notRegistered = [this] {
    ui::information(this, QStringLiteral("许可证号[") + mText1[0]->text() + QStringLiteral("]在登记库中不存在!"),
                    QStringLiteral("信息提示"));
  };
  const auto stored = mLedger.load(licence);
  if (!readWentThrough(stored.error())) return;
  if (*stored) {
    mFetched = licence;
    Load_Price_Rows();
    return;
  }
  std::optional<LicenceHolder> found;
  // Keeps the holder found and returns false on a failed read, which has then been reported. A
  // licence that is merely not there returns true with found empty.
  const auto find = [this, &found](const db::ReadResult<std::optional<LicenceHolder>>& read) {
    found = *read;
    return readWentThrough(read.error());
  };
  if (mFromCase) {
    if (!find(mLedger.findLicenceOther(mCaseTable, licence))) return;
    if (!found) {
      ui::information(
          this,
          QStringLiteral("许可证号[") + licence + QStringLiteral("]在[") + mCaseTable + QStringLiteral("]库中不存在!"),
          QStringLiteral("信息提示"));
      return;
    }
  } else {
    // An unregistered licence opens the picker once; the message appears only if the licence
    // picked there is not found either.
    if (!find(mLedger.findLicence(licence))) return;
    if (!found) {
      pick();
      if (licence.isEmpty()) return;
      if (!find(mLedger.findLicence(licence))) return;
    }
    if (!found) return notRegistered();
  }
  // From here on saves go to the new licence. It has no price rows yet, so the entry starts in the
  // capital mode, and the closing load resets the stored mode and turns 保存 off.
  mFetched = licence;
  mOption1[0]->setChecked(true);
  fillHolder(*found);
  Load_Price_Rows();
}

// Collects the boxes of all three modes, whichever is shown; mode and mixed tell the ledger what
// applies. The last slot of capital and of lumpSum holds the remark.
PriceEntry JK_manager::entry() const {
  PriceEntry e;
  e.licence = mFetched;
  e.holder = mText1[1]->text();
  e.archiveNo = mArchiveNo;
  e.mode = chosenMode();
  e.mixed = mMixed;
  for (int i = 0; i < 3; ++i) e.capital[size_t(i)] = mText2[size_t(i)]->text();
  e.capital[3] = mCapitalRemark->toPlainText();
  for (int i = 0; i < 5; ++i) e.lumpSum[size_t(i)] = mText3[size_t(i)]->text();
  e.lumpSum[5] = mLumpSumRemark->toPlainText();
  e.count = QString::number(mCount->value());
  for (int r = 0; r < mGrid->rowCount(); ++r) {
    InstalmentCells cells;
    for (int c = 0; c < 9; ++c) {
      // A grid cell may have no item, which reads as empty text.
      const QTableWidgetItem* item = mGrid->item(r, c + 1);
      cells[size_t(c)] = item ? item->text() : QString();
    }
    e.grid << cells;
  }
  return e;
}

// Checks the entry and takes the user to the first fault reported. A row above 0 names a grid
// cell, counted from 1; otherwise box is the position among the boxes of the chosen mode.
bool JK_manager::Check_Grid() {
  const PriceFault fault = checkPriceEntry(entry());
  if (fault.ok()) return true;
  ui::warning(this, fault.message, QStringLiteral("错误"));
  if (fault.row > 0) {
    // The row is counted from 1 and the grid from 0, but the column needs no shift because grid
    // column 0 is the hidden one.
    mGrid->setCurrentCell(fault.row - 1, fault.column);
    mGrid->editItem(mGrid->item(fault.row - 1, fault.column));
  } else if (chosenMode() == PriceMode::Capital) {
    mText2[size_t(fault.box)]->setFocus();
  } else {
    mText3[size_t(fault.box)]->setFocus();
  }
  return false;
}

// Checks the data only while the check box is ticked. Refused parts are shown one by one, but
// saved.result alone decides whether the save counts as done; on failure 保存 stays enabled.
bool JK_manager::Save_Price_Rows() {
  if (mCheck1->isChecked() && !Check_Grid()) return false;
  const PriceSaveResult saved = mLedger.save(entry());
  for (const QString& refused : saved.refused) ui::critical(this, refused, QString());
  if (!saved.result) {
    ui::critical(this, db::errorText(saved.result, db::ErrorTextForm::Submission), QString());
    return false;
  }
  mCommand3[0]->setEnabled(false);
  return true;
}

void JK_manager::savePrice() {
  mMixed = false;
  // Both the fetched licence and the text in the box must have full length, so a half-typed number
  // stops the save.
  if (mFetched.size() != kLicenceLength || !licenceComplete()) {
    ui::information(this, QStringLiteral("许可证号不能为空！"), QStringLiteral("注意"));
    return;
  }
  const int m = int(chosenMode());
  const bool changed = m != mLoadedMode;
  mLoadedMode = m;
  const QString confirm = QStringLiteral("确认采矿权价款处置方式为[") + kModeNames[m] + QStringLiteral("]吗？");
  const auto confirmMode = [this, &confirm] {
    return ui::show(this, {confirm, QStringLiteral("注意"), ui::MsgIcon::Information, ui::MsgButtons::OkCancel,
                           ui::MsgAnswer::Ok}) == ui::MsgAnswer::Ok;
  };
  // Only capital and lump sum can be combined, and 1 - m turns each into the other. For
  // instalments the answer is false without a read.
  const auto otherMode = m < 2 ? mLedger.exists(mFetched, 1 - m) : db::ReadResult<bool>(false);
  if (!readWentThrough(otherMode.error())) return;
  if (*otherMode) {
    // Yes saves a mixed settlement, No goes on to confirm the chosen mode alone, and Cancel leaves
    // without saving.
    const ui::MsgAnswer mixedAnswer = ui::askYesNoCancel(
        this, QStringLiteral("确认采矿权价款处置方式为[部分转增国家资本、部分一次性缴清]吗？"), QStringLiteral("注意"));
    if (mixedAnswer == ui::MsgAnswer::Cancel) return;
    mMixed = mixedAnswer == ui::MsgAnswer::Yes;
    // When nothing else is stored, the mode is confirmed only if it differs from the loaded one;
    // saving again in the same mode asks nothing.
    if (!mMixed && !confirmMode()) return;
  } else if (changed && !confirmMode()) {
    return;
  }
  if (!Save_Price_Rows()) return;
  mCommand3[1]->setEnabled(true);
  // The window is filled again from storage, so it shows what was really stored and the buttons
  // follow from that.
  Clear_Price_Boxes();
  Load_Price_Rows();
}

void JK_manager::deletePrice() {
  if (!licenceComplete() || mFetched.isEmpty()) {
    mCommand3[1]->setEnabled(false);
    ui::information(this, QStringLiteral("许可证号不正确！"), QStringLiteral("注意"));
    return;
  }
  const PriceMode mode = chosenMode();
  // The ledger is told what to remove by number: 0 for capital, 1 for a lump sum, and the number
  // of instalments, at least 2, for a plan.
  const int n = mode == PriceMode::Instalments ? mCount->value() : int(mode);
  mLoadedMode = int(mode);
  const QString question = QStringLiteral("确实要删除[") + mFetched + QStringLiteral("]采矿权[") +
                           kModeNames[int(mode)] + QStringLiteral("]价款吗？");
  if (ui::show(this, {question, QStringLiteral("提示"), ui::MsgIcon::Information, ui::MsgButtons::OkCancel,
                      ui::MsgAnswer::Ok}) != ui::MsgAnswer::Ok)
    return;
  const db::DbResult removed = mLedger.remove(mFetched, n);
  if (!removed) {
    ui::critical(this, db::errorText(removed, db::ErrorTextForm::Usual), QString());
    return;
  }
  // Only one part of a mixed settlement was removed, so the licence stays and the other part is
  // loaded.
  if (mMixed) {
    Clear_Price_Boxes();
    Load_Price_Rows();
    return;
  }
  // The licence box is emptied first: clearing the holder triggers edited, which then finds no
  // complete licence and leaves 保存 off.
  mText1[0]->clear();
  mText1[1]->clear();
  mFetched.clear();
  Clear_Price_Boxes();
  mCommand3[1]->setEnabled(false);
}

void JK_manager::Command3_Click(int index) {
  switch (index) {
    case 0:
      savePrice();
      break;
    case 1:
      deletePrice();
      break;
    case 2:
      // The window stays open when the user wants to save and the save does not succeed, so the
      // entries are not lost.
      if (askSaveFirst()) accept();
      break;
    case 3:
      if (mOpenCheck) mOpenCheck(this);
      break;
    case 4:
      if (mContext.showHelp) mContext.showHelp(kHelpContext);
      break;
    default:
      break;
  }
}

void JK_manager::closeEvent(QCloseEvent* event) {
  QDialog::closeEvent(event);  // the close box leaves without a question
}

}  // namespace fees

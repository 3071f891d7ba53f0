/*
 * Builds a query over a chosen table and lists its records in a grid, switching one window between
 * a condition view and a result view. Choosing a table loads its columns; picked terms are
 * rendered into an expression text, which is tried on the table before anything is listed. A
 * listing fills mTable in steps: a first screen at once, then growing batches driven by zero-delay
 * timers, until endListing settles the controls. Columns, trial, listing and file output all go
 * through remoteConn(), so a running listing must end before mRemote is released.
 */
#include "veltrane/query/dataQuery1.h"

#include "common/core/db/Connection.h"
#include "common/core/db/FieldTypeClass.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/HelpWindow.h"
#include "common/gui/ui/Twips.h"
#include "veltrane/query/ConditionTrial.h"
#include "veltrane/query/FileOutput.h"
#include "veltrane/query/GridPrinting.h"
#include "veltrane/query/QueryScreenTables.h"
#include "veltrane/query/ResultGrid.h"
#include "veltrane/query/TermControls.h"
#include "veltrane/query/TermInput.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

namespace query {

namespace {
// addTerm writes connectors with these words and RunQuery hands the same object to the trial, so
// the text that is written and the text that is read agree.
const ConnectorWords kWords{QStringLiteral("And"), QStringLiteral("Or")};
const QString kConditionError = QStringLiteral("查询条件表达式有误!请检查修正.");
// The batches between the window's events: the first after the first screen, then twice as many each
// time up to the largest (about 60 ms of reading on a quiet machine).
constexpr int kFirstBatchRows = 2000;
constexpr int kLargestBatchRows = 32000;
constexpr double kButtonWidth = 900;
constexpr double kButtonHeight = 380;
}  // namespace

dataQuery1::dataQuery1(const QueryEnvironment& environment, QWidget* parent)
    : QDialog(parent), mEnvironment(environment) {
  // Without flags from the caller the copy of the environment points at this window's own array,
  // which lives as long as the window does.
  if (!mEnvironment.flags) mEnvironment.flags = &mOwnFlags;
  setWindowTitle(QStringLiteral("数据库查询"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  buildConditionView();
  mTable.reset({});
  mGrid = new ResultGrid(mTable, {QStringLiteral("升序"), QStringLiteral("降序")}, this);
  mGrid->hide();
  mLongText = new QPlainTextEdit(this);
  mLongText->setReadOnly(true);
  mLongText->hide();
  mProgress = new QProgressBar(this);
  mProgress->hide();
  mStatus = new QLabel(mStatusText, this);
  const QStringList captions = {"执行查询", "打印输出", "退 出", "帮 助", "文件输出"};
  for (int i = 0; i < 5; ++i) mButtons[i] = new QPushButton(captions[i], this);
  mButtons[1]->setEnabled(false);
  connect(mButtons[0], &QPushButton::clicked, this, &dataQuery1::runOrNewQuery);
  connect(mButtons[1], &QPushButton::clicked, this, [this] {
    // The questions name no table (the menu cleared the query table); the title names the chosen table.
    printGrid(this, *mEnvironment.printer, mEnvironment.paperManual, mTable, {QString(), mCurrentTable, true});
    mGrid->refresh();
  });
  connect(mButtons[2], &QPushButton::clicked, this, &QDialog::reject);
  connect(mButtons[3], &QPushButton::clicked, this, [] { ui::HelpWindow::showContext(4220); });
  connect(mButtons[4], &QPushButton::clicked, this, &dataQuery1::fileOutput);
  // pressed comes before clicked, so the fallback to the register is complete before the button's
  // own action runs. It applies when the network source is ticked but no database was linked. The
  // setup button is not in mButtons, so pressing it keeps the network choice.
  for (QPushButton* button : mButtons)
    connect(button, &QPushButton::pressed, this, [this] {
      if (!mRemote && mSources[1]->isChecked()) chooseLocal();
      mLongText->hide();
    });
  connect(mGrid, &QTableView::doubleClicked, this, &dataQuery1::showLongText);
  // Sorting moves whole rows: every record must be in the grid first.
  connect(mGrid->sortMenu(), &QMenu::aboutToShow, this, &dataQuery1::finishListing);
  mTables->addItems(openingTables());
  mTables->setCurrentIndex(0);
  // setCurrentIndex does not emit activated, the signal that loads the fields on a clerk's choice,
  // so the load is called by hand here, as in chooseLocal and setup.
  Set_TableFields();
  layoutView();
}

dataQuery1::~dataQuery1() = default;

// Accepting, rejecting and the window's close box all arrive here, so the listing and the linked
// database are given up on each of these ways out.
void dataQuery1::done(int result) {
  mListing.reset();  // before its connection goes
  mRemote.reset();
  if (mEnvironment.releaseRemote) mEnvironment.releaseRemote(this, true);
  QDialog::done(result);
}

// Decided anew on each call: once mRemote is set or reset, the next statement runs on the other
// database. A reference obtained earlier must not be kept across such a change.
db::Connection& dataQuery1::remoteConn() const {
  return mRemote ? *mRemote : *mEnvironment.connection;
}

void dataQuery1::buildConditionView() {
  mTableLabel = new QLabel(QStringLiteral("查询目标表："), this);
  mTables = new QComboBox(this);
  mSourceFrame = new QGroupBox(this);
  mSources[0] = new QRadioButton(QStringLiteral("本机默认"), mSourceFrame);
  mSources[1] = new QRadioButton(QStringLiteral("网络对象"), mSourceFrame);
  mSources[0]->setChecked(true);
  mSetup = new QPushButton(QStringLiteral("设置.."), mSourceFrame);
  mSetup->hide();
  // Without a remoteServer callback there is nothing to link with, so the button stays grey even
  // when the network source reveals it.
  mSetup->setEnabled(bool(mEnvironment.remoteServer));
  ui::placeInTwips(mSources[0], 100, 120, 1100, 280);
  ui::placeInTwips(mSources[1], 1250, 120, 1100, 280);
  ui::placeInTwips(mSetup, 2400, 100, 800, 320);
  mConditionFrame = new QGroupBox(QStringLiteral(" 查询条件 "), this);
  const double lefts[] = {120, 1900, 2800, 4700};
  const double widths[] = {1700, 850, 1850, 1200};
  const TermControls controls =
      TermControls::build(mConditionFrame, lefts, widths, {"=", ">", ">=", "<", "<=", "<>", "包含"}, false);
  mField = controls.field;
  mOperator = controls.op;
  mValue = controls.value;
  mValueList = controls.valueList;
  mConnector = controls.connector;
  mExpression = new QPlainTextEdit(mConditionFrame);
  mExpression->setToolTip(QStringLiteral("条件表达式"));
  ui::placeInTwips(mExpression, 120, 950, 5800, 700);
  // The mineral tree always comes from the register, whatever database the screen queries.
  mMinerals =
      new MineralValueList(*mValueList, mConditionFrame, *mEnvironment.connection, mEnvironment.caches.minerals);
  ui::placeInTwips(mMinerals->List2(), lefts[2], 840, widths[2], 900);
  ui::placeInTwips(mMinerals->TreeView2(), lefts[2] + widths[2] - 2000, 950, 2000, 1500);
  mFieldFrame = new QGroupBox(QStringLiteral(" 字段选择 "), this);
  mFieldList = new QListWidget(mFieldFrame);
  mFieldList->setFlow(QListView::TopToBottom);
  mFieldList->setWrapping(true);
  mFieldList->setResizeMode(QListView::Adjust);
  ui::placeInTwips(mFieldList, 120, 260, 6000, 1450);
  connect(mTables, qOverload<int>(&QComboBox::activated), this, [this] {
    Set_TableFields();
    mExpression->clear();
  });
  // currentIndexChanged also fires for changes made by code. That is why chooseField ignores -1,
  // why the connector's handler tests its index, and why refills and the automatic last term block
  // signals.
  connect(mField, qOverload<int>(&QComboBox::currentIndexChanged), this, &dataQuery1::chooseField);
  connect(mConnector, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
    if (index >= 0) addTerm();
  });
  // clicked is emitted for the user's click but not by setChecked, so chooseLocal can tick the
  // button itself without being entered again.
  connect(mSources[0], &QRadioButton::clicked, this, &dataQuery1::chooseLocal);
  connect(mSources[1], &QRadioButton::clicked, this, &dataQuery1::chooseNetwork);
  connect(mSetup, &QPushButton::clicked, this, &dataQuery1::setup);
}

// Reloads the field box and the tick list from the current database. An empty table name changes
// nothing and keeps the previous table's fields.
void dataQuery1::Set_TableFields() {
  const QString table = mTables->currentText();
  if (table.isEmpty()) return;
  mCurrentTable = table;
  // A table that cannot be listed leaves empty field lists; the screen stays usable.
  mColumns = db::columnInfos(remoteConn(), table);
  // Filling an empty combo box selects its first entry; unblocked, that would run chooseField for
  // a field nobody picked. The index is put back to -1 below.
  const QSignalBlocker block(mField);
  mField->clear();
  mFieldList->clear();
  for (const db::ColumnInfo& column : mColumns) {
    mField->addItem(column.name, column.adoType);
    auto* item = new QListWidgetItem(column.name, mFieldList);
    item->setCheckState(Qt::Unchecked);
  }
  mField->setCurrentIndex(-1);
  // Tables with default fields get those names ticked, and names the table lacks are skipped.
  // Other tables get their first five columns, or fewer if they are short: with 3 columns, min(5,
  // 3) ticks all 3.
  if (isDefaultFieldTable(table)) {
    for (const QString& name : queryScreenDefaults()) {
      const QList<QListWidgetItem*> found = mFieldList->findItems(name, Qt::MatchExactly);
      if (!found.isEmpty()) found.first()->setCheckState(Qt::Checked);
    }
  } else {
    for (int i = 0; i < std::min(5, mFieldList->count()); ++i) mFieldList->item(i)->setCheckState(Qt::Checked);
  }
  if (mFieldList->count() > 0) mFieldList->setCurrentRow(0);
}

// Fits the operators and the value input to the field. The index -1, sent when addTerm or a new
// query clears the box, is ignored, so those callers reset the other inputs themselves.
void dataQuery1::chooseField(int index) {
  if (index < 0) return;
  const bool text = valueKindOf(mField->itemData(index).toInt()) == ValueKind::Text;
  const QString contains = QStringLiteral("包含");
  if (text && mOperator->findText(contains) < 0) mOperator->addItem(contains);
  if (!text) {
    // The choice is cleared before the entry is removed; otherwise the combo box would move on to
    // a neighbouring operator that the clerk did not choose.
    if (mOperator->currentText() == contains) mOperator->setCurrentIndex(-1);
    if (mOperator->findText(contains) >= 0) mOperator->removeItem(mOperator->findText(contains));
  }
  const ValueList list = valueListOf(mField->itemText(index), TermStyle::QueryScreen);
  mMinerals->setMineralField(mField->itemText(index) == schema::kMainMineral);
  mValueList->clear();
  mValueList->setVisible(list.shown);
  mValue->setVisible(!list.shown);
  if (!list.shown) return;
  mValueList->addItems(list.items);
  mValueList->setCurrentIndex(-1);
  // findText gives -1 for an operator that is not in the list, which leaves the operator box
  // unselected.
  mOperator->setCurrentIndex(mOperator->findText(list.op));
}

void dataQuery1::addTerm() {
  const int fieldIndex = mField->currentIndex();
  // The flag for the value list uses isHidden, which reflects the explicit show or hide and not
  // whether the surrounding frame is on screen. Both inputs are passed along with it.
  const TermInput input{mField->currentText(),    fieldIndex >= 0 ? mField->itemData(fieldIndex).toInt() : 0,
                        mOperator->currentText(), mValue->text(),
                        !mValueList->isHidden(),  mValueList->currentText()};
  const std::optional<ConditionTerm> term = termOf(input, TermStyle::QueryScreen);
  // An input that yields no term leaves the boxes and the expression untouched, so the clerk can
  // complete it.
  if (!term) return;
  QString text = renderTerm(*term, remoteConn().isFileDatabase());
  // The closing entry adds no connector. Otherwise index 0 gives And and any other index gives Or.
  if (mConnector->currentText() != QStringLiteral("结束"))
    text += renderConnector(mConnector->currentIndex() == 0 ? ConditionPart::And : ConditionPart::Or, kWords);
  mExpression->setPlainText(mExpression->toPlainText() + text);
  mField->setCurrentIndex(-1);
  mOperator->setCurrentIndex(-1);
  mValue->clear();
  // chooseField returns early on -1, so the plain value box is brought back here in place of a
  // value list left from the last field.
  mValue->show();
  mValueList->hide();
}

// One button with two roles, told apart by mResultView: from the results it returns to an emptied
// condition view, from the condition view it runs the query.
void dataQuery1::runOrNewQuery() {
  if (mResultView) {
    // Dropping the listing stops the batches: a listMore call that is already queued finds no
    // listing and returns.
    mListing.reset();
    mProgress->hide();
    mField->setCurrentIndex(-1);
    mOperator->setCurrentIndex(-1);
    mConnector->setCurrentIndex(-1);
    mValue->clear();
    mExpression->clear();
    mButtons[1]->setEnabled(false);
    showResultView(false);
    return;
  }
  QStringList fields;
  for (int i = 0; i < mFieldList->count(); ++i)
    if (mFieldList->item(i)->checkState() == Qt::Checked) fields << mFieldList->item(i)->text();
  if (fields.isEmpty()) {
    ui::notify(this, QStringLiteral("无字段选择..."), ui::MsgIcon::Warning, QStringLiteral("错误"));
    return;
  }
  mStatus->clear();
  // The select list is the ticked names joined by commas, with the serial added for tables that
  // list it: ticks A and B give "A,B,申请序号".
  mFieldListText = fields.join(u',');
  if (listsSerial(mCurrentTable)) mFieldListText += QStringLiteral(",申请序号");
  // A term still in the boxes is added as the last one. Changing the connector would call addTerm
  // through its signal, but not if index 2 was already set, so the signal is blocked and addTerm
  // called once directly.
  if (mField->currentIndex() >= 0 && mOperator->currentIndex() >= 0) {
    const QSignalBlocker block(mConnector);
    mConnector->setCurrentIndex(2);
    addTerm();
  }
  // The view changes only on success; after a refused condition or a failed read the clerk stays
  // with the inputs.
  if (RunQuery()) showResultView(true);
}

bool dataQuery1::RunQuery() {
  const std::optional<QString> condition =
      tryCondition(remoteConn(), mCurrentTable, mColumns, mExpression->toPlainText(), kWords);
  if (!condition) {
    ui::notify(this, kConditionError, ui::MsgIcon::None, QStringLiteral("错误提示"));
    return false;
  }
  // The records of the grid's first screen are listed before the window is drawn again; the rest
  // follows in batches between the window's events, so that a long result never holds the window.
  mListing = std::make_unique<ListingRun>(
      remoteConn(), Listing{mCurrentTable, mFieldListText, *condition, {}, CellRules::QueryScreen, &mColumns},
      mEnvironment.caches, mTable);
  mListing->more(gridScreenRows());
  mBatchRows = kFirstBatchRows;
  if (!mListing->result().ok) {
    mListing.reset();
    ui::notify(this, QStringLiteral("查询操作发生未知错误..."), ui::MsgIcon::Warning, QStringLiteral("错误"));
    return false;
  }
  if (isDefaultFieldTable(mCurrentTable)) mTable.setWidthChars(mTable.columns() - 1, 0);
  mGrid->refresh();
  // A result that fits the first screen ends here, without the busy bar or a timer.
  if (mListing->done()) {
    endListing();
  } else {
    mButtons[1]->setEnabled(false);
    // Row 0 of mTable holds the column names, so the number of records is one less than its rows.
    mStatus->setText(QStringLiteral("记录数：") + QString::number(mTable.rows() - 1));
    mProgress->setRange(0, 0);  // a busy bar: the count is known only at the end
    mProgress->show();
    QTimer::singleShot(0, this, &dataQuery1::listMore);
  }
  return true;
}

// The 2.2 button heights (836 twips) below are shared by the bar and the buttons. At a window
// height of 6000 the grid is 5164 high and, starting at 100, ends at 5264; the bar runs from 5294
// to 5404 and the buttons start at 5430.
double dataQuery1::gridHeightTwips() const {
  return ui::pixelsToTwips(height(), this) - 2.2 * kButtonHeight;
}

int dataQuery1::gridScreenRows() const {
  // At least 1, because the height is divided by it. With 500 pixels and rows of 24, the result is
  // 500 / 24 + 1 = 21 records.
  const int rowHeight = std::max(1, mGrid->verticalHeader()->defaultSectionSize());
  return std::max(0, ui::twipsToPixels(gridHeightTwips(), this)) / rowHeight + 1;
}

void dataQuery1::listMore() {
  // The timer may fire after the listing was finished at once or dropped for a new query; then
  // nothing is left to read.
  if (!mListing) return;
  // Batches by count, not by time: each turn of the window's events redraws the grid, which costs as
  // much as reading a few thousand records. Doubled batches redraw it about log2 of the records' count
  // times, the same on a busy machine as on a quiet one (where batches ended by the clock shrink with
  // the load and the redraws multiply).
  mListing->more(mBatchRows);
  // The batches run 2000, 4000, 8000, 16000, 32000 and then stay at 32000, so five of them read up
  // to 62000 records.
  mBatchRows = std::min(2 * mBatchRows, kLargestBatchRows);
  mGrid->showAppended();
  if (!mListing->done()) {
    mStatus->setText(QStringLiteral("记录数：") + QString::number(mTable.rows() - 1));
    QTimer::singleShot(0, this, &dataQuery1::listMore);
    return;
  }
  endListing();
}

// Reads on without returning to the event loop, so the window does not respond until the last
// record is in. Does nothing when no listing runs, so callers need not check first.
void dataQuery1::finishListing() {
  if (!mListing) return;
  while (!mListing->done()) mListing->more(kLargestBatchRows);
  mGrid->showAppended();
  endListing();
}

void dataQuery1::endListing() {
  // Taken before the reset below, which destroys the result it is read from.
  const bool failed = mListing && !mListing->result().ok;
  mListing.reset();
  mProgress->hide();
  // Printing needs a printer, since the print handler dereferences it, and at least one record
  // besides the row of names.
  mButtons[1]->setEnabled(mEnvironment.printer && mTable.rows() > 1);
  mStatus->setText(QStringLiteral("记录数：") + QString::number(mTable.rows() - 1));
  // A read that fails halfway keeps the records listed so far.
  if (failed) ui::notify(this, QStringLiteral("查询操作发生未知错误..."), ui::MsgIcon::Warning, QStringLiteral("错误"));
}

void dataQuery1::showResultView(bool result) {
  // Set first because layoutView, called at the end, chooses its arrangement by it.
  mResultView = result;
  mButtons[0]->setText(result ? QStringLiteral("新查询") : QStringLiteral("执行查询"));
  for (QWidget* w : std::initializer_list<QWidget*>{mTableLabel, mTables, mSourceFrame, mConditionFrame, mFieldFrame})
    w->setVisible(!result);
  mGrid->setVisible(result);
  if (!result) mStatus->setText(mStatusText);
  layoutView();
}

void dataQuery1::layoutView() {
  mLongText->hide();
  const double w = kButtonWidth;
  const double h = kButtonHeight;
  if (!mResultView) {
    setFixedSize(ui::twipsToPixels(6820), ui::twipsToPixels(6000));
    const double sw = 6820 - 120;
    ui::placeInTwips(mTableLabel, 200, 150, 1300, 300);
    ui::placeInTwips(mTables, 1500, 120, 1900, 320);
    ui::placeInTwips(mSourceFrame, 3500, 0, 3150, 520);
    ui::placeInTwips(mConditionFrame, 100, 560, 6500, 1800);
    ui::placeInTwips(mFieldFrame, 100, 2400, 6500, 1800);
    // Buttons 1 and 4 are hidden in this view, so their 0 entries are unused. With sw = 6700 the
    // other three start at 3360, 4530 and 5700.
    const double xs[] = {sw - 3.6 * w - 100, 0, sw - 2.3 * w - 100, sw - w - 100, 0};
    for (int i : {0, 2, 3}) ui::placeInTwips(mButtons[i], xs[i], 4900, w, h);
    mButtons[1]->hide();
    mButtons[4]->hide();
    ui::placeInTwips(mStatus, 216, 4932, 3000, 300);
    return;
  }
  // Undoes the setFixedSize of the condition view, which had set minimum and maximum alike: the
  // old size stays as the minimum and the maximum is lifted.
  setMinimumSize(ui::twipsToPixels(6820), ui::twipsToPixels(6000));
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  const double sw = ui::pixelsToTwips(width(), this);
  const double sh = ui::pixelsToTwips(height(), this);
  ui::placeInTwips(mGrid, 100, 100, sw - 200, gridHeightTwips());
  ui::placeInTwips(mProgress, 100, sh - 2.2 * h + 130, sw - 200, 110);  // a strip under the grid while it fills
  mProgress->setTextVisible(false);
  // Steps of 1.05 widths leave 45 twips between buttons. Button 4, the file output, stands between
  // 0 and 1, so the order on screen differs from the index order.
  const double xs[] = {sw - 5.2 * w - 100, sw - 3.1 * w - 100, sw - 2.05 * w - 100, sw - w - 100, sw - 4.15 * w - 100};
  for (int i = 0; i < 5; ++i) {
    ui::placeInTwips(mButtons[i], xs[i], sh - 1.5 * h, w, h);
    mButtons[i]->show();
  }
  ui::placeInTwips(mStatus, 216, sh - 1.5 * h, 3000, 300);
}

void dataQuery1::fileOutput() {
  // The export works from mTable, so records still being read must be in it first.
  finishListing();
  const auto status = [this](const QString& text) {
    mStatus->setText(text);
    // repaint draws the label at once, without waiting for control to return to the event loop.
    mStatus->repaint();
  };
  // The qualification is needed: inside the class the plain name would find the member function.
  query::fileOutput(this, mEnvironment, remoteConn(), mTable,
                    {mCurrentTable, false, outputChoiceOf(mCurrentTable), !isDefaultFieldTable(mCurrentTable), status});
}

void dataQuery1::chooseLocal() {
  mSources[0]->setChecked(true);
  mSetup->hide();
  // The environment is told while the link is still held; mRemote is then cleared before
  // Set_TableFields, so that the columns are read from the register.
  if (mRemote && mEnvironment.releaseRemote) mEnvironment.releaseRemote(this, false);
  mRemote.reset();
  mStatusText = QStringLiteral("本机");
  mStatus->setText(mStatusText);
  mTables->clear();
  mTables->addItems(localTables());
  mTables->setCurrentIndex(0);
  Set_TableFields();
  mExpression->clear();
}

// Only reveals the setup button. Statements stay on the present connection until setup links a
// database.
void dataQuery1::chooseNetwork() {
  mSetup->show();
}

void dataQuery1::setup() {
  if (!mEnvironment.remoteServer) return;
  const std::optional<RemoteDatabase> linked = mEnvironment.remoteServer(this);
  // A cancelled or unusable link (no tables or no connection) changes nothing, so an earlier link
  // stays in force.
  if (!linked || linked->tables.isEmpty() || !linked->connection) return;
  // Set before Set_TableFields, which reads the columns through remoteConn().
  mRemote = linked->connection;
  mStatusText = linked->status;
  mTables->clear();
  mTables->addItems(linked->tables);
  mTables->setCurrentIndex(0);
  Set_TableFields();
  mExpression->clear();
  mStatus->setText(mStatusText);
}

// Opens a reader over a double-clicked cell, for long-text columns only. The view does not count
// the row of names, hence row + 1 in the table, while row 0 gives the name to look up in mColumns.
void dataQuery1::showLongText(const QModelIndex& index) {
  const QString text = mTable.cell(index.row() + 1, index.column());
  const db::ColumnInfo* column = nullptr;
  for (const db::ColumnInfo& c : mColumns)
    if (c.name == mTable.cell(0, index.column())) column = &c;
  if (!column || (column->adoType != db::ado::LongVarChar && column->adoType != db::ado::LongVarWChar)) return;
  const QRect cell = mGrid->visualRect(index);
  // visualRect is relative to the area below the header, so the grid's position and the header's
  // height are added. The reader covers three rows and shows at most 4000 characters.
  mLongText->setGeometry(mGrid->x() + cell.x(), mGrid->y() + cell.y() + mGrid->horizontalHeader()->height(),
                         cell.width(), cell.height() * 3);
  mLongText->setPlainText(text.left(4000));
  mLongText->show();
  mLongText->setFocus();
}

}  // namespace query

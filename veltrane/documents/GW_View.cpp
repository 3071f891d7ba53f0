/*
 * Filters the register of issued documents into a grid and acts on the rows ticked there. The
 * constructor and the filter button go through Command1_Click to Show_Doc_List, which turns the
 * filter boxes into a query and adds one grid row per record; mListPending makes the next window
 * activation fill the list again. Preview and delete take their input from the grid cells and not
 * from a second read, so kHeaders, the Column enum and the query's select list must keep the same
 * order.
 */
#include "veltrane/documents/GW_View.h"

#include "common/core/db/Connection.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/HelpWindow.h"
#include "common/gui/ui/OwnCaption.h"
#include "common/gui/ui/Twips.h"
#include "forms/frame/EnterAsTab.h"
#include "veltrane/documents/DocumentHead.h"
#include "veltrane/documents/DocumentStore.h"
#include "veltrane/documents/LayoutSession.h"
#include "veltrane/documents/StoredDocumentPrint.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <algorithm>

namespace documents {

namespace {

// The text of the tick cell is the only record that a row is chosen: toggling, counting, preview
// and delete all compare with this string.
const QString kTick = QStringLiteral("√");
const QString kNoneTicked = QStringLiteral("请选中√后再作预览！");
// Positions match the Column enum, and the grid takes its column count from this list.
// kColumnChars is indexed in step with it, so a new column needs an entry in both.
const QStringList kHeaders{QString(),
                           QStringLiteral("许可证号"),
                           QStringLiteral("公文类别"),
                           QStringLiteral("发文时间"),
                           QStringLiteral("文号"),
                           QStringLiteral("正文"),
                           QStringLiteral("抄送"),
                           QStringLiteral("拟稿"),
                           QStringLiteral("签发"),
                           QStringLiteral("申请序号"),
                           QStringLiteral("公文文头"),
                           QStringLiteral("项目档案号"),
                           QStringLiteral("序号")};
// Widths in characters of the listed columns (the stored sizes, at most 35).
const int kColumnChars[] = {0, 14, 35, 11, 35, 35, 35, 6, 6, 6, 35, 14, 0};

/// A cell that sorts as a number when both cells read as one, as text otherwise.
class SortItem : public QTableWidgetItem {
 public:
  using QTableWidgetItem::QTableWidgetItem;
  // Numbers sort by value, so "9" comes before "10". Dates do not read as numbers and sort as
  // text, which for the yyyy/MM/dd form is also their order in time.
  bool operator<(const QTableWidgetItem& other) const override {
    bool leftNumber = false;
    bool rightNumber = false;
    const double left = text().trimmed().toDouble(&leftNumber);
    const double right = other.text().trimmed().toDouble(&rightNumber);
    if (leftNumber && rightNumber) return left < right;
    return text() < other.text();
  }
};

// The box accepts free text; a date is checked only when Show_Doc_List builds the query from it.
QLineEdit* dateBox(QWidget* parent, double left) {
  auto* box = new QLineEdit(parent);
  box->setToolTip(QStringLiteral("日期格式：年/月/日"));
  ui::placeInTwips(box, left, 660, 1500, 300);
  forms::installEnterAsTab(box);
  return box;
}

QLabel* label(QWidget* parent, const QString& text, double left, double top, double width) {
  auto* l = new QLabel(text, parent);
  ui::placeInTwips(l, left, top, width, 300);
  return l;
}

}  // namespace

GW_View::GW_View(db::Connection& registry, PrintDesk& desk, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mRegistry(registry),
      mPrinting(std::make_unique<LayoutSession>(desk, registry)) {
  setWindowTitle(QStringLiteral("公文管理"));
  setFixedSize(ui::twipsToPixels(6420), ui::twipsToPixels(5040));
  ui::HelpWindow::setContext(this, kHelpContext);
  buildFilter();
  buildList();
  ui::drawFixedBorder(this);  // fixed border, a close box, no minimise or maximise
  // If the layout database does not open, the list is not filled here, but mListPending starts as
  // true and the first activation fills it. Only the preview depends on the open session.
  if (mPrinting->open(this)) Command1_Click();
}

// Defined here because LayoutSession is only forward declared in the header, and unique_ptr needs
// the complete type to delete it.
GW_View::~GW_View() = default;

void GW_View::buildFilter() {
  auto* frame = new QGroupBox(QStringLiteral("公文选择"), this);
  ui::placeInTwips(frame, 120, 60, 6180, 1500);
  label(frame, QStringLiteral("公 文 类 别"), 120, 300, 1000);
  mType = new QComboBox(frame);
  mType->addItems(documentTypeEntries());
  ui::placeInTwips(mType, 1150, 270, 3300, 300);
  label(frame, QStringLiteral("发文日期 自"), 120, 690, 1000);
  mFrom = dateBox(frame, 1150);
  label(frame, QStringLiteral("至"), 2750, 690, 300);
  mTo = dateBox(frame, 2950);
  label(frame, QStringLiteral("公 文 正 文"), 120, 1080, 1000);
  mBody = new QLineEdit(frame);
  ui::placeInTwips(mBody, 1150, 1050, 3300, 300);
  forms::installEnterAsTab(mBody);
  auto* filter = new QPushButton(QStringLiteral("过滤.."), frame);
  ui::placeInTwips(filter, 4700, 1000, 1300, 380);
  connect(filter, &QPushButton::clicked, this, &GW_View::Command1_Click);
}

void GW_View::buildList() {
  auto* frame = new QGroupBox(QStringLiteral("公文列表"), this);
  ui::placeInTwips(frame, 120, 1600, 6180, 2900);
  mGrid = new QTableWidget(0, int(kHeaders.size()), frame);
  ui::placeInTwips(mGrid, 100, 260, 5980, 2550);
  mGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // One contiguous block at a time is what lets toggleSelectedTicks use just the first range and
  // sortable expect exactly one.
  mGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  mGrid->verticalHeader()->hide();
  mGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  setupColumns();
  connect(mGrid, &QTableWidget::cellClicked, this, [this] { toggleSelectedTicks(); });
  // Pressing a heading selects its whole column, so a click on the tick heading flips the tick of
  // every row.
  connect(mGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
    if (column == Tick) toggleSelectedTicks();
  });
  connect(mGrid, &QWidget::customContextMenuRequested, this, &GW_View::showContextMenu);
  mSortMenu = new QMenu(QStringLiteral("排序"), this);
  mSortMenu->addAction(QStringLiteral("升序排序"), this, [this] { sortSelectedColumn(Qt::AscendingOrder); });
  mSortMenu->addAction(QStringLiteral("降序排序"), this, [this] { sortSelectedColumn(Qt::DescendingOrder); });

  const QStringList captions{QStringLiteral("预览.."), QStringLiteral("取消"), QStringLiteral("删除")};
  const double lefts[] = {2300, 5000, 3650};
  // The loop index is the argument of Command2_Click, while lefts sets the place on screen: 0
  // stands at 2300, 2 at 3650 and 1 at 5000, so 删除 appears between the other two.
  for (int i = 0; i < 3; ++i) {
    auto* button = new QPushButton(captions[i], this);
    ui::placeInTwips(button, lefts[i], 4560, 1250, 380);
    connect(button, &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
  }
  mCount = label(this, QString(), 120, 4600, 2100);
  // Shares the rectangle of the count label and, being created later, covers it while a list is
  // loading.
  mProgress = new QProgressBar(this);
  ui::placeInTwips(mProgress, 120, 4600, 2100, 300);
  mProgress->hide();
}

// Each width is the listed character count plus one, in widths of the digit 0: 14 characters give
// 15 digit widths, unless the heading needs more.
void GW_View::setupColumns() {
  mGrid->setHorizontalHeaderLabels(kHeaders);
  const int charWidth = mGrid->fontMetrics().horizontalAdvance(QLatin1Char('0'));
  mGrid->setColumnWidth(Tick, ui::twipsToPixels(300));
  // Never narrower than the heading.
  for (int i = 1; i < int(kHeaders.size()); ++i)
    mGrid->setColumnWidth(i,
                          std::max((kColumnChars[i] + 1) * charWidth, mGrid->horizontalHeader()->sectionSizeHint(i)));
  // Hidden but still filled, since deleteTicked reads the serials of the ticked rows from this
  // column.
  mGrid->setColumnHidden(Serial, true);
}

bool GW_View::event(QEvent* event) {
  const bool handled = QDialog::event(event);
  // The flag is cleared before the rebuild because Show_Doc_List can open a message box or process
  // events, and an activation arriving then would otherwise start another rebuild from here. The
  // repaint draws the window before the query holds up the thread.
  if (event->type() == QEvent::WindowActivate && mListPending) {
    mListPending = false;
    repaint();
    Show_Doc_List();
  }
  return handled;
}

void GW_View::Command1_Click() {
  // Set before the call, because a refused filter clears the flag inside Show_Doc_List; setting it
  // afterwards would undo that.
  mListPending = true;
  Show_Doc_List();
}

void GW_View::Show_Doc_List() {
  // With live sorting on, a row could move as soon as its sort cell is set, and addRow would put
  // the remaining cells into another row. The grid is emptied before the filter is checked, so a
  // refused filter or a failed read leaves no old rows behind.
  mGrid->setSortingEnabled(false);
  mGrid->setRowCount(0);
  const DocumentQuery query =
      documentQuery({mType->currentText(), mFrom->text(), mTo->text(), mBody->text()}, QDate::currentDate());
  if (!query.ok) {
    // A refused filter leaves nothing to rebuild: the window's next activation (the click on 取消 among
    // them) must not refuse it again. The count follows the emptied list.
    mListPending = false;
    mCount->setText(QStringLiteral("公文数：0"));
    ui::notify(this, QStringLiteral("日期格式错或日期数据非法！"), ui::MsgIcon::Information);
    return;
  }
  const auto rows = mRegistry.query(query.sql, query.params);
  if (!rows) {
    reportRegisterFailure(this);
    return;
  }
  mProgress->setRange(1, rows.rowCount() + 1);
  mProgress->setValue(1);
  mProgress->show();
  int n = 0;
  for (const db::Record& row : rows) {
    ++n;
    mProgress->setValue(n);
    addRow(n - 1, row);
    // The first rows show while the rest is read.
    if (n < 8) QApplication::processEvents();
  }
  mProgress->hide();
  mProgress->setValue(1);
  mCount->setText(QStringLiteral("公文数：") + QString::number(n));
}

// Field i of the record goes to column i + 1, because column 0 holds the tick. Every row gets a
// tick item, which previewFirstTicked and deleteTicked rely on when they dereference it unchecked.
void GW_View::addRow(int row, const db::Record& record) {
  mGrid->insertRow(row);
  auto* tick = new SortItem(QString());
  tick->setTextAlignment(Qt::AlignCenter);
  mGrid->setItem(row, Tick, tick);
  for (int i = 0; i < record.count() && i + 1 < mGrid->columnCount(); ++i) {
    const QVariant value = record.value(i);
    QString text = value.isNull() ? QString() : value.toString();
    // An empty issue date leaves the cell empty.
    if (i + 1 == Date)
      text = value.isNull()
                 ? QString()
                 : QLatin1Char(' ') + record.date(record.fields().name(i)).toString(QStringLiteral("yyyy/MM/dd"));
    mGrid->setItem(row, i + 1, new SortItem(text));
  }
}

// Each row flips from its own state: a selection of ticked, blank, ticked becomes blank, ticked,
// blank. The count is taken over the whole grid, not just the selection.
void GW_View::toggleSelectedTicks() {
  const QList<QTableWidgetSelectionRange> ranges = mGrid->selectedRanges();
  if (!ranges.isEmpty()) {
    const QTableWidgetSelectionRange& range = ranges.first();
    for (int r = range.topRow(); r <= range.bottomRow(); ++r) {
      QTableWidgetItem* tick = mGrid->item(r, Tick);
      if (tick) tick->setText(tick->text() == kTick ? QString() : kTick);
    }
  }
  mCount->setText(QStringLiteral("选中记录数:") + QString::number(tickedCount()));
}

int GW_View::tickedCount() const {
  int ticked = 0;
  for (int r = 0; r < mGrid->rowCount(); ++r)
    if (mGrid->item(r, Tick) && mGrid->item(r, Tick)->text() == kTick) ++ticked;
  return ticked;
}

void GW_View::clearTicks() {
  for (int r = 0; r < mGrid->rowCount(); ++r)
    if (QTableWidgetItem* tick = mGrid->item(r, Tick)) tick->setText(QString());
  mCount->setText(QStringLiteral("选中记录数: 0"));
}

// With 20 rows the range must run from 0 to 19 in a single column. In a list of one row, a single
// selected cell already meets this.
bool GW_View::sortable() const {
  const QList<QTableWidgetSelectionRange> ranges = mGrid->selectedRanges();
  if (ranges.size() != 1 || mGrid->rowCount() == 0) return false;
  const QTableWidgetSelectionRange& range = ranges.first();
  return range.leftColumn() == range.rightColumn() && range.topRow() == 0 && range.bottomRow() == mGrid->rowCount() - 1;
}

// Whole rows move, so ticks and hidden serials stay with their documents.
void GW_View::sortSelectedColumn(Qt::SortOrder order) {
  if (!sortable()) return;
  mGrid->sortItems(mGrid->selectedRanges().first().leftColumn(), order);
}

void GW_View::showContextMenu(const QPoint& position) {
  const bool enabled = sortable();
  for (QAction* action : mSortMenu->actions()) action->setEnabled(enabled);
  // The position arrives in the viewport's coordinates, not those of the grid with its header, so
  // the viewport does the mapping.
  mSortMenu->popup(mGrid->viewport()->mapToGlobal(position));
}

void GW_View::Command2_Click(int index) {
  if (index == 1) {
    reject();
  } else if (index == 0) {
    previewFirstTicked();
  } else {
    deleteTicked();
  }
}

void GW_View::previewFirstTicked() {
  // The search runs from the top in the current display order, so sorting can change which ticked
  // document is previewed; reaching rowCount means none is ticked.
  int row = 0;
  while (row < mGrid->rowCount() && mGrid->item(row, Tick)->text() != kTick) ++row;
  if (row == mGrid->rowCount()) {
    ui::notify(this, kNoneTicked, ui::MsgIcon::Critical, QStringLiteral("提示"));
    return;
  }
  auto cell = [&](int column) { return mGrid->item(row, column) ? mGrid->item(row, column)->text() : QString(); };
  StoredPrint document;
  document.type = cell(Type);
  // A document saved without a heading gets the one belonging to its type.
  document.texts.head = cell(Head).isEmpty() ? Get_DocHead(document.type) : cell(Head);
  document.texts.number = cell(Number);
  document.texts.body = cell(Body);
  document.texts.copyTo = cell(CopyTo);
  // addRow puts a space before the date, so it is trimmed before parsing; an empty cell gives an
  // invalid QDate.
  document.issued = QDate::fromString(cell(Date).trimmed(), QStringLiteral("yyyy/MM/dd"));
  if (mPrinting->isOpen()) mPrinting->run(this, [&](DocumentContext& c) { return Print_Doc(c, document); });
  clearTicks();
}

void GW_View::deleteTicked() {
  // Serials are collected first and deleted in one call, because the grid is rebuilt afterwards
  // and its row numbers lose their meaning.
  QVariantList serials;
  for (int r = 0; r < mGrid->rowCount(); ++r)
    if (mGrid->item(r, Tick)->text() == kTick) serials << mGrid->item(r, Serial)->text().toInt();
  if (serials.isEmpty()) {
    ui::notify(this, kNoneTicked, ui::MsgIcon::Critical, QStringLiteral("提示"));
    return;
  }
  if (!ui::askYesNo(this, QStringLiteral("确实要清除选定的公文文挡吗？"), QString(), ui::MsgAnswer::Yes,
                    ui::MsgIcon::Information))
    return;
  const db::DbResult deleted = deleteDocuments(mRegistry, serials);
  if (!deleted) ui::critical(this, saveFailureText(deleted), QString());
  // Runs after a failed delete too, so that the grid shows what the register really holds.
  Command1_Click();
}

}  // namespace documents

/*
 * Shows a list of code tables beside a grid with the rows of the chosen one. fillList gives each
 * entry a number, and selecting an entry passes that number to loadTable, which picks the query
 * for the model. The model writes the edits itself; the dialog decides when editing is allowed,
 * when a new row is committed and what the hidden category column receives. mCurrent and mEditing
 * hold the table shown and the mode.
 */
#include "veltrane/shell/Dict.h"
#include "common/core/db/DbErrorText.h"
#include "common/core/db/SchemaNames.h"

#include "common/core/helpers/FieldHelpers.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/HelpWindow.h"
#include "common/gui/ui/Twips.h"
#include "veltrane/session/Session.h"
#include "veltrane/shell/CodeTableModel.h"
#include "veltrane/shell/PASSWORD.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

namespace veltrane {

namespace {

constexpr int kNumberRole = Qt::UserRole;
const QString& kGlossary = schema::kGlossaryTable;

// These numbers are both list entries and values of 类别. They must stay clear of kMinerals (30) and
// kDivisions (40), which share the same number space in loadTable.
bool isGlossaryCategory(int number) {
  return number >= 1 && number <= 22;
}

}  // namespace

Dict::Dict(const session::Session& state, QWidget* parent)
    : QDialog(parent),
      mState(state),
      mList(new QListWidget(this)),
      mGrid(new QTableView(this)),
      mModel(new CodeTableModel(this)),
      mStatus(new QLabel(QStringLiteral("操作状态: 浏览"), this)),
      mCount(new QLabel(this)),
      mModeButton(new QPushButton(QStringLiteral("编 辑"), this)) {
  setWindowTitle(QStringLiteral("数据库词表"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  ui::HelpWindow::setContext(this, kHelpContext);

  mGrid->setModel(mModel);
  QFont gridFont(QStringLiteral("宋体"));
  gridFont.setPointSize(10);
  mGrid->setFont(gridFont);
  mGrid->horizontalHeader()->setFont(gridFont);
  mGrid->verticalHeader()->setDefaultSectionSize(ui::twipsToPixels(230) + 4);
  mGrid->horizontalHeader()->setStretchLastSection(true);
  mGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mGrid->setMouseTracking(true);
  mGrid->viewport()->setMouseTracking(true);
  // Both filters are needed: key presses arrive at the grid itself, mouse moves at its viewport.
  mGrid->installEventFilter(this);
  mGrid->viewport()->installEventFilter(this);
  mStatus->setToolTip(QStringLiteral("操作状态"));
  mCount->setToolTip(QStringLiteral("记录总数"));

  // The rule runs while the model is still inside setData, before the row is written, so the
  // category it fills in is saved with the edit.
  connect(mModel, &CodeTableModel::lastVisibleEdited, this, &Dict::glossaryRule);
  connect(mModel, &CodeTableModel::rowStarted, this, &Dict::refreshStatus);
  connect(mModel, &QAbstractItemModel::rowsInserted, this, &Dict::refreshCount);
  connect(mModel, &QAbstractItemModel::rowsRemoved, this, &Dict::refreshCount);
  // setModel gives the view a new selection model, so this connection must come after it.
  connect(mGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current, const QModelIndex& previous) {
            currentRowChanged(current.row(), previous.row());
          });
  connect(mList, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
    // The item is null when the list loses its current entry, and the grid then keeps its table.
    if (item) loadTable(item->data(kNumberRole).toInt());
  });
  connect(mModeButton, &QPushButton::clicked, this, &Dict::switchMode);
  auto* back = new QPushButton(QStringLiteral("返 回"), this);
  connect(back, &QPushButton::clicked, this, &QDialog::accept);
  askPassword = [this] {
    PASSWORD dialog(this);
    return dialog.exec() == QDialog::Accepted;
  };

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("词表名称"), this), 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("词表内容"), this), 0, 1, 1, 4);
  grid->addWidget(mList, 1, 0);
  grid->addWidget(mGrid, 1, 1, 1, 4);
  grid->addWidget(mStatus, 2, 1);
  grid->addWidget(mCount, 2, 2);
  grid->addWidget(mModeButton, 2, 3);
  grid->addWidget(back, 2, 4);
  grid->setColumnStretch(1, 1);
  mList->setMaximumWidth(ui::twipsToPixels(2600));
  resize(760, 480);

  // This comes last because selecting the first entry loads a table at once, which needs the
  // connections, the grid and the count label made above.
  fillList();
}

void Dict::fillList() {
  // In the glossary table a row with 代码 0 is the heading of its category, and its 名称 is the text
  // shown in the list.
  const auto headers = mState.gMainConn->query(QStringLiteral("select * from ") + schema::kGlossaryTable +
                                               QStringLiteral(" where 代码 = 0 order by 类别"));
  // A failed query is only reported; the two code tables below are still offered.
  if (!headers) ui::critical(this, db::errorText(headers.error()));
  for (const db::Record& header : headers) {
    const int number = int(header.number(QStringLiteral("类别")));
    // Only the categories 1 to 22 have a query here; other header rows are not offered.
    if (!isGlossaryCategory(number)) continue;
    auto* item = new QListWidgetItem(db::FieldText(header, QStringLiteral("名称")), mList);
    item->setData(kNumberRole, number);
  }
  (new QListWidgetItem(schema::kMineralCodeTable, mList))->setData(kNumberRole, kMinerals);
  (new QListWidgetItem(schema::kDistrictCodeTable, mList))->setData(kNumberRole, kDivisions);
  mList->setCurrentRow(0);
}

// Each query ends with a column that is not meant to be seen, since the model treats the last one
// as hidden. For the glossary it is 类别, filled by glossaryRule; for the other two it repeats the
// first column and follows it. An unknown number returns before the grid or mCurrent changes.
void Dict::loadTable(int number) {
  if (number == mCurrent) return;
  db::Connection& connection = *mState.gMainConn;
  db::DbResult loaded;
  if (isGlossaryCategory(number))
    loaded = mModel->load(connection, kGlossary,
                          QStringLiteral("select 代码,名称,类别 from ") + schema::kGlossaryTable +
                              QStringLiteral(" where 类别 = ? and 代码 <> 0"),
                          {number});
  else if (number == kMinerals)
    loaded =
        mModel->load(connection, schema::kMineralCodeTable,
                     QStringLiteral("select 矿类,矿产代码,矿产名称,设计规模,sst,ssd,ssx,A1,A2,A3,区块数,矿类  from ") +
                         schema::kMineralCodeTable + QStringLiteral(" ORDER BY 矿类,矿产代码;"));
  else if (number == kDivisions)
    loaded = mModel->load(
        connection, schema::kDistrictCodeTable,
        QStringLiteral("select 代码,名称,代码 from ") + schema::kDistrictCodeTable + QStringLiteral(" order by 代码;"));
  else
    return;
  if (!loaded) ui::critical(this, db::errorText(loaded));
  // The state is set both ways for each column, because tables differ in width: column 2 is hidden
  // with the three-column tables but must show in the mineral table, where column 11 is the hidden
  // one.
  for (int c = 0; c < mModel->columnCount(); ++c) mGrid->setColumnHidden(c, c == mModel->columnCount() - 1);
  mGrid->resizeColumnsToContents();
  mCurrent = number;
  refreshCount();
}

void Dict::switchMode() {
  if (!mEditing) {
    // A cancelled or refused password leaves the mode, the button and the model as they were.
    if (!askPassword()) return;
    mEditing = true;
    mModeButton->setText(QStringLiteral("浏 览"));
  } else {
    // An open new row must be committed before setEditable resets the model. The reset drops the
    // current cell without the row-change signal that otherwise commits it.
    mModel->commitPending(mGrid->currentIndex().row());
    mEditing = false;
    mModeButton->setText(QStringLiteral("编 辑"));
  }
  mModel->setEditable(mEditing);
  mGrid->viewport()->update();
  refreshStatus();
  refreshCount();
}

void Dict::glossaryRule(int row) {
  if (!isGlossaryCategory(mCurrent)) return;
  // loadTable selects glossary rows by 类别, so a new row without this value would be missing from
  // its category at the next load.
  mModel->setValueQuietly(row, mModel->columnCount() - 1, mCurrent);
  const QVariant code = mModel->value(row, 0);
  // 代码 0 is reserved for the headings, which loadTable leaves out. Text that is not a number, such
  // as "abc", also converts to 0 and brings up the message. The message only informs; the cell
  // keeps what was typed.
  if (code.isNull() || code.toString().trimmed().isEmpty() || code.toDouble() == 0)
    ui::MessageService::instance().show(this, {QStringLiteral("[代码]不能为空或0！"), QString(), ui::MsgIcon::None,
                                               ui::MsgButtons::Ok, ui::MsgAnswer::Ok});
}

void Dict::currentRowChanged(int current, int previous) {
  // Leaving a new row is what inserts it. Moving between cells of one row does not, and a previous
  // row of -1, when there was no current cell, is not pending.
  if (previous != current && mModel->isPending(previous)) mModel->commitPending(previous);
  refreshStatus();
}

void Dict::deleteSelected() {
  if (!mEditing) return;
  QList<int> rows;
  // A row appears once for each of its selected cells; removeRecords drops the repeats. With
  // nothing selected, the row of the current cell is taken.
  for (const QModelIndex& index : mGrid->selectionModel()->selectedIndexes()) rows << index.row();
  if (rows.isEmpty() && mGrid->currentIndex().isValid()) rows << mGrid->currentIndex().row();
  if (rows.isEmpty()) return;
  if (ui::MessageService::instance().show(
          this, {QStringLiteral("确实要删除选定记录吗?"), QString(), ui::MsgIcon::Information, ui::MsgButtons::YesNo,
                 ui::MsgAnswer::Yes}) == ui::MsgAnswer::Yes)
    mModel->removeRecords(rows);
  refreshCount();
}

// Also called on mouse moves over the grid. In edit mode, 追加 shows only while the current cell is
// in the new-row line; once typing turns that line into a record, rowStarted brings the text to
// 编辑.
void Dict::refreshStatus() {
  if (!mEditing)
    mStatus->setText(QStringLiteral("操作状态: 浏览"));
  else if (mModel->isNewRowLine(mGrid->currentIndex().row()))
    mStatus->setText(QStringLiteral("操作状态: 追加"));
  else
    mStatus->setText(QStringLiteral("操作状态: 编辑"));
}

void Dict::refreshCount() {
  // A new row counts from its first typed cell, even before it is in the database.
  mCount->setText(QStringLiteral("记录数：%1").arg(mModel->recordCount()));
}

// Returns true when the key is used up here. Delete in browse mode is not, and goes on to the
// grid.
bool Dict::gridKey(QKeyEvent* event) {
  refreshCount();
  const QModelIndex current = mGrid->currentIndex();
  if (event->key() == Qt::Key_Delete && mEditing) {
    deleteSelected();
    return true;
  }
  if ((event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) || !current.isValid()) return false;
  const int last = mModel->lastVisibleColumn();
  // Enter moves right and, after the last visible column, to the start of the next row, stepping
  // over the hidden column. In a glossary table, where column 1 is the last visible one, it goes
  // from row 3, column 1 to row 4, column 0.
  const QModelIndex next = current.column() >= last ? mModel->index(current.row() + 1, 0)
                                                    : mModel->index(current.row(), current.column() + 1);
  // Below the last line the index is invalid, so the cell stays where it is, and the key still
  // counts as used.
  if (next.isValid()) mGrid->setCurrentIndex(next);
  return true;
}

bool Dict::eventFilter(QObject* watched, QEvent* event) {
  if (watched == mGrid && event->type() == QEvent::KeyPress) {
    // Returning true keeps a used key from the grid, which would otherwise act on it a second
    // time.
    if (gridKey(static_cast<QKeyEvent*>(event))) return true;
  } else if (watched == mGrid->viewport() && event->type() == QEvent::MouseMove) {
    refreshStatus();
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace veltrane

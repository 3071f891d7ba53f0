/*
 * Shows the hits of a map query as a grid, one layer at a time, and sends a marked row's record to
 * the map through the hooks. A layer change runs Init_FieldList, clearRows, Load_Result and
 * writeStatus in that order, as each step reads what an earlier one left; the field panel and a
 * reload enter at clearRows. The constructor stops short of Load_Result, so the first rows come
 * when the window is activated while gSeekResultLoaded is false. Export hands over the hit file,
 * not the grid, so the chosen layer and columns do not affect it.
 */
#include "veltrane/map/Disp_Result.h"

#include "common/core/db/DbErrorText.h"
#include "common/core/db/SchemaNames.h"
#include "common/core/helpers/FileHelpers.h"
#include "common/core/runtime/ProgramFolder.h"
#include "common/core/runtime/VbNumbers.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/HelpWindow.h"
#include "common/gui/ui/SaveFileDialog.h"
#include "common/gui/ui/ScreenPlace.h"
#include "common/gui/ui/Twips.h"
#include "veltrane/map/HitExport.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace mapwindow {

namespace {

// This text in column 0 is the only record of which row is marked; clickCell and markedRow both
// compare against it.
const QString kMark = QStringLiteral("√");

// These come first in Combo1, so offerRemoteLayer treats index 4 and up as remote; the first entry
// is the starting layer.
QStringList localLayers() {
  return {schema::kRegisterTable, QStringLiteral("采矿申请受理"), schema::kDelineationTable,
          schema::kPlanningAreaTable};
}

}  // namespace

Disp_Result::Disp_Result(ResultListing listing, QString hitFile, bool& seekResultLoaded, Hooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      mListing(std::move(listing)),
      mHitFile(std::move(hitFile)),
      gSeekResultLoaded(seekResultLoaded),
      mHooks(std::move(hooks)) {
  setObjectName(QStringLiteral("Disp_Result"));
  setWindowTitle(QStringLiteral("图形查询显示"));
  ui::HelpWindow::setContext(this, kHelpContext);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(QStringLiteral("当前图层名"), this));
  Combo1 = new QComboBox(this);
  Combo1->addItems(localLayers());
  top->addWidget(Combo1, 1);
  layout->addLayout(top);
  Flex1 = new QTableWidget(this);
  Flex1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Flex1->verticalHeader()->hide();
  Flex1->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(Flex1, 1);
  Frame1 = new QGroupBox(this);
  auto* panel = new QVBoxLayout(Frame1);
  List1 = new QListWidget(Frame1);
  panel->addWidget(List1);
  auto* panelButtons = new QHBoxLayout;
  auto* ok = new QPushButton(QStringLiteral("确定"), Frame1);
  auto* cancel = new QPushButton(QStringLiteral("取消"), Frame1);
  panelButtons->addWidget(ok);
  panelButtons->addWidget(cancel);
  panel->addLayout(panelButtons);
  Frame1->hide();
  layout->addWidget(Frame1);
  auto* bottom = new QHBoxLayout;
  Label2 = new QLabel(this);
  Label2->setStyleSheet(QStringLiteral("color: blue; background: #c0c0c0;"));
  PBar1 = new QProgressBar(this);
  PBar1->hide();
  Command4 = new QPushButton(QStringLiteral("文件"), this);
  Command2 = new QPushButton(QStringLiteral("字段"), this);
  Command1 = new QPushButton(QStringLiteral("返回"), this);
  bottom->addWidget(Label2, 1);
  bottom->addWidget(PBar1, 1);
  bottom->addWidget(Command4);
  bottom->addWidget(Command2);
  bottom->addWidget(Command1);
  layout->addLayout(bottom);

  // activated comes only from a user's choice, so the setCurrentText in chooseLayer does not call
  // chooseLayer again.
  connect(Combo1, &QComboBox::activated, this, [this](int) { chooseLayer(Combo1->currentText()); });
  connect(Command4, &QPushButton::clicked, this, &Disp_Result::exportHits);
  connect(Command2, &QPushButton::clicked, this, [this] { Frame1->setVisible(!Frame1->isVisible()); });
  connect(Command1, &QPushButton::clicked, this, &QWidget::close);
  connect(ok, &QPushButton::clicked, this, &Disp_Result::confirmFields);
  connect(cancel, &QPushButton::clicked, Frame1, &QWidget::hide);
  // The first column cannot be unticked: its tick is put back at once, and the handler called by
  // that change finds it checked and stops.
  connect(List1, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (List1->row(item) == 0 && item->checkState() != Qt::Checked) item->setCheckState(Qt::Checked);
  });
  connect(Flex1, &QTableWidget::cellClicked, this, [this](int row, int column) { clickCell(row + 1, column); });
  connect(Flex1, &QTableWidget::customContextMenuRequested, this, &Disp_Result::showSortMenu);

  mLayer = localLayers().first();
  offerRemoteLayer();
  Init_FieldList();
  clearRows();
  writeStatus();
}

// The loop runs from the end so that a removal does not shift entries still to be visited. An
// entry that already has the right name stays and keeps its selection.
void Disp_Result::offerRemoteLayer() {
  const QString remote = mHooks.remoteLayer ? mHooks.remoteLayer() : QString();
  for (int i = Combo1->count() - 1; i >= int(localLayers().size()); --i)
    if (Combo1->itemText(i) != remote) Combo1->removeItem(i);
  if (!remote.isEmpty() && Combo1->findText(remote) < 0) Combo1->addItem(remote);
}

// A true answer also means that mHooks.remote is set; the callers rely on that before they use the
// pointer.
bool Disp_Result::remoteLayerChosen() const {
  return mLayer.startsWith(QStringLiteral("远程")) && mHooks.remote;
}

void Disp_Result::Init_FieldList() {
  if (remoteLayerChosen()) {
    // A remote layer lists its ticked columns; 确定 adds 申请序号.
    mOffered = mHooks.remote->offeredColumns(mLayer);
    mColumns.clear();
    for (const OfferedColumn& column : mOffered)
      if (column.ticked) mColumns << column.name;
  } else {
    mOffered = mListing.offeredColumns(mLayer);
  }
  // Without the block, the itemChanged handler would tick row 0 during the fill, whatever its
  // ticked value says.
  QSignalBlocker block(List1);
  List1->clear();
  for (const OfferedColumn& column : mOffered) {
    auto* item = new QListWidgetItem(column.name, List1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(column.ticked ? Qt::Checked : Qt::Unchecked);
  }
  if (!remoteLayerChosen()) mColumns = ResultListing::listedColumns(mOffered);
}

// List items and mOffered pair up by position. Ticks take effect only here; 取消 just hides the
// panel, so changed boxes stay changed while mColumns does not.
void Disp_Result::confirmFields() {
  for (int i = 0; i < List1->count() && i < int(mOffered.size()); ++i)
    mOffered[size_t(i)].ticked = List1->item(i)->checkState() == Qt::Checked;
  mColumns = ResultListing::listedColumns(mOffered);
  if (remoteLayerChosen()) mColumns.removeDuplicates();
  clearRows();
  Load_Result();
  writeStatus();
  Frame1->hide();
}

void Disp_Result::chooseLayer(const QString& layer) {
  mLayer = layer;
  Combo1->setCurrentText(layer);
  Init_FieldList();
  clearRows();
  Load_Result();
  writeStatus();
}

// The grid has one column more than mColumns, for the mark: grid column c shows mColumns[c - 1].
// Dropping the rows also drops the mark.
void Disp_Result::clearRows() {
  Flex1->setRowCount(0);
  Flex1->setColumnCount(int(mColumns.size()) + 1);
  QStringList headers{QString()};
  headers << mColumns;
  Flex1->setHorizontalHeaderLabels(headers);
}

// Expects clearRows to have set the columns. The load holds up the event loop, so repaint draws
// the bar beforehand.
void Disp_Result::Load_Result() {
  Command2->hide();
  Command1->hide();
  Command4->hide();
  PBar1->show();
  repaint();
  const ResultRows rows =
      remoteLayerChosen() ? mHooks.remote->load(mHitFile, mLayer, mColumns) : mListing.load(mHitFile, mLayer, mColumns);
  const int fontSize = std::max(9, Flex1->font().pointSize());
  Flex1->setColumnWidth(0, ui::twipsToPixels(300));
  for (int c = 0; c < int(rows.headers.size()); ++c) {
    const int size = rows.sizes[size_t(c)];
    // Width in characters: field size plus 2, at least twice the header's length plus 2, at most
    // 40. Size 10 under a four-character header gives max(12, 10) = 12, which at font size 9 is 10
    // * 9 * 12 = 1080 twips.
    int w = size > 0 && size <= 40 ? size + 2 : 40;
    w = std::min(40, std::max(w, 2 * int(rows.headers[c].size()) + 2));
    Flex1->setColumnWidth(c + 1, ui::twipsToPixels(10.0 * fontSize * w));
  }
  Flex1->setRowCount(int(rows.rows.size()));
  for (int r = 0; r < int(rows.rows.size()); ++r) {
    // Each row gets an item in column 0, even an empty one, because clickCell cannot mark a row
    // without it.
    auto* mark = new QTableWidgetItem;
    mark->setTextAlignment(Qt::AlignCenter);
    Flex1->setItem(r, 0, mark);
    for (int c = 0; c < rows.rows[size_t(r)].size(); ++c)
      Flex1->setItem(r, c + 1, new QTableWidgetItem(rows.rows[size_t(r)][c]));
  }
  PBar1->hide();
  Command2->show();
  Command1->show();
  Command4->show();
  if (!rows.read) ui::critical(this, db::errorText(rows.read));
}

void Disp_Result::writeStatus() {
  Label2->setText(QStringLiteral("记录总数: ") + QString::number(Flex1->rowCount()));
}

QString Disp_Result::statusText() const {
  return Label2->text();
}

// Keeps the layer and mColumns as they stand, so the chosen fields survive a new query. The flag
// is set after a failed read too, so the next activation does not repeat the load.
void Disp_Result::reloadIfPending() {
  if (gSeekResultLoaded) return;
  offerRemoteLayer();
  clearRows();
  Load_Result();
  writeStatus();
  gSeekResultLoaded = true;
}

void Disp_Result::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) reloadIfPending();
}

// Returns the row number counted from 1, as clickCell takes it, not the content of a cell.
int Disp_Result::markedRow() const {
  for (int r = 0; r < Flex1->rowCount(); ++r)
    if (Flex1->item(r, 0) && Flex1->item(r, 0)->text() == kMark) return r + 1;
  return -1;
}

// A click on the marked row removes the mark and leaves the map alone. A click on another row
// moves the mark there; the loop blanks the rest, so at most one is marked.
void Disp_Result::clickCell(int row, int column) {
  if (column != 1 || row < 1 || row > Flex1->rowCount()) return;
  QTableWidgetItem* clicked = Flex1->item(row - 1, 0);
  const bool marking = clicked && clicked->text() != kMark;
  for (int r = 0; r < Flex1->rowCount(); ++r)
    if (QTableWidgetItem* mark = Flex1->item(r, 0)) mark->setText(r == row - 1 && marking ? kMark : QString());
  if (marking && remoteLayerChosen()) {
    focusRemoteRow(row);
    return;
  }
  if (!marking || !mHooks.locate) return;
  // For a local layer the serial is read from the last grid column, whatever its header, so
  // mColumns has to end with it.
  const QTableWidgetItem* key = Flex1->item(row - 1, Flex1->columnCount() - 1);
  mHooks.locate(Combo1->currentText(), qint64(vb::roundHalfEven(vb::val(key ? key->text() : QString()))));
}

// Relies on clickCell having checked for a remote listing. Here the serial is found by its header,
// so its column may stand anywhere; the first match decides, and oidOf turns the serial into an
// OID.
void Disp_Result::focusRemoteRow(int row) {
  // The record is found by the row's 申请序号 column; a list without one moves nothing.
  for (int c = 1; c < Flex1->columnCount(); ++c) {
    const QTableWidgetItem* header = Flex1->horizontalHeaderItem(c);
    if (!header || header->text().trimmed() != QStringLiteral("申请序号")) continue;
    const QTableWidgetItem* key = Flex1->item(row - 1, c);
    const QString serial = key ? key->text().trimmed() : QString();
    if (serial.isEmpty() || !mHooks.focusEntity) return;
    const auto oid = mHooks.remote->oidOf(mLayer, serial);
    if (!oid.ok()) {
      ui::critical(this, db::errorText(oid.error()));
      return;
    }
    mHooks.focusEntity(*oid);
    return;
  }
}

// takeItem hands the items over without deleting them and setItem returns them to the grid, so
// whole rows move and the mark travels with its row.
void Disp_Result::sortByColumn(int column, bool ascending) {
  std::vector<QList<QTableWidgetItem*>> rows;
  for (int r = 0; r < Flex1->rowCount(); ++r) {
    QList<QTableWidgetItem*> items;
    for (int c = 0; c < Flex1->columnCount(); ++c) items << Flex1->takeItem(r, c);
    rows.push_back(items);
  }
  const auto less = [column](const QList<QTableWidgetItem*>& a, const QList<QTableWidgetItem*>& b) {
    const QString x = a[column] ? a[column]->text() : QString(), y = b[column] ? b[column]->text() : QString();
    // Two numbers compare by value, so 9 comes before 10, while as text "10" would come before
    // "9".
    if (vb::isNumeric(x) && vb::isNumeric(y)) return vb::val(x) < vb::val(y);
    return x < y;
  };
  // Descending order swaps the arguments instead of reversing the result, so rows with equal
  // values keep their previous order both ways.
  std::stable_sort(rows.begin(), rows.end(),
                   [&](const auto& a, const auto& b) { return ascending ? less(a, b) : less(b, a); });
  for (int r = 0; r < int(rows.size()); ++r)
    for (int c = 0; c < rows[size_t(r)].size(); ++c) Flex1->setItem(r, c, rows[size_t(r)][c]);
}

void Disp_Result::showSortMenu(const QPoint& at) {
  const QList<QTableWidgetSelectionRange> ranges = Flex1->selectedRanges();
  const bool wholeColumn = ranges.size() == 1 && ranges[0].topRow() == 0 &&
                           ranges[0].bottomRow() == Flex1->rowCount() - 1 &&
                           ranges[0].leftColumn() == ranges[0].rightColumn() && Flex1->rowCount() > 0;
  QMenu SORT(QStringLiteral("排序"), this);
  QAction* asc = SORT.addAction(QStringLiteral("升序"));
  QAction* desc = SORT.addAction(QStringLiteral("降序"));
  asc->setEnabled(wholeColumn);
  desc->setEnabled(wholeColumn);
  QAction* chosen = SORT.exec(Flex1->viewport()->mapToGlobal(at));
  if (chosen && wholeColumn) sortByColumn(ranges[0].leftColumn(), chosen == asc);
}

// On an area 1920 wide and 1000 high the map window gets 1280 by 950 at the left edge, and the
// list 640 by 950 to the right of it. An empty area moves nothing.
void Disp_Result::placeWindows() {
  const QRect area = ui::freeScreenArea(mHooks.mapWindow ? mHooks.mapWindow : this);
  if (area.isEmpty()) return;
  const int w = area.width(), h = area.height();
  // Outer rectangles: each window with its title bar on the screen.
  if (mHooks.mapWindow) {
    mHooks.mapWindow->showNormal();
    ui::placeOuter(mHooks.mapWindow, QRect(area.left(), area.top(), qRound(2.0 * w / 3), qRound(19.0 * h / 20)));
    mHooks.mapWindow->raise();
  }
  ui::placeOuter(this, QRect(area.left() + qRound(2.0 * w / 3), area.top(), qRound(w / 3.0), qRound(19.0 * h / 20)),
                 mHooks.mapWindow);
  raise();
}

QString Disp_Result::chooseExportFile() {
  if (mHooks.chooseExportFile) return mHooks.chooseExportFile(this);
  return ui::askSaveFileName(this, QStringLiteral("选择输出文件(MDB)"), QString(),
                             QStringLiteral("MS Access Files(*.mdb)"),
                             QFileDialog::DontConfirmOverwrite);  // the list asks itself
}

void Disp_Result::bringToFront() {
  raise();
  if (mHooks.mapWindow) mHooks.mapWindow->raise();
}

void Disp_Result::exportHits() {
  const QString title = QStringLiteral("提示");
  Frame1->hide();
  if (!files::FileExists(mHitFile)) return;
  const qint64 length = files::GetFileLength(mHitFile);
  if (length <= 0) {
    ui::notify(this, QStringLiteral("无输出记录！"), ui::MsgIcon::Information, title);
    return;
  }
  PBar1->setRange(1, int(std::min<qint64>(length, 32767)));
  PBar1->setValue(1);
  const QString path = chooseExportFile();
  if (path.isEmpty()) return bringToFront();
  if (files::FileExists(path) &&
      !ui::askYesNo(this, QStringLiteral("文件") + path + QStringLiteral("已经存在！是否覆盖？"), title,
                    ui::MsgAnswer::Yes, ui::MsgIcon::Warning))
    return bringToFront();
  PBar1->show();
  bringToFront();
  HitExportJob job;
  job.main = &mListing.connection();
  job.hitFile = mHitFile;
  job.path = path;
  job.templatePath = ProgramFolder::filePath(QStringLiteral("采矿权.SYS"));
  job.status = [this](const QString& text) {
    PBar1->hide();  // the related tables run without the bar
    Label2->setText(text);
    Label2->repaint();
  };
  job.advance = [this](int step) {
    // A step that would reach 32767 is dropped, and a smaller one stops at the maximum: with a
    // maximum of 500, a step of 20 from 490 ends at 500.
    if (PBar1->value() + step < 32767) PBar1->setValue(std::min(PBar1->maximum(), PBar1->value() + step));
  };
  const db::DbResult exported = HitExport::run(job, this);
  PBar1->hide();
  PBar1->setValue(1);
  if (!exported) {
    ui::notify(this, db::errorText(exported), ui::MsgIcon::Information, title);
    return bringToFront();
  }
  ui::notify(this, QStringLiteral("记录输出完成！"), ui::MsgIcon::Information, title);
}

// The unloaded hook runs while the window still exists. deleteLater frees it from the event loop,
// so it has to live on the heap and pointers to it die after closing.
void Disp_Result::closeEvent(QCloseEvent* event) {
  if (mHooks.unloaded) mHooks.unloaded();
  event->accept();
  deleteLater();
}

}  // namespace mapwindow

/*
 * Lets the user pick one project from a modal list and hands back the licence text of the row
 * confirmed. Load_Projects reads one kind of project into mItems, and Fill_Grid rebuilds the table
 * from mItems through the filter, so typing never queries the database again. Sorting rearranges
 * only the texts in the table, so the next Fill_Grid brings back the loaded order. The constructor
 * builds filter, grid and buttons before the first fill, because Fill_Grid touches widgets from
 * all three.
 */
#include "veridane/lists/Chk_ID_SEL.h"

#include "common/core/db/DbErrorText.h"
#include "common/core/helpers/SearchWords.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/HelpWindow.h"
#include "common/gui/ui/ProgramSetup.h"
#include "common/gui/ui/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableWidget>
#include <algorithm>

namespace veridane::lists {

namespace {

struct GridColumn {
  const char* heading;
  int width;  // twips
  bool left;  // left-aligned, else centred
};
// The order is a contract: cellsOf supplies the texts of columns 1 to 10 in this order, and
// confirm takes the licence from column 2. Column 0 is the running number that Fill_Grid and
// sortRows write. A column added here needs a text in cellsOf as well, since sortRows reads the
// item of each cell without a null test.
constexpr GridColumn kColumns[] = {{"序号", 600, false},        {"申请序号", 900, false},  {"许可证号", 1300, false},
                                   {"矿山名称", 2500, true},    {"申请人", 2500, true},    {"有效期起", 1300, false},
                                   {"有效期止", 1300, false},   {"项目类型", 1300, false}, {"矿区面积", 1000, false},
                                   {"开采主矿种", 1000, false}, {"项目状态", 900, false}};
constexpr int kRowHeight = 300;
constexpr int kButtonWidth = 1000;
constexpr int kButtonHeight = 330;

QStringList cellsOf(const ProjectItem& item) {
  return {item.serial,  item.licence,  item.mineName, item.applicant,   item.validFrom,
          item.validTo, item.typeText, item.area,     item.mineralName, item.status};
}

// The grid's generic order: numbers as numbers when both cells are numbers, else as texts.
bool genericLess(const QString& a, const QString& b) {
  // The flags tell whether the whole text was a number. As numbers "9" comes before "10", while as
  // texts "10" would come first. An empty cell is no number and is compared as text.
  bool numberA = false;
  bool numberB = false;
  const double x = a.toDouble(&numberA);
  const double y = b.toDouble(&numberB);
  if (numberA && numberB) return x < y;
  return a < b;
}

}  // namespace

Chk_ID_SEL::Chk_ID_SEL(db::Connection& conn, const forms::ShellSession& session, QWidget* parent)
    : QDialog(parent), mConn(conn), mSession(session) {
  setObjectName(QStringLiteral("Chk_ID_SEL"));
  setWindowTitle(QStringLiteral("项目选择"));
  setWindowFlags(windowFlags() & ~Qt::WindowMinimizeButtonHint);
  ui::HelpWindow::setContext(this, 27);
  buildFilter();
  buildGrid();
  buildButtons();
  resize(ui::twipsToPixels(12000, this), ui::twipsToPixels(8000, this));
  // Centred across, but with only a third of the spare height above: a window 780 high in a free
  // area of 1080 starts 100 below its top. The area's own x and y are added because it need not
  // begin at 0.
  if (const QScreen* screen = QApplication::primaryScreen()) {
    const QRect free = screen->availableGeometry();
    move(free.x() + (free.width() - width()) / 2, free.y() + (free.height() - height()) / 3);
  }
  Load_Projects(PickKind::Registered);
  // Until here the handlers of the filter text and the column list do nothing. Fill_Grid itself
  // doesn't test the flag, so the first fill could stand on either side of this line.
  mReady = true;
  Fill_Grid();
}

Chk_ID_SEL::~Chk_ID_SEL() = default;

// The result of exec is not needed: only confirm sets mSelLicence, so leaving in another way gives
// an empty text. The picker lives on the stack, which is why the licence is returned by value.
QString Chk_ID_SEL::pick(db::Connection& conn, const forms::ShellSession& session, QWidget* parent) {
  Chk_ID_SEL picker(conn, session, parent);
  picker.exec();
  return picker.selectedLicence();
}

void Chk_ID_SEL::buildFilter() {
  auto* frame = new QGroupBox(QStringLiteral(" 项目筛选 "), this);
  frame->setObjectName(QStringLiteral("Frame1_0"));
  ui::placeInTwips(frame, 120, 90, 4845, 675);
  mColumn = new QComboBox(frame);
  mColumn->setObjectName(QStringLiteral("Combo2"));
  mColumn->addItems({QStringLiteral("全部内容"), QStringLiteral("矿山名称"), QStringLiteral("申请序号"),
                     QStringLiteral("许可证号"), QStringLiteral("申请人")});
  mColumn->setCurrentIndex(0);
  ui::placeInTwips(mColumn, 150, 240, 1125, 300);
  auto* contains = new QLabel(QStringLiteral("包含"), frame);
  ui::placeInTwips(contains, 1350, 300, 405, 225);
  mText = new QLineEdit(frame);
  mText->setObjectName(QStringLiteral("Text1"));
  QFont font(ui::substituteFontFamily(QStringLiteral("宋体")));
  font.setPointSizeF(10.5);
  mText->setFont(font);
  ui::placeInTwips(mText, 1800, 240, 2865, 315);
  const char* kinds[2] = {"登记", "档案"};
  for (int i = 0; i < 2; ++i) {
    // Both buttons have the dialog as their parent, not the frame, and Qt makes radio buttons of
    // one parent exclusive. Choosing one therefore releases the other.
    mKinds[i] = new QRadioButton(QString::fromUtf8(kinds[i]), this);
    mKinds[i]->setObjectName(QStringLiteral("OptLX_%1").arg(i + 1));
    ui::placeInTwips(mKinds[i], 6120 + i * 900, 420, 915, 240);
    const PickKind kind = i == 0 ? PickKind::Registered : PickKind::Archived;
    // clicked comes from the user alone, so the setChecked below starts no query. toggled would
    // also fire for the button being released and load twice for one choice.
    connect(mKinds[i], &QRadioButton::clicked, this, [this, kind] {
      Load_Projects(kind);
      Fill_Grid();
    });
  }
  mKinds[0]->setChecked(true);
  connect(mText, &QLineEdit::textChanged, this, [this] {
    if (mReady) Fill_Grid();
  });
  connect(mColumn, &QComboBox::activated, this, [this] {
    if (!mReady) return;
    // Clearing a field with text already refills the grid through textChanged. The call after it
    // is for a field that was empty, where clear emits nothing.
    mText->clear();
    Fill_Grid();
    mText->setFocus();
  });
}

void Chk_ID_SEL::buildGrid() {
  mGrid = new QTableWidget(0, int(std::size(kColumns)), this);
  mGrid->setObjectName(QStringLiteral("MEDFLEX"));
  mGrid->setToolTip(QStringLiteral("项目列表"));
  mGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // One block at a time, because sortRows takes its sort columns from the first range and confirm
  // accepts no more than one range.
  mGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  mGrid->verticalHeader()->hide();
  QFont cells(ui::substituteFontFamily(QStringLiteral("宋体")));
  cells.setPointSize(9);
  mGrid->setFont(cells);
  mGrid->verticalHeader()->setDefaultSectionSize(ui::twipsToPixels(kRowHeight, this));
  QFont heading = mGrid->horizontalHeader()->font();
  heading.setBold(true);
  heading.setItalic(true);
  mGrid->horizontalHeader()->setFont(heading);
  for (int c = 0; c < int(std::size(kColumns)); ++c) {
    mGrid->setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(kColumns[c].heading)));
    mGrid->setColumnWidth(c, ui::twipsToPixels(kColumns[c].width, this));
  }
  ui::placeInTwips(mGrid, 120, 780, 7450, 3500);
  connect(mGrid, &QTableWidget::cellClicked, this, [this] { widenSelection(); });
  connect(mGrid, &QTableWidget::cellDoubleClicked, this, &Chk_ID_SEL::confirm);
  mSortMenu = new QMenu(QStringLiteral("排序"), this);
  connect(mSortMenu->addAction(QStringLiteral("升序")), &QAction::triggered, this, [this] { sortRows(true); });
  mSortMenu->addSeparator();
  connect(mSortMenu->addAction(QStringLiteral("降序")), &QAction::triggered, this, [this] { sortRows(false); });
  mGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(mGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { mSortMenu->popup(mGrid->viewport()->mapToGlobal(at)); });
}

void Chk_ID_SEL::buildButtons() {
  mTotal = new QLabel(QStringLiteral("项目总数:"), this);
  ui::placeInTwips(mTotal, 150, 4650, 855, 225);
  mCount = new QLabel(this);
  mCount->setObjectName(QStringLiteral("Label3"));
  mCount->setAlignment(Qt::AlignCenter);
  QFont bold(ui::substituteFontFamily(QStringLiteral("宋体")));
  bold.setPointSizeF(10.5);
  bold.setBold(true);
  mCount->setFont(bold);
  ui::placeInTwips(mCount, 1050, 4650, 735, 225);
  const char* captions[3] = {"确 认", "退 出", "帮 助"};
  for (int i = 0; i < 3; ++i) {
    mButtons[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
    mButtons[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
    // In a dialog Enter presses an auto-default button. With this off, Enter in the filter field
    // can't confirm or close the picker.
    mButtons[i]->setAutoDefault(false);
  }
  connect(mButtons[0], &QPushButton::clicked, this, &Chk_ID_SEL::confirm);
  connect(mButtons[1], &QPushButton::clicked, this, &QDialog::reject);
  connect(mButtons[2], &QPushButton::clicked, this, [] { ui::HelpWindow::showContext(27); });
}

QRadioButton* Chk_ID_SEL::kindOption(PickKind kind) const {
  return mKinds[kind == PickKind::Registered ? 0 : 1];
}

void Chk_ID_SEL::Load_Projects(PickKind kind) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The lists:: prefix reaches the free function; the bare name would find this method.
  const auto read = lists::Load_Projects(mConn, mSession, kind);
  QApplication::restoreOverrideCursor();
  mItems = *read;
  if (!read.ok()) ui::critical(this, db::errorText(read.error()), QStringLiteral("错误"));
}

void Chk_ID_SEL::Fill_Grid() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Held back until all rows are in, so that the table doesn't repaint for each inserted row.
  mGrid->setUpdatesEnabled(false);
  mGrid->setRowCount(0);
  const QStringList words = strings::SearchWords(mText->text());
  // The index is cast straight to PickColumn, so the entries in buildFilter must keep the order of
  // its values. An index of -1, meaning no choice, becomes 0.
  const auto column = PickColumn(std::max(0, mColumn->currentIndex()));
  for (const ProjectItem& item : mItems) {
    if (!itemListed(item, column, words)) continue;
    // Numbers count the listed rows, not the loaded ones: if the first and third of three items
    // pass the filter, they are numbered 1 and 2.
    const int row = mGrid->rowCount();
    mGrid->insertRow(row);
    const QStringList cells = QStringList{QString::number(row + 1)} + cellsOf(item);
    for (int c = 0; c < cells.size(); ++c) {
      auto* cell = new QTableWidgetItem(cells.at(c));
      cell->setTextAlignment(kColumns[c].left ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
      mGrid->setItem(row, c, cell);
    }
  }
  mGrid->setUpdatesEnabled(true);
  mCount->setText(QString::number(mGrid->rowCount()));
  QApplication::restoreOverrideCursor();
}

void Chk_ID_SEL::widenSelection() {
  // A heading click selects a whole column and keeps it; any other click selects the whole row.
  const QList<QTableWidgetSelectionRange> ranges = mGrid->selectedRanges();
  const bool wholeColumn = ranges.size() == 1 && ranges.first().topRow() == 0 &&
                           ranges.first().bottomRow() == mGrid->rowCount() - 1 && ranges.first().columnCount() == 1;
  if (wholeColumn || mGrid->currentRow() < 0) return;
  const int row = mGrid->currentRow();
  // This drops the highlighting but not the current cell, so confirm still finds the clicked row
  // through currentRow.
  mGrid->clearSelection();
  mGrid->setRangeSelected(QTableWidgetSelectionRange(row, 0, row, mGrid->columnCount() - 1), true);
}

// Sorts copies of the texts and writes them back into the existing items. The items stay where
// they are, so alignment and selection belong to the row position and don't travel with a project.
void Chk_ID_SEL::sortRows(bool ascending) {
  const QList<QTableWidgetSelectionRange> ranges = mGrid->selectedRanges();
  int first = 0;
  int last = 0;
  if (!ranges.isEmpty()) {
    first = ranges.first().leftColumn();
    last = ranges.first().rightColumn();
  }
  // A row selection spans every column: the rows are then ordered by column 0 first.
  QList<QStringList> rows;
  for (int r = 0; r < mGrid->rowCount(); ++r) {
    QStringList cells;
    for (int c = 0; c < mGrid->columnCount(); ++c) cells << mGrid->item(r, c)->text();
    rows << cells;
  }
  // A later column decides only when the earlier ones tie: with columns 3 and 4 selected, rows of
  // the same mine name are ordered by applicant. Descending swaps the two answers, and full ties
  // return false either way, so the stable sort keeps their order.
  std::stable_sort(rows.begin(), rows.end(), [&](const QStringList& a, const QStringList& b) {
    for (int c = first; c <= last; ++c) {
      if (genericLess(a.at(c), b.at(c))) return ascending;
      if (genericLess(b.at(c), a.at(c))) return !ascending;
    }
    return false;
  });
  for (int r = 0; r < rows.size(); ++r) {
    // The old numbers moved with their rows. Three rows sorted descending by column 0 arrive as 3,
    // 2, 1 and are numbered 1, 2, 3 again.
    rows[r][0] = QString::number(r + 1);
    for (int c = 0; c < mGrid->columnCount(); ++c) mGrid->item(r, c)->setText(rows.at(r).at(c));
  }
}

void Chk_ID_SEL::confirm() {
  const int row = mGrid->currentRow();
  const QList<QTableWidgetSelectionRange> ranges = mGrid->selectedRanges();
  // Without a selection the current row counts. Several cells within one row are accepted, a block
  // over two rows is refused, and the picker then stays open.
  const bool oneRow = ranges.isEmpty() || (ranges.size() == 1 && ranges.first().rowCount() == 1);
  if (mGrid->rowCount() < 1 || row < 0 || !oneRow) {
    ui::notify(this, QStringLiteral("必须选择一个项目..."), ui::MsgIcon::Warning, QStringLiteral("提示"));
    return;
  }
  mSelLicence = mGrid->item(row, 2)->text();
  accept();
}

void Chk_ID_SEL::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  ui::HelpWindow::setContext(this, kHelpContext);
  const int minWidth = ui::twipsToPixels(8200, this);
  const int minHeight = ui::twipsToPixels(5450, this);
  // The corrected size brings another resize event, and that one places the widgets. Only the side
  // that is too short is changed.
  if (width() < minWidth || height() < minHeight) {
    resize(std::max(width(), minWidth), std::max(height(), minHeight));
    return;
  }
  const auto px = [this](double twips) { return ui::twipsToPixels(twips, this); };
  // The buttons start 429 twips above the bottom edge and are 330 high, which leaves 99 below
  // them. The grid ends another 99 above them.
  const int buttonTop = height() - px(1.3 * kButtonHeight);
  mGrid->setGeometry(mGrid->x(), mGrid->y(), width() - px(300), buttonTop - mGrid->y() - px(0.3 * kButtonHeight));
  // Left edges lie 4200, 2800 and 1400 twips from the right side, so buttons 1000 wide stand 400
  // apart and the last keeps 400 to the edge.
  for (int i = 0; i < 3; ++i)
    mButtons[i]->setGeometry(width() - px((3 - i) * kButtonWidth * 1.4), buttonTop, px(kButtonWidth),
                             px(kButtonHeight));
  mTotal->move(mTotal->x(), buttonTop + px(30));
  mCount->move(mCount->x(), buttonTop + px(30));
}

}  // namespace veridane::lists

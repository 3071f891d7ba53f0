/*
 * Free functions assemble a list window and then work on three things together: the ListGrid with
 * the rows, the ListGridModel that shows them and the view's selection. An operation reads the
 * highlight or current cell from the view, changes the list and calls reload, since the model does
 * not notice changes by itself. That reset drops the highlight, so row numbers are taken before
 * it. View rows serve directly as list rows, which holds only while the view shows the model in
 * its own order.
 */
#include "veridane/checks/ListWindowFrame.h"

#include "common/core/helpers/FileHelpers.h"
#include "common/core/ui/MessageService.h"
#include "common/gui/ui/SaveFileDialog.h"
#include "common/gui/ui/Twips.h"
#include "veridane/checks/ListGridModel.h"
#include "veridane/checks/SetPic.h"
#include "veridane/shell/helpers/GridToExcel.h"

#include <QAction>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>

#include <algorithm>

namespace veridane::checks {

QToolBar* makeListToolbar(QWidget* window) {
  auto* toolbar = new QToolBar(window);
  toolbar->setObjectName(QStringLiteral("Toolbar1"));
  toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  return toolbar;
}

QTableView* makeListGrid(QWidget* window, QAbstractItemModel* model, const QString& fontFamily) {
  auto* grid = new QTableView(window);
  grid->setObjectName(QStringLiteral("MEDFLEX"));
  grid->setToolTip(QStringLiteral("项目列表"));
  grid->setModel(model);
  grid->setWordWrap(true);
  grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
  grid->verticalHeader()->hide();
  grid->setContextMenuPolicy(Qt::CustomContextMenu);
  QFont font = fontFamily.isEmpty() ? grid->font() : QFont(fontFamily);
  font.setPointSize(9);
  grid->setFont(font);
  return grid;
}

int listColumnPixels(const QTableView* grid, const ListColumn& column) {
  // An inch is 25.4 mm or 1440 twips, so a column of 20 mm is 1133.86 twips, rounded to 1134
  // before the conversion to pixels.
  const int designed = ui::twipsToPixels(qRound(column.widthMm * 1440 / 25.4), grid);
  // A column laid out without width keeps none, even when it holds dates.
  if (!column.dates || column.widthMm <= 0) return designed;
  const QFontMetrics metrics(grid->font());
  int digit = 0;
  // Digits may differ in width in a proportional font, so the widest one stands for all of them.
  for (char c = '0'; c <= '9'; ++c) digit = std::max(digit, metrics.horizontalAdvance(QLatin1Char(c)));
  const int margin = grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
  // The minimum covers the eight digits and two dots of a date, the margin on both sides and one
  // pixel more. With a digit of 7, a dot of 3 and a margin of 3 that is 56 + 6 + 6 + 1 = 69
  // pixels.
  return std::max(designed, 8 * digit + 2 * metrics.horizontalAdvance(QLatin1Char('.')) + 2 * margin + 1);
}

QStatusBar* makeStatusPanels(QWidget* window, QLabel* (&panels)[4]) {
  auto* status = new QStatusBar(window);
  status->setObjectName(QStringLiteral("PAGESTA"));
  status->setSizeGripEnabled(false);
  for (int i = 0; i < 4; ++i) {
    panels[i] = new QLabel(status);
    // The frame style has to be set before frameWidth() is read for the minimum height.
    panels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A whole line of text inside the panel's frame.
    panels[i]->setMinimumHeight(panels[i]->fontMetrics().height() + 2 * panels[i]->frameWidth() + 2);
    status->addWidget(panels[i], i == 2 ? 1 : 0);
  }
  return status;
}

QProgressBar* makeToolbarProgress(QWidget* window) {
  auto* progress = new QProgressBar(window);
  progress->setObjectName(QStringLiteral("PBar"));
  progress->setTextVisible(false);
  progress->setFixedHeight(18);
  progress->hide();
  return progress;
}

void layoutListWindow(QWidget* window, QToolBar* toolbar, QTableView* grid, QStatusBar* status, QProgressBar* progress,
                      QAction* help) {
  const int width = window->width();
  const int height = window->height();
  const int top = toolbar->sizeHint().height();
  toolbar->setGeometry(0, 0, width, top);
  toolbar->layout()->activate();  // the buttons' places are needed below
  const int statusHeight = status->sizeHint().height();
  status->setGeometry(0, height - statusHeight, width, statusHeight);
  const int listHeight = height - top - statusHeight;
  // In a very low window the room left can be zero or negative; the grid is then hidden and keeps
  // its old geometry.
  grid->setVisible(listHeight > 0);
  if (listHeight > 0) grid->setGeometry(0, top, width, listHeight);
  QWidget* helpButton = toolbar->widgetForAction(help);
  // Without a button for the help action there is nothing to align with, and the progress bar
  // stays where it is.
  if (!helpButton) return;
  const int left = helpButton->x() + helpButton->width() + ui::twipsToPixels(100, window);
  int barWidth = progress->width();
  // The bar is resized only when more than 400 twips are free right of its start; it then ends 150
  // twips before the window's edge. In a narrower window it keeps its previous width.
  if (width - left - ui::twipsToPixels(400, window) > 0) barWidth = width - left - ui::twipsToPixels(150, window);
  progress->setGeometry(left, (top - progress->height()) / 2, barWidth, progress->height());
}

std::pair<int, int> highlightedRows(const QTableView* grid) {
  const QModelIndexList selected = grid->selectionModel()->selectedIndexes();
  if (selected.isEmpty()) {
    // Without a current cell row() is -1, so the result {-1, -1} tells callers that there is no
    // row.
    const int row = grid->currentIndex().row();
    return {row, row};
  }
  // The selected indexes come in no promised order, so the smallest and largest row are searched
  // for.
  int first = selected.first().row();
  int last = first;
  for (const QModelIndex& index : selected) {
    first = std::min(first, index.row());
    last = std::max(last, index.row());
  }
  return {first, last};
}

bool wholeColumnHighlighted(const QTableView* grid, int rowCount) {
  const auto [first, last] = highlightedRows(grid);
  // In a list of one row the current row alone would satisfy the row tests, because
  // highlightedRows falls back to it; isColumnSelected demands a real highlight. It asks about the
  // current cell's column, the one sortByCurrentColumn sorts by.
  return rowCount > 0 && first == 0 && last == rowCount - 1 &&
         grid->selectionModel()->isColumnSelected(grid->currentIndex().column());
}

void enableSortAndMarkEntries(const QHash<QString, QAction*>& actions, const ListGrid& list, const QTableView* grid,
                              int markColumn, const QString& doneMark) {
  const auto [first, last] = highlightedRows(grid);
  const bool wholeColumn = wholeColumnHighlighted(grid, list.rowCount());
  // value() gives a null pointer for a missing name, so the hash must hold all four entries used
  // in this function.
  actions.value(QStringLiteral("ChkMenu0"))->setEnabled(wholeColumn);
  actions.value(QStringLiteral("ChkMenu1"))->setEnabled(wholeColumn);
  // Without a data row the mark entries stay disabled.
  QString mark;
  bool same = first >= 0 && last < list.rowCount();
  // The first row sets the mark to compare with, and the loop ends at the first row that differs.
  for (int r = std::max(first, 0); same && r <= last; ++r) {
    const QString text = list.cell(r, markColumn);
    if (r == first) mark = text;
    same = text == mark;
  }
  // If all highlighted rows hold a mark other than doneMark, this entry alone is enabled; if all
  // hold doneMark, only the next one is. Mixed marks disable both.
  actions.value(QStringLiteral("ChkMenu3"))->setEnabled(same && !mark.isEmpty() && mark != doneMark);
  actions.value(QStringLiteral("ChkMenu4"))->setEnabled(same && mark == doneMark);
}

bool toggleHighlightedTicks(ListGrid& list, ListGridModel* model, QTableView* grid) {
  const auto [first, last] = highlightedRows(grid);
  if (first < 0) return false;
  // Each row is turned over by itself: ticked, unticked, ticked becomes unticked, ticked,
  // unticked.
  for (int r = first; r <= last; ++r) list.setTicked(r, !list.ticked(r));
  model->reload();
  // The reload has cleared the selection, so the rows are highlighted again from the numbers read
  // before it; a second toggle then meets the same rows.
  grid->selectionModel()->select(QItemSelection(model->index(first, 0), model->index(last, list.columnCount() - 1)),
                                 QItemSelectionModel::ClearAndSelect);
  return true;
}

bool showRowOfSerial(const ListGrid& list, QTableView* grid, int keyColumn, const QString& serial) {
  const QAbstractItemModel* model = grid->model();
  for (int r = 0; r < list.rowCount(); ++r) {
    if (list.cell(r, keyColumn) != serial) continue;
    // Column 0 holds the tick, so the highlight starts at column 1.
    const QModelIndex first = model->index(r, 1);
    grid->scrollTo(first, QAbstractItemView::PositionAtTop);
    // Setting the current cell replaces the selection with that one cell, so the row must be
    // selected after it.
    grid->setCurrentIndex(first);
    grid->selectionModel()->select(QItemSelection(first, model->index(r, list.columnCount() - 2)),
                                   QItemSelectionModel::ClearAndSelect);
    return true;
  }
  return false;
}

void sortByCurrentColumn(ListGrid& list, ListGridModel* model, const QTableView* grid, bool ascending) {
  // Without a current cell the column is -1, which reads as an empty text in every row; all rows
  // compare equal and the stable sort leaves them as they are.
  list.sortBy(grid->currentIndex().column(), ascending);
  model->reload();
}

void showSettingsPanel(QWidget* window, SetPic* panel, QToolBar* toolbar, QTableView* grid) {
  toolbar->setEnabled(false);
  grid->setEnabled(false);
  // The offset counts from the grid's corner, and raise() below lifts the panel above its sibling
  // widgets.
  panel->move(grid->x() + ui::twipsToPixels(600, window), grid->y() + ui::twipsToPixels(300, window));
  panel->show();
  panel->raise();
}

void hideSettingsPanel(QWidget* window, SetPic* panel, QToolBar* toolbar, QTableView* grid) {
  toolbar->setEnabled(true);
  grid->setEnabled(true);
  panel->hide();
  window->update();
}

void saveSelection(QWidget* window, const ListGrid& list) {
  saveSelectionFile(window, list.selectionLine());
}

bool loadSelection(QWidget* window, ListGrid& list, ListGridModel* model) {
  const std::optional<QString> line = readSelectionFile(window);
  // The message has already been shown by readSelectionFile, and the present ticks stay untouched.
  if (!line) return false;
  list.applySelectionLine(*line);
  model->reload();
  reportSelectionRestored(window);
  return true;
}

void addColourMenu(QMenu* popup, const char* const (&captions)[3], QAction* (&items)[3],
                   const std::function<void(qint16)>& choose, const std::function<void()>& legend) {
  QMenu* colours = popup->addMenu(QStringLiteral("颜色设置(&C)"));
  for (int i = 0; i < 3; ++i) {
    items[i] = colours->addAction(QString::fromUtf8(captions[i]));
    items[i]->setCheckable(true);
    // The lambda copies choose and i, because both are gone by the time an entry is clicked. With
    // popup as the context, the connection ends when the menu is destroyed.
    QObject::connect(items[i], &QAction::triggered, popup, [choose, i] { choose(qint16(i)); });
  }
  colours->addSeparator();
  QObject::connect(colours->addAction(QStringLiteral("图例(&L)")), &QAction::triggered, popup, legend);
}

void addSelectionMenu(QMenu* popup, const char* const (&captions)[3], const std::function<void(int)>& choose) {
  QMenu* selection = popup->addMenu(QStringLiteral("项目选择(&S)"));
  for (int i = 0; i < 3; ++i)
    QObject::connect(selection->addAction(QString::fromUtf8(captions[i])), &QAction::triggered, popup,
                     [choose, i] { choose(i); });
}

void exportListGrid(QWidget* window, const ListGrid& list, const QString& title, WidthRounding rounding,
                    QProgressBar* progress) {
  const QString path = ui::askSaveFileName(window, QString(), QString(), QStringLiteral("Microsoft Excel文件 (*.xlsx)"),
                                           QFileDialog::DontConfirmOverwrite);
  if (path.isEmpty()) return;
  // The file dialog is told not to confirm overwriting, so the question is asked here, once;
  // declining leaves without writing.
  if (files::FileExists(path) && !ui::askYesNo(window, QStringLiteral("文件已经存在,是否覆盖?"))) return;
  GridSheet sheet;
  QStringList headings;
  for (const ListColumn& column : list.columns()) {
    headings << column.heading;
    const double twips = column.widthMm * 1440 / 25.4;
    // A width of 10 mm is 566.93 twips: Nearest gives 567, Truncate 566.
    sheet.columnWidthsTwips << (rounding == WidthRounding::Nearest ? qRound(twips) : int(twips));
  }
  // The headings go in first, so list row 0 becomes row 1 of the sheet.
  sheet.rows << headings;
  sheet.rows += list.rows();
  window->update();
  Put_Excel_Grid(window, path, sheet, title, list.kind(), progress);
}

}  // namespace veridane::checks

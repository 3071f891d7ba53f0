#pragma once
// The frame the tool's two project list windows (数据检查 and 数据核对) share around their grid: the
// toolbar, grid and status panels with the progress bar and their layout on resize, the settings
// panel, the highlighted rows, the tick toggle, the sort, the pop-up's shared entries and menus, the
// selection file, the row finder's selection and the list export. What the two windows do
// differently (captions, columns, which entries) is passed in or stays in the windows.

#include "veridane/checks/ListGrid.h"

#include <QHash>
#include <QString>
#include <functional>
#include <utility>

class QAbstractItemModel;
class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QStatusBar;
class QTableView;
class QToolBar;
class QWidget;

namespace veridane::checks {

class ListGridModel;
class SetPic;

/// The toolbar "Toolbar1": captions under the pictures.
QToolBar* makeListToolbar(QWidget* window);
/// The project grid "MEDFLEX": contiguous selection, no row headers, wrapped 9-point text in the
/// font family given (empty: the grid's own), the context menu left to the window.
QTableView* makeListGrid(QWidget* window, QAbstractItemModel* model, const QString& fontFamily = {});
/// The screen width of a column: its width in millimetres, and for a column of dates at least what
/// "yyyy.mm.dd" needs in the grid's font with the cell's margins (wider digits than the list was laid
/// out for would otherwise cut every date).
int listColumnPixels(const QTableView* grid, const ListColumn& column);
/// The status bar "PAGESTA" with four sunken panels, the third taking the spare width.
QStatusBar* makeStatusPanels(QWidget* window, QLabel* (&panels)[4]);
/// The progress bar "PBar" of the toolbar's row, hidden until a long task shows it.
QProgressBar* makeToolbarProgress(QWidget* window);

/// Lays out the window: the toolbar on top, the status bar at the bottom, the grid between them
/// (hidden when no room is left), the progress bar in the toolbar's row right of the help button.
void layoutListWindow(QWidget* window, QToolBar* toolbar, QTableView* grid, QStatusBar* status, QProgressBar* progress,
                      QAction* help);

/// The first and last highlighted rows; the current row twice when nothing is highlighted.
std::pair<int, int> highlightedRows(const QTableView* grid);
/// Whether a whole column of a non-empty list is highlighted (the sort entries' condition).
bool wholeColumnHighlighted(const QTableView* grid, int rowCount);
/// The pop-up's entries before it shows: the sort entries (ChkMenu0, ChkMenu1) for a whole highlighted
/// column; when every highlighted data row holds the same mark in markColumn, the entry that marks
/// (ChkMenu3) for a mark other than doneMark and the one that unmarks (ChkMenu4) for doneMark.
void enableSortAndMarkEntries(const QHash<QString, QAction*>& actions, const ListGrid& list, const QTableView* grid,
                              int markColumn, const QString& doneMark);
/// Turns the ticks of the highlighted rows over and highlights them as whole rows; false when no row
/// is highlighted.
bool toggleHighlightedTicks(ListGrid& list, ListGridModel* model, QTableView* grid);
/// Scrolls to the first row whose key column holds the serial and highlights it from column 1 to the
/// last but one; false when no row has it.
bool showRowOfSerial(const ListGrid& list, QTableView* grid, int keyColumn, const QString& serial);

/// Sorts the list by the grid's current column.
void sortByCurrentColumn(ListGrid& list, ListGridModel* model, const QTableView* grid, bool ascending);

/// Shows the settings panel over the grid; the toolbar and the grid wait until it closes.
void showSettingsPanel(QWidget* window, SetPic* panel, QToolBar* toolbar, QTableView* grid);
void hideSettingsPanel(QWidget* window, SetPic* panel, QToolBar* toolbar, QTableView* grid);

/// Save_Selection: the ticked rows' keys into the selection file.
void saveSelection(QWidget* window, const ListGrid& list);
/// Load_Selection: ticks the rows the selection file names and says so; false when there is no file.
bool loadSelection(QWidget* window, ListGrid& list, ListGridModel* model);

/// The pop-up's 颜色设置(&C): the three colour settings under their captions (checkable, kept in
/// items), a separator and 图例(&L), which calls legend.
void addColourMenu(QMenu* popup, const char* const (&captions)[3], QAction* (&items)[3],
                   const std::function<void(qint16)>& choose, const std::function<void()>& legend);
/// The pop-up's 项目选择(&S): the three ways of ticking under their captions; choose gets 0 to 2.
void addSelectionMenu(QMenu* popup, const char* const (&captions)[3], const std::function<void(int)>& choose);

/// How the export turns a column width in millimetres into twips.
enum class WidthRounding { Truncate, Nearest };
/// 项目列表导出: asks for the workbook's path (and before overwriting a file), then writes the
/// headings and every row as the grid holds them under the title.
void exportListGrid(QWidget* window, const ListGrid& list, const QString& title, WidthRounding rounding,
                    QProgressBar* progress);

}  // namespace veridane::checks

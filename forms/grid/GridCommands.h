#pragma once
// The row and block commands of the coordinate grid, from its keys and its right-click menu `VKD_P`
// ("剪切(&T)", "复制(&C)", "粘贴(&P)", "删除(&D)"; or the tool's `EDIT_MENU`, see GridCommandRules): append (Ctrl+A),
// insert an empty row (Ctrl+N), delete the selected rows (Ctrl+Y; Delete with whole rows selected), copy (Ctrl+C,
// Ctrl+Insert), cut and paste (Ctrl+V, Shift+Insert) through the system clipboard as GridClipBlock text. None runs
// while a cell edit is in progress. Deleting, cutting and pasting over selected rows ask before rows
// go; a cut deletes only what reached the clipboard.

#include "common/core/coords/grid/GridRows.h"

#include <QObject>

namespace forms {

class FlexGrid;
class GridCellEditing;
}  // namespace forms

class QAction;
class QKeyEvent;
class QMenu;
class QWidget;

namespace forms {

/// Where the verification tool's record editors run the grid commands differently.
struct GridCommandRules {
  /// The pop-up menu `EDIT_MENU` ("编辑"): "追加(&A)", "插入(&I)", "删除(&Y)", "-", "剪切(&T)", "复制(&C)",
  /// "粘贴(&P)", every item enabled; Ctrl+X copies as Ctrl+C does; any block of columns can be copied;
  /// a pasted whole-row block replaces selected rows without asking; a column block pasted on the
  /// entry row is refused with "剪切板中数据不符合要求..."; a copy leaves the entry row out of its block
  /// and is refused only when both ends of the selection lie on it (the registration grid refuses
  /// any selection that reaches it).
  bool editMenu = false;
};

class GridCommands : public QObject {
  Q_OBJECT
 public:
  /// rows and zbType belong to the grid control and outlive this object; messages are shown over
  /// messageParent.
  GridCommands(coords::grid::GridRows& rows, FlexGrid* grid, GridCellEditing* editing, int& zbType,
               QWidget* messageParent, const GridCommandRules& rules = {});

  QMenu* menu() const { return mMenu; }
  /// KeyDown of the grid; true when the key was a command (the grid then does nothing more with it).
  bool keyDown(QKeyEvent* event);
  /// A right press on the grid: sets the menu items' enabled states and opens the menu there.
  void rightPressed(const QPoint& globalPosition);

  void append();
  void insertRow();
  /// fromDeleteKey: the Delete key, which acts only when the selection spans columns 1 to 5.
  void deleteRows(bool fromDeleteKey = false);
  /// True when the block reached the clipboard.
  bool copy();
  void cut();
  void paste();

 signals:
  /// Cells changed (the grid changed; ZBChanged).
  void gridChanged();
  /// A paste settled the coordinate type (SetZBType).
  void typeDetected(int zbType);
  /// A command completed (EnableStatus is due).
  void commandDone();

 private:
  bool busy(const QString& operation);
  void refused(const QString& text, bool focusGrid = false);
  bool askDelete(int count);
  void finishPaste();
  void buildRegistrationMenu();
  void buildEditMenu();

  coords::grid::GridRows& mRows;
  FlexGrid* mGrid;
  GridCellEditing* mEditing;
  int& mZbType;
  QWidget* mParent;
  GridCommandRules mRules;
  QMenu* mMenu;
  QAction* mItems[7] = {};
};

}  // namespace forms

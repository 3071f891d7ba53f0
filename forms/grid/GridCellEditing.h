#pragma once
// The cell editors of the coordinate grid: `TxtEdit` for plain text and `MaskEdit` for a longitude or
// latitude of a geographic grid, laid over the current cell. An edit starts by typing on the grid, by
// Enter or a double click (on the cell's value), or by Ctrl+A on the entry row; it is committed when
// the grid takes the focus or leaves the cell, with Tab and Enter moving on to the next cell, and
// dropped by Esc or a scroll of the grid. Committing on the entry row adds a row. Columns 4 and 5 are
// editable on block-end rows only.

#include "common/core/coords/grid/DegreeMask.h"
#include "common/core/coords/grid/GridRows.h"

#include <QObject>

namespace forms {

class DegreeMaskEdit;
class FlexGrid;
}  // namespace forms

class QKeyEvent;
class QLineEdit;

namespace forms {

/// Where the verification tool's record editors edit cells differently from the registration screens.
struct CellEditRules {
  /// Geographic x and y of a point row are edited in the degree mask (else as plain text).
  bool degreeMask = true;
  /// A numeric 拐点号 committed on a data row is stored as its nearest whole number (halves to even);
  /// one outside -32768 to 32767 is reported and stored as typed.
  bool wholePointNumbers = false;
  /// After Tab or Enter moves onto the entry row below two rows that share their X (or Y), the entry
  /// row becomes a data row holding the Y (or X) of the row above: the next corner of a right angle.
  bool rightAnglePrefill = false;
  /// After Tab or Enter, row 1's X and Y are tested for a swapped order ("请检查坐标输入顺序是否正确！").
  bool orderWarning = false;
};

class GridCellEditing : public QObject {
  Q_OBJECT
 public:
  /// rows and zbType (0 plane, 1 geographic) belong to the grid control and outlive this object. The
  /// editors become children of the grid's viewport.
  GridCellEditing(coords::grid::GridRows& rows, FlexGrid* grid, const int& zbType, QObject* parent = nullptr,
                  const CellEditRules& rules = {});

  QLineEdit* txtEdit() const { return mTxtEdit; }
  DegreeMaskEdit* maskEdit() const;
  /// The editor in use (Cur_Editor).
  QLineEdit* currentEditor() const { return mCurEditor; }
  /// True while an edit is in progress (the editor in use is visible).
  bool editing() const;

  /// Hides both editors; TxtEdit becomes the editor in use.
  void reset();
  /// KeyPress of the grid: a typed character replaces the value; "\r" (Enter) edits it.
  void startFromKey(const QString& text);
  /// DblClick of the grid: edits the current cell's value.
  void startFromDoubleClick();
  /// Ctrl+A: opens the editor on column 1 of the entry row.
  void startAppend();
  /// EDIT_FLEX_GRID: commits a visible editor into the current cell, then moves on after Tab or Enter.
  void EDIT_FLEX_GRID();
  /// Scroll of the grid: an edit in progress is dropped, nothing is written.
  void drop();

 signals:
  /// A commit changed a cell (the grid changed; ZBChanged).
  void cellChanged();
  /// An edit started (EnableStatus is due).
  void editStarted();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool editableCell(int row, int column) const;
  void startEdit(const QString& typed);
  void SET_EDIT_CONTROL();
  void Open_Editor(const QString& typed);
  bool Editor_Keys(QKeyEvent* event);
  QString ztrim(const QString& text) const;
  coords::grid::DegreeMaskKind maskKindOf(int column) const;
  void hideEditor();
  void gridTakesFocus();
  void moveToNextCell();
  QString wholePointNumber(const QString& typed) const;
  void prefillRightAngle();
  void warnCoordinateOrder() const;

  coords::grid::GridRows& mRows;
  FlexGrid* mGrid;
  const int& mZbType;
  CellEditRules mRules;
  QLineEdit* mTxtEdit;
  DegreeMaskEdit* mMaskEdit;
  QLineEdit* mCurEditor;
  bool mMoveNext = false;
  bool mCommitting = false;
};

}  // namespace forms
